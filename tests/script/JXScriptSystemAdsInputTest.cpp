// The static script classes "System", "Ads" and "Input" on the player's script context: their
// argument messages, the window and view readings, the mute switches against playing music,
// global events, purchases and rewarded videos with script completions, and the touch and mouse
// state driven through the offscreen view as a user drives a window.
#include "script/fixtures/ScriptTestSupport.h"

#include "JXInputHandler.h"
#include "JXModelGeneralSettings.h"
#include "JXPPurchaseBridge.h"
#include "JXPSettingsController.h"
#include "JXScene.h"
#include "JXServices.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/audio/fixtures/TestSounds.h"
#include "platform/fixtures/GLTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// These equal GLFW's own codes for the left button, release and press. Button and release share
// the value 0, so arguments swapped in a handleMouseButton call would still compile.
constexpr int kGlfwLeftButton = 0;
constexpr int kGlfwRelease = 0;
constexpr int kGlfwPress = 1;

// Runs each test on the player's context and drops the process-wide objects the tests touch, so
// mute switches, pressed buttons and purchase handlers don't carry over from one test to the next.
class SystemScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Set before the context() call below, so that call already sees the flag.
        usePlayerContext = true;
        context();
    }
    void TearDown() override
    {
        // The purchase test installs a handler that refers to a vector on its own stack; clearing
        // it here keeps the bridge from calling into a test that has returned.
        JXPPurchaseBridge::getInstance().setHandler(nullptr, nullptr);
        JXPSettingsController::destroyInstance();
        JXInputHandler::destroyInstance();
        ScriptTest::TearDown();
    }
};

// The messages of wrong argument counts and kinds, each class's own text.
TEST_F(SystemScriptTest, ArgumentMessages)
{
    // Texts are compared exactly, spelling included, so rewording a message in a binding means
    // changing its row here. The array row shows null for the two calls because an undefined
    // element inside an array becomes null in JSON.
    expectOutcomes({
        {"System.device()", "\"Windows\""},
        {"System.device(1)", "throws: expecting zero arguments"},
        {"System.save(1)", "throws: expecting zero"},
        {"System.requestReview(1)", "throws: expecting zero"},
        {"System.requestReview()", "undefined"},
        {"System.restorePurchases(1)", "throws: expecting zero arguments"},
        {"System.restorePurchases()", "undefined"},
        {"System.os(1, 2)", "undefined"},
        {"System.screenSize(1)", "throws: expecting zero arguments"},
        {"System.sendHapticFeedback()", "throws: expecting one arguments- level of haptic feedback"},
        {"System.sendHapticFeedback('x')", "throws: expecting number argument"},
        {"System.sendHapticFeedback(1)", "undefined"},
        {"System.sendGlobalEvent('a')", "throws: expecting 2 arguments. name and value of event"},
        {"System.purchase()", "throws: expecting one or two argumens. purchase ID [and completion handler that is optional]"},
        {"System.setMuteBackgroundSound(1)", "throws: expecting boolean argument"},
        {"System.setMuteEffectsSound(1)", "throws: expecting boolean arguments"},
        {"System.setMuteEffectsSound()", "throws: expecting 1 argument"},
        {"System.isMuteEffectsSound(1)", "throws: expecting 0 arguments"},
        {"System.fps(1)", "throws: expecting 0 arguments"},
        {"System.screenAdjustment(1)", "throws: expecting 0 arguments"},
        {"Ads.showRewardedVideo(1, 2)", "throws: expecting zero or one argumens (completion handler is optional)"},
        {"Ads.showBanner(1)", "throws: expecting zero argumens"},
        {"[Ads.isRewardedVideoAvailable(), Ads.isRemoveAdsPurchased(), Ads.showInterstitial(), Ads.hideBanner()]",
         "[false,false,null,null]"},
        {"Input.hasTouch(1)", "throws: expecting zero arguments"},
        {"Input.isMouseButtonPressed()", "throws: expecting 1 argument - button"},
        {"Input.isMouseButtonPressed('0')", "false"},
    });
}

