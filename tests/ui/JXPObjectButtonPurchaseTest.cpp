// The purchase button: its visibility, the coins rule, the removal of ads, one-time and per-game
// purchases, rewarded videos, in-app completions, the purchase-complete sound and the lock-state
// listeners.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelSound.h"
#include "JXPLockStateTable.h"
#include "JXPObjectButtonPurchase.h"
#include "JXPPurchaseBridge.h"
#include "JXSound.h"
#include "JXSoundMuteSettings.h"
#include "audio/AudioEngine.h"
#include "fs/FileUtils.h"
#include "platform/audio/fixtures/TestSounds.h"
#include "store/UserDefault.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"
#include "ui/fixtures/StoreTestSupport.h"

namespace {

// Builds purchase buttons in an offscreen scene and checks what a tap or a store completion does
// to coins, inventory, lock states, visibility and sounds. A test describes a button with
// PurchaseSetup, turns it into a model with model(), puts it on a running screen with open() and
// finds the built button with widget(). A change to shared state shows in a button's visibility
// only after frames() has run the updates. Settings, scores and lock states are shared by all
// rounds of a loop, so the tests reset the values they check between rounds. PurchaseSoundTest
// adds real sound files and a counter of plays.
constexpr int kPurchasePowerupId = 40;

// Defaults give a power-up bought with coins at price 0, so a test names only what differs.
// Designated initialisers must follow the declaration order, so moving a field breaks the calls
// that set it together with its neighbours.
struct PurchaseSetup {
    std::string name = "Buy";
    std::string type = "kPurchasePowerup";
    std::string method = "kInGameCurrency";
    std::string oneTime = "kDefault";
    float price = 0.0f;
    std::string storeId = "";
    bool buyAndUse = false;
    float threshold = 0.0f;
};

// Counts the plays of effects (each play asks whether effects are muted).
struct CountingMutes final : JXSoundMuteSettings {
    bool isEffectsMuted() const override
    {
        // Answers false so that the sound really starts; the count is mutable because the question
        // is const.
        ++effectPlays;
        return false;
    }
    void setEffectsMuted(bool) override {}
    bool isMusicMuted() const override { return false; }
    void setMusicMuted(bool) override {}
    mutable int effectPlays = 0;
};

class PurchaseButtonTest : public uitest::OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        // The return leaves only this function, so a derived SetUp has to test view again before
        // it uses anything made here.
        if (!view) return;
        progress.setUp();
        powerup = storetest::addPowerup(kPurchasePowerupId);
    }
    void TearDown() override
    {
        if (!view) return;
        // The scene goes first and the saved progress after it; this repeats the order of SetUp
        // and does not reverse it.
        OffscreenSceneTest::TearDown();
        progress.tearDown();
    }

    static std::shared_ptr<JXModelObjectButtonPurchase> model(const PurchaseSetup& setup)
    {
        auto button = JXModelObjectButtonPurchase::create();
        button->setName(setup.name);
        uitest::setText(*button, "Type", setup.type);
        // Every model points at the one power-up made in SetUp, so the inventory count of that
        // power-up tells whether any button delivered.
        uitest::setText(*button, "Powerup Selection", std::to_string(kPurchasePowerupId));
        uitest::setText(*button, "Purchase Method", setup.method);
        uitest::setText(*button, "One Time Purchase", setup.oneTime);
        uitest::setText(*button, "Store Identifier", setup.storeId);
        button->getAttribute<JXAttributeFloat>("Price")->setValue(setup.price, true);
        button->getAttribute<JXAttributeFloat>("Visibility Threshold")->setValue(setup.threshold, true);
        uitest::setBool(*button, "Buy And Use", setup.buyAndUse);
        return button;
    }
    // A screen of the buttons in the running scene, the stack's current UI screen.
    uitest::TestScreen* open(const std::vector<std::shared_ptr<JXModelObjectButtonPurchase>>& buttons)
    {
        auto screenModel = uitest::makeScreenModel();
        // Ids start 500 above the number of registered models: with 3 registered, two new buttons
        // get 503 and 504. A model that already has an id keeps it, so the same model can be
        // opened a second time.
        int id = static_cast<int>(JXModelController::getInstance()->getModelCount()) + 500;
        for (const auto& button : buttons) {
            if (button->getId() == 0) button->setId(id++);
            screenModel->addChild(button, true);
        }
        uitest::TestScreen* screen = uitest::TestScreen::create(screenModel);
        // The button objects are built before init runs on the screen. The scheduled update is
        // what lets frames() reach the buttons later.
        screen->createObjects("", true);
        screen->init();
        screen->scheduleUpdate();
        scene->addChild(screen, 0, 0);
        // Earlier screens stay in the scene when a test opens several in a loop; only the newest
        // one is current.
        stack.current = screen;
        return screen;
    }
    static JXPObjectButtonPurchase* widget(const JXPScreen& screen, const std::shared_ptr<JXModelObjectButtonPurchase>& m)
    {
        // The model itself is the key, so a test must keep the pointer it gave to open(). The
        // result is null when the screen holds no purchase button for it.
        return dynamic_cast<JXPObjectButtonPurchase*>(screen.getObject(m));
    }
    // Asks for the instance on each call, so no reference is kept across SavedProgress::restart().
    JXPSettingsController& settings() { return *JXPSettingsController::getInstance(); }

    storetest::SavedProgress progress;
    storetest::RecordingNavigator navigator;
    uitest::RecordingStack stack;
    uitest::RecordingFactory factory;
    std::shared_ptr<JXModelAssetPowerup> powerup;
};

