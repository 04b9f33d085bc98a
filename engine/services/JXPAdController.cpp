/*
 * Filters ad requests and passes on what is left to the bridge or to a rewarded-video source.
 * Banners and interstitials check the ads-removed setting first and the state of their kind
 * second. Rewarded videos skip both checks and depend only on whether a source is set.
 */
#include "JXPAdController.h"

#include <string>

#include "JXDebugLog.h"
#include "JXPAdBridge.h"
#include "JXPSettingsController.h"
#include "JXServices.h"

JXPAdController& JXPAdController::getInstance() {
    static JXPAdController* instance = new JXPAdController();  // lives until the process ends
    return *instance;
}

void JXPAdController::init() {
    const std::string store = JXServices::getInstance().getStoreName();
    if (store != "Apple iOS App Store" && store != "Google Play Store") return;
    // The mobile stores' ad networks have no bridge on this platform: nothing to set up.
}

bool JXPAdController::adsRemoved() const {
    // Asked anew on each call instead of cached, so a changed setting counts from the next
    // request.
    return JXPSettingsController::getInstance()->isAdsRemoved();
}

bool JXPAdController::showBanner() {
    if (adsRemoved()) {
        debugLog("[Ad Controller] Call for showBanner(), but ads have been removed");
        return false;
    }
    if (getState(AdKind::Banner) != AdState::Ready) return false;
    getBridge().showBanner();
    return true;
}

void JXPAdController::showInterstitial(std::function<void()> completion) {
    (void)completion;
    if (adsRemoved()) {
        debugLog("[Ad Controller] Call for showInterstitial(), but ads have been removed");
        return;
    }
    if (getState(AdKind::Interstitial) == AdState::Ready) getBridge().showInterstitial();
}

void JXPAdController::showRewardedVideo(std::function<void(bool, bool)> completion) {
    if (rewardedVideoSource_) {
        // The source takes over the completion; from here on calling it is the source's duty.
        rewardedVideoSource_->showRewardedVideo(std::move(completion));
        return;
    }
    if (completion) completion(false, false);
}

bool JXPAdController::isRewardedVideoAvailable() const {
    return rewardedVideoSource_ && rewardedVideoSource_->isRewardedVideoReady();
}

JXPAdBridge& JXPAdController::getBridge() { return JXPAdBridge::getInstance(); }