TEST_F(SystemScriptTest, MuteSwitchesAndMusic)
{
    audiotest::TempFolder folder;
    const std::string tone = folder.file("tone.wav");
    audiotest::writeToneWav(tone, 2.0);
    auto* music = fw::SimpleAudioEngine::getInstance();
    // Looped, so the tone cannot run out by itself and pass for the effect of a mute switch.
    music->playBackgroundMusic(tone, true);
    ASSERT_TRUE(music->isBackgroundMusicPlaying());

    expectOutcomes({
        {"System.setMuteEffectsSound(true)", "undefined"},
        {"[System.isMuteEffectsSound(), System.isMuteBackgroundSound()]", "[true,false]"},
    });
    EXPECT_TRUE(music->isBackgroundMusicPlaying());  // the effects switch leaves music alone

    EXPECT_EQ(outcome("System.setMuteBackgroundSound(true)"), "undefined");
    // Read from the settings controller rather than through script, which shows that the switch
    // reaches the shared settings and not just the value the script class reports.
    EXPECT_TRUE(JXPSettingsController::getInstance()->isMusicMuted());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    EXPECT_EQ(outcome("System.setMuteBackgroundSound(false)"), "undefined");
    EXPECT_EQ(outcome("System.isMuteBackgroundSound()"), "false");
    EXPECT_FALSE(music->isBackgroundMusicPlaying());  // unmuting starts nothing
    // Ends the engine while the folder is still in scope, so the tone file is not taken away under
    // a player that may have it open.
    fw::SimpleAudioEngine::end();
}

TEST_F(SystemScriptTest, GlobalEventsReachEveryListener)
{
    // Static because the listener stays registered when the test returns: a later event would
    // otherwise write into a dead local. It also lets the lambda work without a capture.
    static std::vector<std::pair<std::string, std::string>> received;
    received.clear();
    JXServices::getInstance().addGlobalEventListener(
        [](std::string key, std::string value) { received.emplace_back(std::move(key), std::move(value)); });
    // Neither argument has to be a string: the number 7 arrives as "7", and the object arrives as
    // the result of its toString, "obj".
    expectOutcomes({
        {"System.sendGlobalEvent('JX_Fullscreen', 'true')", "undefined"},
        {"System.sendGlobalEvent(7, {toString() { return 'obj'; }})", "undefined"},
    });
    const std::vector<std::pair<std::string, std::string>> expected = {{"JX_Fullscreen", "true"}, {"7", "obj"}};
    EXPECT_EQ(received, expected);
    received.clear();
}

// The bridge hands the id to its handler, then the completion runs once; without a function as
// second argument no purchase starts.
TEST_F(SystemScriptTest, PurchaseWithAndWithoutCompletion)
{
    std::vector<std::string> purchased;
    JXPPurchaseBridge::getInstance().setHandler(this, [&purchased](const std::string& id) { purchased.push_back(id); });
    // Records the argument count of each call, so "[0]" proves two things at once: done ran
    // exactly once and was given no arguments.
    ASSERT_TRUE(context().evaluate("var calls = []; function done() { calls.push(arguments.length); }"));
    // An explicit undefined counts as a second argument that is no function, so it blocks the
    // purchase, while leaving the argument out, as in the 'silver' row below, lets it through.
    expectOutcomes({
        {"System.purchase('gold', 5)", "undefined"},
        {"System.purchase('gold', null)", "undefined"},
        {"System.purchase('gold', undefined)", "undefined"},
    });
    EXPECT_TRUE(purchased.empty());
    expectOutcomes({
        {"System.purchase('gold', done)", "undefined"},
        {"calls", "[0]"},
        {"System.purchase('silver')", "undefined"},
        {"calls", "[0]"},
    });
    EXPECT_EQ(purchased, (std::vector<std::string>{"gold", "silver"}));
    // With no lines logged so far, the single "boom" counted below can come only from the throwing
    // completion.
    EXPECT_TRUE(hookLines.empty());

    // A completion that throws is logged; the purchase went through.
    ASSERT_TRUE(context().evaluate("System.purchase('gems', function () { throw new Error('boom'); });"));
    EXPECT_EQ(purchased.back(), "gems");
    EXPECT_EQ(count(hookLines, "boom"), 1);
}

TEST_F(SystemScriptTest, RewardedVideoCompletion)
{
    ASSERT_TRUE(context().evaluate("var got = []; function done(a, b) { got.push([a, b]); }"));
    // Arguments that are no function are ignored without a message. The completion has already run
    // when the next row reads got, and both its values are false, in line with
    // isRewardedVideoAvailable() giving false above.
    expectOutcomes({
        {"Ads.showRewardedVideo()", "undefined"},
        {"Ads.showRewardedVideo(5)", "undefined"},
        {"Ads.showRewardedVideo(null)", "undefined"},
        {"got", "[]"},
        {"Ads.showRewardedVideo(done)", "undefined"},
        {"got", "[[false,false]]"},
    });
}