TEST_F(PurchaseButtonTest, OverAGameFieldTheButtonShowsOnlyBelowItsThresholdDistance)
{
    auto buttonModel = model({.threshold = 50.0f});
    JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    // The field scene is never the running scene, so this retain keeps it alive while frames()
    // runs; the release at the end matches it.
    fieldScene->retain();
    struct Case {
        bool field;
        float distance;
        bool visible;
    };
    // The limit itself counts as too far: with a threshold of 50 the button shows at 49 and hides
    // at exactly 50. The last row has no field, so a distance of 400 does not matter.
    const Case cases[] = {{true, 0.0f, true}, {true, 49.0f, true}, {true, 50.0f, false}, {true, 400.0f, false},
                          {false, 400.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        navigator.field = c.field ? dynamic_cast<JXPScreenScene*>(fieldScene->getChildByTag(0)) : nullptr;
        JXPScoreTable::getCurrentRecord().distance.value = c.distance;
        frames(2);
        EXPECT_EQ(button->isVisible(), c.visible);
    }
    // Cleared before the release, since the field belongs to the scene and the navigator would
    // otherwise keep a pointer to a deleted object.
    navigator.field = nullptr;
    fieldScene->release();
}

TEST_F(PurchaseButtonTest, CoinsPayOnlyWhenTheTotalReachesThePrice)
{
    struct Case {
        int total;
        int value;
        int totalAfter;
        int valueAfter;
        int inventoryAfter;
    };
    // The price is 100. A total of 99 pays nothing and changes nothing. A total of 150 drops to
    // 50, and the value of 120 comes down to 50 with it, as it may not exceed the total. A total
    // of exactly 100 is enough and leaves 0 in both.
    const Case cases[] = {{99, 50, 99, 50, 0}, {150, 120, 50, 50, 1}, {100, 30, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        settings().setInventoryCount(powerup, 0);
        JXPScoreValue<int>& coins = JXPScoreTable::getRecord("").coins;
        coins.total = c.total;
        coins.value = c.value;
        // Drops the copy left by the round before, so savedValue() reads 0 unless this purchase
        // saves. In the second row it must read 50 afterwards.
        coins.copy.reset();
        auto buttonModel = model({.price = 100.0f});
        widget(*open({buttonModel}), buttonModel)->activate();  // the screen's purchase handler
        EXPECT_EQ(coins.total, c.totalAfter);
        EXPECT_EQ(coins.value, c.valueAfter);
        EXPECT_EQ(coins.savedValue(), c.totalAfter == c.total ? 0 : c.valueAfter);
        EXPECT_EQ(settings().getInventoryCount(powerup), c.inventoryAfter);
    }
}

TEST_F(PurchaseButtonTest, RemovingAdsHidesEveryRemoveAdsButtonAlsoOnOverlaysAndAfterARestart)
{
    auto bought = model({.name = "No Ads", .type = "kPurchaseRemoveAds", .method = "kInAppPurchase", .storeId = "noads"});
    auto second = model({.name = "No Ads 2", .type = "kPurchaseRemoveAds", .method = "kInAppPurchase"});
    auto other = model({.name = "Gems"});
    uitest::TestScreen* screen = open({bought, second, other});
    auto onOverlay = model({.name = "No Ads 3", .type = "kPurchaseRemoveAds"});
    auto overlayModel = uitest::makeScreenModel();
    // open() numbers only its own buttons, so this one gets an id by hand, clear of theirs while
    // fewer than 398 models are registered.
    onOverlay->setId(900);
    overlayModel->addChild(onOverlay, true);
    uitest::TestScreen* overlay = uitest::TestScreen::create(overlayModel);
    overlay->createObjects("", true);
    overlay->init();
    overlay->scheduleUpdate();
    screen->addOverlay(overlay);
    stack.current = screen;
    frames(1);

    widget(*screen, bought)->activate();  // through the purchase bridge, which completes at once
    frames(2);
    EXPECT_TRUE(settings().isAdsRemoved());
    EXPECT_FALSE(widget(*screen, bought)->isVisible());
    EXPECT_FALSE(widget(*screen, bought)->isEnabled());
    EXPECT_FALSE(widget(*screen, second)->isVisible());
    EXPECT_FALSE(widget(*overlay, onOverlay)->isVisible());
    // The power-up button is the control: removing ads must hide the buttons of that type and
    // leave the others alone.
    EXPECT_TRUE(widget(*screen, other)->isVisible());

    storetest::SavedProgress::restart();
    // An assertion, because the rest of the test means nothing unless the flag survived the
    // restart.
    ASSERT_TRUE(settings().isAdsRemoved());
    auto again = model({.name = "No Ads", .type = "kPurchaseRemoveAds", .method = "kInAppPurchase", .storeId = "noads"});
    // A newly built button has had no purchase of its own, so only the saved flag can hide and
    // disable it.
    JXPObjectButtonPurchase* button = widget(*open({again}), again);
    frames(2);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(PurchaseButtonTest, AOneTimePurchaseHidesTheButtonForGoodAndAPerGameOneUntilTheNextGame)
{
    struct Case {
        const char* oneTime;
        bool shownAfterReset;
    };
    for (const Case c : {Case{"kForGood", false}, Case{"kPerGamePurchase", true}}) {
        SCOPED_TRACE(c.oneTime);
        // The lock state is looked up by the button's name, so using the case's text as the name
        // gives each round its own entry.
        auto buttonModel = model({.name = c.oneTime, .method = "kWebLink", .oneTime = c.oneTime});
        JXModelController::getInstance()->addModel(buttonModel);
        JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
        button->activate();  // any other method delivers at once
        frames(2);
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(settings().getInventoryCount(powerup), 1);

        storetest::SavedProgress::restart();
        // False stands for bought. It holds for both kinds right after the restart; only the reset
        // that follows tells them apart.
        EXPECT_FALSE(JXPLockStateTable::getState(c.oneTime)) << "saved as bought";
        resetPerGamePurchases();
        // Builds a new button from the same model, so what it shows comes from the stored state
        // and not from the widget that was tapped.
        auto rebuilt = widget(*open({buttonModel}), buttonModel);
        frames(2);
        EXPECT_EQ(rebuilt->isVisible(), c.shownAfterReset);
        // The next round expects a count of exactly 1, and the power-up is shared.
        settings().setInventoryCount(powerup, 0);
    }
}

TEST_F(PurchaseButtonTest, ARewardedVideoShowsTheButtonAndAnEarnedRewardDeliversAndResetsTheInterstitials)
{
    auto menu = uitest::makeScreenModel();
    menu->interstitialVisitCount = 3;
    // This menu is registered but never opened, so the 0 at the end shows that a reward resets the
    // count of a screen other than the button's own.
    JXModelController::getInstance()->addModel(menu);
    auto buttonModel = model({.method = "kRewardedVideos"});
    JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
    EXPECT_TRUE(button->isRewardedVideoButton());

    // This platform has no video: the button stays hidden and a tap buys nothing.
    frames(2);
    EXPECT_FALSE(button->isVisible());
    button->activate();
    EXPECT_EQ(settings().getInventoryCount(powerup), 0);

    // A video is ready from this declaration on, which is why it comes after the checks of the
    // hidden button.
    storetest::ReadyVideo video;
    frames(2);
    EXPECT_TRUE(button->isVisible());
    video.earned = false;
    button->activate();
    EXPECT_EQ(settings().getInventoryCount(powerup), 0);
    EXPECT_EQ(menu->interstitialVisitCount, 3);
    video.earned = true;
    button->activate();
    // Both taps showed the video, the unearned one too; only the second one delivered.
    EXPECT_EQ(video.shown, 2);
    EXPECT_EQ(settings().getInventoryCount(powerup), 1);
    EXPECT_EQ(menu->interstitialVisitCount, 0);
}

// Adds a real tone on disk and the counting mute choices. Buttons made by sounding() carry the
// tone as their purchase-complete sound, so a test can count plays and look at the sound's state.
class PurchaseSoundTest : public PurchaseButtonTest {
protected:
    void SetUp() override
    {
        PurchaseButtonTest::SetUp();
        if (!view) return;
        std::filesystem::create_directories(dir.file("data/sounds"));
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
        sound = JXModelSound::create();
        sound->setId(71);
        // The folder exists and the id is set before the path is asked for and written. Two
        // seconds of tone keep the sound playing while a test inspects it.
        audiotest::writeToneWav(dir.file(sound->getPath()), 2.0, 440.0);
        settings();  // made first: it installs its own mute choices
        JXSoundMuteSettings::install(&mutes);
    }
    void TearDown() override
    {
        if (!view) return;
        JXSound::stopAll(JXSound::kAllKinds, true);
        // The installed pointer refers to a member of this fixture, so it is taken out before the
        // fixture is destroyed, and after the sounds have stopped.
        JXSoundMuteSettings::install(nullptr);
        fw::AudioEngine::end();
        fw::FileUtils::destroyInstance();
        PurchaseButtonTest::TearDown();
    }
    std::shared_ptr<JXModelObjectButtonPurchase> sounding(PurchaseSetup setup)
    {
        auto button = model(setup);
        button->getAttribute<JXAttributeSound>("Purchase Complete")->setValue(sound, true);
        return button;
    }

    fwtest::TempDir dir;
    std::shared_ptr<JXModelSound> sound;
    CountingMutes mutes;
};

TEST_F(PurchaseSoundTest, AStoreCompletionForAnotherProductGrantsNothingYetLocksSavesAndSounds)
{
    fw::Scene* fieldScene = storetest::RewardField::createScene();
    fieldScene->retain();
    auto* field = dynamic_cast<storetest::RewardField*>(fieldScene->getChildByTag(0));
    navigator.field = field;
    for (const bool buyAndUse : {false, true}) {
        SCOPED_TRACE(buyAndUse);
        // Each round needs a name that is not yet bought. The plain one must come first: the text
        // searched for, "Gems:1", is also contained in "Use Gems:1".
        const std::string name = buyAndUse ? "Use Gems" : "Gems";
        auto buttonModel =
            sounding({.name = name, .method = "kInAppPurchase", .oneTime = "kForGood", .storeId = "gems", .buyAndUse = buyAndUse});
        JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
        mutes.effectPlays = 0;
        // The id differs from the button's "gems", so neither inventory nor field gets anything,
        // yet the one-time lock, its saving and the sound still happen.
        button->onPurchaseCompleted("other");
        EXPECT_EQ(settings().getInventoryCount(powerup), 0);
        EXPECT_TRUE(field->rewards.empty());
        EXPECT_FALSE(JXPLockStateTable::getState(name));
        EXPECT_NE(fw::UserDefault::getInstance()->getStringForKey("JXP_LockStates").find(name + ":1"), std::string::npos);
        EXPECT_EQ(mutes.effectPlays, 1);
        ASSERT_NE(button->getPurchaseCompleteSound(), nullptr);
        EXPECT_EQ(button->getPurchaseCompleteSound()->getState(), JXSound::kStatePlaying);

        button->onPurchaseCompleted("gems");
        // The matching id delivers once, by one of two ways: into the inventory, or with
        // buy-and-use straight to the field as a reward.
        EXPECT_EQ(settings().getInventoryCount(powerup), buyAndUse ? 0 : 1);
        EXPECT_EQ(field->rewards.size(), buyAndUse ? 1u : 0u);
        settings().setInventoryCount(powerup, 0);
        field->rewards.clear();
    }
    navigator.field = nullptr;
    fieldScene->release();
}

TEST_F(PurchaseSoundTest, ThePurchaseCompleteSoundPlaysOncePerPurchaseOnEveryRoad)
{
    struct Case {
        const char* road;
        PurchaseSetup setup;
    };
    const Case cases[] = {
        {"store", {.name = "a", .type = "kPurchaseRemoveAds", .method = "kInAppPurchase", .storeId = "noads"}},
        {"non-store remove ads", {.name = "b", .type = "kPurchaseRemoveAds", .method = "kWebLink", .buyAndUse = true}},
        {"coins", {.name = "c", .method = "kInGameCurrency"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // The first two roads remove the ads for real; without this the next round would start
        // with them already gone.
        settings().setAdsRemoved(false);
        auto buttonModel = sounding(c.setup);
        JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
        mutes.effectPlays = 0;
        button->activate();
        EXPECT_EQ(mutes.effectPlays, 1);
    }
    // The sound dies with the button (its finish callback runs) or before it.
    auto buttonModel = sounding({.name = "d"});
    JXPObjectButtonPurchase* button = widget(*open({buttonModel}), buttonModel);
    // No purchase has happened here, so the sound object exists from the building of the button
    // on.
    ASSERT_NE(button->getPurchaseCompleteSound(), nullptr);
    JXSound::stopAll(JXSound::kAllKinds, true);
    // Stopping deletes the sound, and the button must have dropped its pointer by then.
    EXPECT_EQ(button->getPurchaseCompleteSound(), nullptr);
}

TEST_F(PurchaseButtonTest, ADestroyedButtonLeavesOnlyItsOwnListenerRecordsAndTheStoreHandler)
{
    std::vector<std::string> calls;
    // Only the addresses of these three matter: they serve as owner keys, so they have to be
    // separate objects.
    const int before = 0;
    const int between = 0;
    const int after = 0;
    addLockStateListener(&before, [&] { calls.push_back("before"); });
    JXPObjectButtonPurchase* first = JXPObjectButtonPurchase::create(nullptr, nullptr, nullptr);
    first->retain();
    // Setting the models between the other registrations mixes the records: before, first,
    // between, second, after. Removing the first button's record must leave its neighbours and
    // their order intact.
    first->setModel(model({.name = "first"}));
    addLockStateListener(&between, [&] { calls.push_back("between"); });
    JXPObjectButtonPurchase* second = JXPObjectButtonPurchase::create(nullptr, nullptr, nullptr);
    second->retain();
    second->setModel(model({.name = "second"}));
    addLockStateListener(&after, [&] { calls.push_back("after"); });

    JXPPurchaseBridge::getInstance().setHandler(first, &JXPObjectButtonPurchase::onPurchaseCompleted);
    first->release();
    bool completed = false;
    JXPPurchaseBridge::getInstance().purchase("gems", [&] { completed = true; });
    EXPECT_TRUE(completed) << "the store no longer calls the destroyed button";

    JXPLockStateTable::fromText("");  // rebuilt: every listener runs
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "between", "after"}));
    // The rebuilt table may hold its flags elsewhere, so the surviving button must have fetched
    // the address again.
    EXPECT_EQ(second->getLockFlag(), &JXPLockStateTable::getState("second"));

    second->release();
    // The listeners capture a local vector by reference and must be gone before the test returns.
    for (const int* owner : {&before, &between, &after}) removeLockStateListener(owner);
}

}  // namespace
