/*
 * Drives the ad controller and the purchase bridge through their shared instances and records what
 * reaches the callbacks. No ad is available, while a purchase completes inside the call itself, so
 * both are checked straight after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JXPAdBridge.h"
#include "JXPAdController.h"
#include "JXPAnalyticsController.h"
#include "JXPPurchaseBridge.h"

namespace {

struct Shop {
    std::vector<std::string>* events;
    void onPurchased(const std::string& productId) { events->push_back("granted " + productId); }
};

}  // namespace

TEST(AdController, NothingIsEverShownOrRewarded) {
    JXPAdController& ads = JXPAdController::getInstance();
    ads.init();
    EXPECT_FALSE(ads.getBridge().isInitialised());
    EXPECT_FALSE(ads.showBanner());
    EXPECT_FALSE(ads.isBannerShown());
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    EXPECT_EQ(ads.getState(JXPAdController::AdKind::Interstitial), JXPAdController::AdState::None);

    int interstitialDone = 0;
    // The interstitial's callback is not run, while the rewarded video's runs once within its call
    // with (false, false); code waiting on the former would not continue.
    ads.showInterstitial([&interstitialDone] { ++interstitialDone; });
    EXPECT_EQ(interstitialDone, 0);

    std::vector<std::pair<bool, bool>> rewards;
    ads.showRewardedVideo([&rewards](bool a, bool b) { rewards.emplace_back(a, b); });
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], std::make_pair(false, false));
    ads.showRewardedVideo(nullptr);

    JXPAnalyticsController::getInstance().init();
    EXPECT_TRUE(JXPAnalyticsController::getInstance().getServices().empty());
}

TEST(PurchaseBridge, CompletesAtOnceHandlerBeforeCompletion) {
    JXPPurchaseBridge& bridge = JXPPurchaseBridge::getInstance();
    std::vector<std::string> events;

    bridge.setHandler(nullptr, std::function<void(const std::string&)>());
    bridge.purchase("com.game.coins", [&events] { events.push_back("done"); });
    EXPECT_EQ(events, std::vector<std::string>{"done"});

    events.clear();
    Shop shop{&events};
    bridge.setHandler(&shop, &Shop::onPurchased);
    bridge.purchase("remove ads:1", [&events] { events.push_back("done"); });
    // With no completion the handler still runs, so "second" is granted without a "done".
    bridge.purchase("second", nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"granted remove ads:1", "done", "granted second"}));
    // The handler points at the local shop, and through it at events, so it is dropped before both
    // go out of scope.
    bridge.setHandler(nullptr, std::function<void(const std::string&)>());
}