// Adds an offscreen view for tests that need window sizes or mouse events. Where no view can be
// made the test is skipped, but TearDown still runs, hence its null check.
class SystemViewScriptTest : public SystemScriptTest {
protected:
    void SetUp() override
    {
        SystemScriptTest::SetUp();
        view = fwtest::offscreenView(64, 48);
        if (!view) GTEST_SKIP() << "no EGL";
    }
    void TearDown() override
    {
        // Asks for the small view again and puts the portrait design size back, because
        // SizesOriginAndPolicy changes both the view and the shared settings.
        if (view) fwtest::offscreenView(64, 48);
        JXModelGeneralSettings::getInstance()->setDesignSize(640.0f, 1136.0f);
        SystemScriptTest::TearDown();
    }
    fw::GLView* view = nullptr;
};

TEST_F(SystemViewScriptTest, SizesOriginAndPolicy)
{
    view->setFrameSize(1000.0f, 640.0f);
    // NO_BORDER takes the larger of the scales 1000/1136 and 640/640, which is 1. Of the 1136
    // design units 1000 are visible, so (1136 - 1000) / 2 = 68 are cut off on the left, the
    // expected origin x; the height fits, so y is 0.
    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::NO_BORDER);
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    expectOutcomes({
        {"System.screenOrigin()", "{\"x\":68,\"y\":0}"},
        {"System.frameSize()", "{\"x\":1000,\"y\":640}"},
        {"System.screenSize()", "{\"x\":1136,\"y\":640}"},
        {"System.screenAdjustment()", "\"kNoBorder\""},
    });
    // SHOW_ALL gives the same text as NO_BORDER, so a script cannot tell these two apart.
    const std::pair<fw::ResolutionPolicy, const char*> policies[] = {
        {fw::ResolutionPolicy::FIXED_HEIGHT, "\"kVertical\""},
        {fw::ResolutionPolicy::FIXED_WIDTH, "\"kHorizontal\""},
        {fw::ResolutionPolicy::SHOW_ALL, "\"kNoBorder\""},
    };
    for (const auto& [policy, text] : policies) {
        view->setDesignResolutionSize(1136.0f, 640.0f, policy);
        EXPECT_EQ(outcome("System.screenAdjustment()"), text);
    }
}

TEST_F(SystemViewScriptTest, FpsOfTheRunningScene)
{
    fwtest::runScene(fw::Scene::create());
    EXPECT_EQ(number("System.fps()"), 0.0);  // a scene that is no root scene has no rate
    JXScene* scene = JXScene::create();
    ASSERT_NE(scene, nullptr);
    fwtest::runScene(scene);
    // One update of 0.05 s gives the scene a rate to report. The script value is compared with the
    // scene's own getFps(), so no particular formula is assumed.
    scene->update(0.05f);
    EXPECT_GT(scene->getFps(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(number("System.fps()")), scene->getFps());
    // Replaces the JXScene, so it is not left running for the tests that follow.
    fwtest::runScene(fw::Scene::create());
}

// Left-button presses are touch 0; positions are window points from the top-left corner.
TEST_F(SystemViewScriptTest, TouchAndMouseState)
{
    // Called for its effect alone: TearDown destroys the handler, so it has to be created again
    // before the first mouse event is sent.
    JXInputHandler::getInstance();
    // Places the pointer before the press, which fixes the touch's start at (0, 0); the move after
    // the press changes only the current position.
    view->handleMouseMove(0.0, 0.0);
    view->handleMouseButton(kGlfwLeftButton, kGlfwPress);
    view->handleMouseMove(10.0, 20.0);
    // Button 0.7 reads as pressed because the number is cut to 0; rounding would give button 1,
    // which is up.
    expectOutcomes({
        {"Input.hasTouch()", "true"},
        {"Input.startTouchPosition()", "{\"x\":0,\"y\":0}"},
        {"Input.currentTouchPosition()", "{\"x\":10,\"y\":20}"},
        {"Input.mousePosition()", "{\"x\":10,\"y\":20}"},
        {"[Input.isMouseButtonPressed(0), Input.isMouseButtonPressed(0.7), Input.isMouseButtonPressed(1)]",
         "[true,true,false]"},
    });
    view->handleMouseButton(kGlfwLeftButton, kGlfwRelease);
    // The current position falls back from (10, 20) to (0, 0) instead of keeping the last point,
    // so scripts need hasTouch() to tell a touch in the corner from none.
    expectOutcomes({
        {"Input.hasTouch()", "false"},
        {"Input.startTouchPosition()", "{\"x\":0,\"y\":0}"},
        {"Input.currentTouchPosition()", "{\"x\":0,\"y\":0}"},
        {"Input.isMouseButtonPressed(0)", "false"},
    });
}

}  // namespace
