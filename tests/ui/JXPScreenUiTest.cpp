// The UI screen: music on init, window-mode buttons, back and pause, following links after the
// close animation, reset, unlocking a character, the UI camera at other frame shapes, the loading
// screen's splash and per-frame call, and entities that scripts create.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXCharacterSelectorAccess.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXLoadingFinisher.h"
#include "JXMath.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScene.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXPCheckpointTable.h"
#include "JXPLockStateTable.h"
#include "JXPScoreTable.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "JXScene3DAccess.h"
#include "JXScreenScene3D.h"
#include "JXScreenOpener.h"
#include "JXServices.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "renderer/TextureCache.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "store/UserDefault.h"
#include "ui/fixtures/SavedDataSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeButton;
using uitest::makeScreenModel;
using uitest::widget;

// Screen animations run at 30 frames a second, so one test frame plays one animation frame, and a
// close of 3 frames ends well within frames(6).
constexpr float kUiFrame = 1.0f / 30;
const fw::Color4B kUiRed(255, 0, 0, 255);
const fw::Color4B kUiBlue(0, 0, 255, 255);

// A UI screen that counts its music starts.
class MusicScreen : public JXPScreenUi {
public:
    using JXPScreenUi::JXPScreenUi;
    void playMusic() override { ++musicStarts; }
    int musicStarts = 0;
};

using UiRecordingStack = uitest::RecordingNavigation;

// Replaces the installed finisher during its lifetime and takes itself out again, so that a
// loading screen's calls can be counted without a real finish.
class CountingFinisher : public JXLoadingFinisher {
public:
    CountingFinisher() { install(this); }
    ~CountingFinisher() override { install(nullptr); }
    void finishLoading() override { ++calls; }
    int calls = 0;
};

// Both a node and a selector: the screen can come across it among the children of its object
// layer. The calls are stored as text in one list, so their order is checked too.
class RecordingSelector : public fw::Node, public JXCharacterSelectorAccess {
public:
    void setCurrentIndex(int index) override { calls.push_back("current " + std::to_string(index)); }
    int getCurrentIndex() const override { return 0; }
    void tryUnlock(int index) override { calls.push_back("unlock " + std::to_string(index)); }
    std::vector<std::string> calls;
};

void setUiText(JXModel& model, const std::string& name, const std::string& value)
{
    // Some text attributes are string lists and others are plain strings. The lookup by type gives
    // null when the attribute is no list, and the name must then belong to a plain string.
    if (auto* list = model.getAttribute<JXAttributeStringList>(name)) {
        list->setValue(value, true);
    } else {
        model.getAttribute<JXAttributeString>(name)->setValue(value, true);
    }
}

// Links the button's port to an input port of the target.
void link(const std::shared_ptr<JXModelObjectButton>& button, const std::shared_ptr<JXModel>& target)
{
    // Both ends get their connection type before they are joined: 1 for the receiving side and 2
    // for the button's side.
    auto* in = new JXAttributeString("Incoming", target.get());
    in->setConnectionType(1, true);
    button->getLinkPort()->setConnectionType(2, true);
    button->getLinkPort()->connect(in, true);
}

class UiScreenTest : public uitest::SavedDataSceneTest {
protected:
    void SetUp() override
    {
        SavedDataSceneTest::SetUp();
        // Without a view there is nothing to test on, so the rest of the setup is left out.
        if (!view) return;
        frameTime = kUiFrame;
    }
    void TearDown() override
    {
        // The navigation forgets its 3D screen before the references are given back, so that it
        // does not point to a released one while the base class tears down.
        stack.scene3d = nullptr;
        for (JXScreenScene3D* screen : screens3d) screen->release();
        SavedDataSceneTest::TearDown();
    }

    // A UI screen on the model, initialised, with its camera in the running scene.
    MusicScreen* open(const std::shared_ptr<JXBaseModelScreen>& model)
    {
        // The scene takes over ownership after the autorelease. The camera is added to the scene
        // separately, and the navigation is told which screen is the current one.
        auto* screen = new MusicScreen(model);
        screen->autorelease();
        EXPECT_TRUE(screen->init());
        scene->addChild(screen->getUiCamera());
        scene->addChild(screen, 0, 0);
        stack.current = screen;
        return screen;
    }
    // A 3D screen the test holds until its end.
    JXScreenScene3D* make3dScreen()
    {
        screens3d.push_back(JXScreenScene3D::create(JXModelScene::create()));
        return screens3d.back();
    }
    int logCount(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // A one-frame sprite container of a 40 x 40 picture in one colour.
    std::shared_ptr<JXModelSpriteContainer> picture(const fw::Color4B& colour)
    {
        // Every picture gets the next id, so several pictures in one test do not share an id.
        return uitest::makePicture(dir, nextId++, colour);
    }

    uitest::RecordingFactory factory;
    UiRecordingStack stack;
    std::vector<JXScreenScene3D*> screens3d;  // one reference each
    int nextId = 700;
};

TEST_F(UiScreenTest, InitStartsTheMusicExceptOnTheStartScreenOrWithoutAKey)
{
    // The start screen and an empty key must stay silent; the third case is an ordinary key and
    // shows that the music does start otherwise.
    const std::pair<std::string, int> cases[] = {{"JXPScreenStart", 0}, {"", 0}, {"Main Menu", 1}};
    for (const auto& [key, starts] : cases) {
        SCOPED_TRACE(key);
        auto model = makeScreenModel();
        setUiText(*model, "Key", key);
        EXPECT_EQ(open(model)->musicStarts, starts);
    }
}

TEST_F(UiScreenTest, OnlyTheButtonOfTheOtherWindowModeShowsAndItsHandlerSwapsThem)
{
    std::vector<std::string> events;
    // The listener is added once and is not taken off again, so it outlives this test. It
    // therefore captures nothing and reaches the list through a static pointer, which is null
    // while the test is not running.
    static std::vector<std::string>* sink = nullptr;
    static bool listening = false;
    sink = &events;
    if (!listening) {
        JXServices::getInstance().addGlobalEventListener([](const std::string& key, const std::string& value) {
            if (sink && key.compare("JX_Fullscreen") == 0) sink->push_back(value);
        });
        listening = true;
    }
    for (const bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen);
        // Cleared before the mode is set. As exactly one value is expected at the end of the
        // round, setting the mode directly must not send the event; the button's handler does.
        events.clear();
        JXPSettingsController::getInstance()->setFullscreen(fullscreen);
        auto model = makeScreenModel();
        auto toFullscreen = makeButton(1, 0, "kFullscreen");
        auto toWindow = makeButton(2, 0, "kWindowed");
        model->addChild(toFullscreen);
        model->addChild(toWindow);
        MusicScreen* screen = open(model);
        frames(1);
        // The button for the mode already in use is hidden: in full screen the one that leads to
        // the window shows, and the other way round.
        EXPECT_EQ(widget(*screen, toFullscreen)->isVisible(), !fullscreen);
        EXPECT_EQ(widget(*screen, toWindow)->isVisible(), fullscreen);

        widget(*screen, fullscreen ? toWindow : toFullscreen)->activate();
        frames(1);
        EXPECT_EQ(widget(*screen, toFullscreen)->isVisible(), fullscreen);
        EXPECT_EQ(widget(*screen, toWindow)->isVisible(), !fullscreen);
        EXPECT_EQ(JXPSettingsController::getInstance()->isFullscreen(), !fullscreen);
        EXPECT_EQ(events, std::vector<std::string>{fullscreen ? "false" : "true"});
    }
    // The list is a local variable, so the pointer is reset before it goes, as the listener may
    // still be called later.
    sink = nullptr;
}

TEST_F(UiScreenTest, BackPopsOnceAfterTheCloseAnimationWhateverTheTapsDuringIt)
{
    auto model = makeScreenModel(0, 3);
    auto back = makeButton(1, 0, "kBackButton");
    model->addChild(back);
    MusicScreen* screen = open(model);
    widget(*screen, back)->activate();
    // A second tap and the back key arrive while the close is playing. The log line proves that
    // the key press did reach the screen, yet the count of pops stays at one.
    widget(*screen, back)->activate();
    screen->keyBackClicked();
    EXPECT_EQ(logCount("[JXPScreenUi] keyBackClicked"), 1);
    EXPECT_EQ(stack.pops, 0);
    frames(6);
    EXPECT_EQ(stack.pops, 1);

    // This screen has no back button at all: the key by itself starts the close and pops, which
    // brings the total to 2.
    MusicScreen* other = open(makeScreenModel(0, 3));
    other->keyBackClicked();
    frames(6);
    EXPECT_EQ(stack.pops, 2);
}

TEST_F(UiScreenTest, PauseClosesAndOverA3DScreenPausesItAndFollowsTheLink)
{
    for (const bool with3d : {false, true}) {
        SCOPED_TRACE(with3d);
        stack.opened.clear();
        // A 3D screen is made in both rounds, but the navigation knows of it in the second one
        // alone. In the first round it has to stay unpaused.
        JXScreenScene3D* scene3d = make3dScreen();
        stack.scene3d = with3d ? scene3d : nullptr;
        auto model = makeScreenModel(0, 2);
        auto pause = makeButton(1, 0, "kPauseButton");
        model->addChild(pause);
        auto pauseScreen = makeScreenModel();
        link(pause, pauseScreen);
        MusicScreen* screen = open(model);
        widget(*screen, pause)->activate();
        EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateClosing);
        // Two close frames, with two more to spare for arming the step.
        frames(4);
        EXPECT_EQ(scene3d->isPaused(), with3d);
        // Without a 3D screen the pause button just closes: its link is not followed, although the
        // button is linked in both rounds.
        EXPECT_EQ(stack.opened.size(), with3d ? 1u : 0u);
        if (with3d) {
            EXPECT_EQ(stack.opened[0], pauseScreen);
        }
    }
    stack.scene3d = nullptr;
}

TEST_F(UiScreenTest, OpenAfterCloseSetsThe3DPauseByRunModeOnlyForAScreenModel)
{
    struct Case {
        std::shared_ptr<JXModel> target;
        int runMode;
        bool pausedBefore;
        bool pausedAfter;
    };
    // Run mode 0 pauses the 3D screen, 1 lets it run and 2 leaves it as it was, which is why 2 is
    // tried from both states. A scene model as the target leaves the pause alone: the last two
    // rows start from the state that modes 0 and 1 would change.
    const Case cases[] = {
        {makeScreenModel(), 0, false, true},   {makeScreenModel(), 1, true, false},
        {makeScreenModel(), 2, true, true},    {makeScreenModel(), 2, false, false},
        {JXModelScene::create(), 0, false, false}, {JXModelScene::create(), 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runMode);
        JXScreenScene3D* scene3d = make3dScreen();
        scene3d->setPaused(c.pausedBefore);
        stack.scene3d = scene3d;
        stack.opened.clear();
        MusicScreen* screen = open(makeScreenModel(0, 2));
        screen->openAfterClose(c.target, c.runMode);
        frames(4);
        // The target is opened in every row, whatever happens to the pause.
        EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{c.target});
        EXPECT_EQ(scene3d->isPaused(), c.pausedAfter);
    }
    // While closing the call is ignored.
    JXScreenScene3D* scene3d = make3dScreen();
    stack.scene3d = scene3d;
    stack.opened.clear();
    MusicScreen* screen = open(makeScreenModel(0, 2));
    // Starts a close that has no action of its own. The call after it comes too late: neither its
    // target nor the pause of mode 0 may show up when the close has ended.
    screen->closeWithAnimation(nullptr);
    screen->openAfterClose(makeScreenModel(), 0);
    frames(4);
    EXPECT_TRUE(stack.opened.empty());
    EXPECT_FALSE(scene3d->isPaused());
    stack.scene3d = nullptr;
}

TEST_F(UiScreenTest, AnUnlinkedButtonClosesTheScreenForGoodALinkedOneOpensItsTarget)
{
    auto model = makeScreenModel(0, 2);
    auto plain = makeButton(1, 0);
    auto linked = makeButton(2, 0);
    auto target = makeScreenModel();
    link(linked, target);
    model->addChild(plain);
    model->addChild(linked);
    MusicScreen* screen = open(model);
    widget(*screen, plain)->activate();
    frames(4);
    EXPECT_TRUE(stack.opened.empty());
    // The screen stays in the closing state after the animation, since nothing was opened to
    // replace it. That is why the tap on the linked button below has no effect.
    EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateClosing);
    widget(*screen, linked)->activate();
    frames(4);
    EXPECT_TRUE(stack.opened.empty());

    // A new screen on the same model starts out open, which shows that the link itself works and
    // that the closing state belonged to the first screen.
    MusicScreen* second = open(model);
    widget(*second, linked)->activate();
    frames(4);
    EXPECT_EQ(stack.opened, std::vector<std::shared_ptr<JXModel>>{target});
}

TEST_F(UiScreenTest, ResetEmptiesTheTablesCallsTheLockListenersAndResetsTheProgress)
{
    // Puts something into each table and selects a character, so that the checks after the reset
    // cannot pass on data that was empty from the start.
    JXPScoreTable::getRecord("World").points.value = 5;
    JXPCheckpointTable::getCheckpoint("World");
    JXPLockStateTable::insert("Door", false);
    JXPSettingsController::getInstance()->setSelectedCharacter(3);
    int listenerCalls = 0;
    // Its address serves as the key under which the listener is added and removed; the value does
    // not matter.
    const int owner = 0;
    addLockStateListener(&owner, [&] { ++listenerCalls; });
    auto model = makeScreenModel();
    auto reset = makeButton(1, 0, "kResetButton");
    model->addChild(reset);
    MusicScreen* screen = open(model);
    widget(*screen, reset)->activate();
    // The listener writes to a local counter, so it is removed before the function ends.
    removeLockStateListener(&owner);
    EXPECT_TRUE(JXPScoreTable::getRecords().empty());
    EXPECT_TRUE(JXPCheckpointTable::getCheckpoints().empty());
    // The door was entered as false. A name that is not in the table reads as true, so true here
    // means that the entry is gone.
    EXPECT_TRUE(JXPLockStateTable::getState("Door"));
    EXPECT_EQ(listenerCalls, 1);
    EXPECT_EQ(JXPSettingsController::getInstance()->getSelectedCharacter(), 0);
}

class UnlockCharacterTest : public UiScreenTest {
protected:
    void SetUp() override
    {
        UiScreenTest::SetUp();
        if (!view) return;
        // Positions 0, 1, 2 with model ids 40, 30, 20: a free one, one for 50 and one for 80 coins.
        const std::pair<std::string, float> characters[] = {{"kFree", 0}, {"kInGameCurrency", 50}, {"kInGameCurrency", 80}};
        int id = 40;
        for (const auto& [method, price] : characters) {
            auto character = JXModelAssetCharacter::create();
            character->setId(id);
            // The ids fall while the positions rise, so position 1 has id 30. Code that mixed up
            // the two would unlock or select the wrong character.
            id -= 10;
            setUiText(*character, "Purchase Method", method);
            character->getAttribute<JXAttributeFloat>("Price")->setValue(price, true);
            JXModelController::getInstance()->addModel(character);
        }
        model = makeScreenModel();
        button = makeButton(1, 0, "kUnlockCharacter");
        model->addChild(button);
    }
    JXPScoreValue<int>& coins() { return JXPScoreTable::getRecord("").coins; }

    std::shared_ptr<JXModelScreen> model;
    std::shared_ptr<JXModelObjectButton> button;
};

TEST_F(UnlockCharacterTest, ExactlyEnoughCoinsUnlockTheAffordableCharacterByIdAndSelectItByPosition)
{
    coins().total = 50;
    // The two numbers differ on purpose. Taking the price of 50 from both would leave 20 here, so
    // the 0 expected below shows that the value is set to the new total.
    coins().value = 70;
    // The character is drawn at random, so a fixed seed keeps the run repeatable.
    std::srand(7);
    MusicScreen* screen = open(model);
    frames(1);
    EXPECT_TRUE(widget(*screen, button)->isVisible());
    widget(*screen, button)->activate();
    // The button's visibility is brought up to date in a frame, so one has to pass after the
    // purchase before it is checked.
    frames(1);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    EXPECT_EQ(coins().total, 0);
    EXPECT_EQ(coins().value, 0);
    EXPECT_EQ(coins().savedValue(), 0);
    EXPECT_TRUE(settings->isCharacterUnlocked(30));
    EXPECT_FALSE(settings->isCharacterUnlocked(20));
    EXPECT_EQ(settings->getSelectedCharacter(), 1);
    // The one left costs 80.
    EXPECT_FALSE(widget(*screen, button)->isVisible());
}

TEST_F(UnlockCharacterTest, TheDrawNeverPicksACharacterAboveTheCoinsAndWithoutOneTellsThePlayer)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        // Starting again with new settings makes character 30 locked once more, so each seed faces
        // the same choice.
        JXPSettingsController::destroyInstance();
        // 60 coins pay for the price of 50 but not for 80, and leave 10. Several seeds give the
        // draw several chances to pick the character that costs too much.
        coins().total = 60;
        std::srand(seed);
        MusicScreen* screen = open(model);
        widget(*screen, button)->activate();
        EXPECT_TRUE(JXPSettingsController::getInstance()->isCharacterUnlocked(30));
        EXPECT_FALSE(JXPSettingsController::getInstance()->isCharacterUnlocked(20));
        EXPECT_EQ(coins().total, 10);
    }
    // Nothing affordable left: the message, and nothing changes.
    MusicScreen* screen = open(model);
    frames(1);
    EXPECT_FALSE(widget(*screen, button)->isVisible());
    // The last round left character 30 unlocked and 10 coins, too few for the 80. The button is
    // hidden by now, so its handler is called directly.
    widget(*screen, button)->activate();
    EXPECT_EQ(coins().total, 10);
    EXPECT_FALSE(JXPSettingsController::getInstance()->isCharacterUnlocked(20));
}

TEST_F(UnlockCharacterTest, ACharacterSelectorOnTheScreenDoesTheUnlockInstead)
{
    coins().total = 50;
    MusicScreen* screen = open(model);
    auto* selector = new RecordingSelector();
    selector->autorelease();
    // It joins the object layer after init, so the screen has to look for it when the button is
    // pressed.
    screen->getObjectLayer()->addChild(selector);
    widget(*screen, button)->activate();
    // The selector is given the position 1 and not the id 30. The screen then leaves the coins and
    // the settings untouched, because the unlock is the selector's job.
    EXPECT_EQ(selector->calls, (std::vector<std::string>{"current 1", "unlock 1"}));
    EXPECT_EQ(coins().total, 50);
    EXPECT_FALSE(JXPSettingsController::getInstance()->isCharacterUnlocked(30));
}

TEST_F(UiScreenTest, TheUiCameraCentresTheDesignAreaAndTapsFollowIt)
{
    struct Case {
        float width, height;
        fw::ResolutionPolicy policy;
        float offsetX, offsetY;  // design points
    };
    // The offset is half the difference between the visible size and the 1136 x 640 design. At
    // 1024 x 768 with fixed height the scale is 768 / 640 = 1.2, the visible width 1024 / 1.2 =
    // 853.33, and (853.33 - 1136) / 2 = -141.33. With fixed width the visible height is 852, which
    // gives (852 - 640) / 2 = 106.
    const Case cases[] = {
        {1024, 768, fw::ResolutionPolicy::FIXED_HEIGHT, -141.33f, 0},
        {1024, 768, fw::ResolutionPolicy::FIXED_WIDTH, 0, 106.0f},
        {1280, 720, fw::ResolutionPolicy::FIXED_HEIGHT, 0.89f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + c.height + static_cast<int>(c.policy));
        // The view is replaced before the screen is opened, so that the camera is built for the
        // new frame.
        useView(c.width, c.height, c.policy);
        auto model = makeScreenModel();
        auto button = makeButton(1, 0);
        uitest::setBool(*button, "Stick To Edge", false);
        // Inside the part of the design area that a 1024 x 768 frame shows.
        button->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 200), true);
        button->setImage(picture(kUiRed));
        auto target = makeScreenModel();
        link(button, target);
        model->addChild(button);
        MusicScreen* screen = open(model);
        stack.opened.clear();
        EXPECT_EQ(screen->getCameraMask(), JXPScreenUi::kUiCameraMask);
        frames(1);
        const float scale = view->getScaleX();
        // From design points to pixels: in the first case (300 - 141.33) * 1.2 is about 190 and
        // 200 * 1.2 is 240.
        const fw::Vec2 pixel((300 + c.offsetX) * scale, (200 + c.offsetY) * scale);
        EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, static_cast<int>(pixel.x), static_cast<int>(pixel.y)), kUiRed, 8));
        // The picture is 40 wide and so reaches 20 from its centre; 30 to the left must already be
        // background, which catches a picture that is shifted or too large.
        EXPECT_FALSE(fwtest::colorNear(
            fwtest::pixelAt(view, static_cast<int>(pixel.x - 30 * scale), static_cast<int>(pixel.y)), kUiRed, 8));
        // Pixels are read with y counted upwards while the mouse counts downwards, so the height
        // is turned over.
        view->handleMouseMove(pixel.x, c.height - pixel.y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        frames(1);
        EXPECT_EQ(stack.opened.size(), 1u);
    }
}

TEST_F(UiScreenTest, TheDefaultSunLightsWithFlag2AlongItsRotationAtOnce)
{
    // No frame is run in this test: the light must have its direction as soon as the screen is
    // open.
    MusicScreen* screen = open(makeScreenModel());
    JXEntityLightCc* light = screen->getUiSun()->getLight();
    EXPECT_EQ(light->lightFlag, 2);
    EXPECT_TRUE(light->isVisible());
    // The one update with 0 after construction: rotation (-62, 0, 0) turns (0, 0, -1) down.
    const fw::Vec3 expected = quaternionFromEuler(-62.0f, 0.0f, 0.0f) * fw::Vec3(0.0f, 0.0f, -1.0f);
    EXPECT_NEAR(light->direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(light->direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(light->direction.z, expected.z, 1e-5f);
    // A turn of -62 degrees about x takes (0, 0, -1) to roughly (0, -0.88, -0.47). This check does
    // not depend on the quaternion function used for the expected value.
    EXPECT_LT(light->direction.y, -0.8f);
}

TEST_F(UiScreenTest, TheLoadingScreenCoversTheFrameWithDefaultPngAndAsksToFinishEveryFrame)
{
    fw::FileUtils::getInstance()->setSearchPaths({dir.file("")});
    CountingFinisher finisher;
    // A square picture in a wide frame, then a wide one (4:1) in the same frame.
    const std::pair<int, int> pictures[] = {{64, 64}, {256, 64}};
    for (const auto& [width, height] : pictures) {
        SCOPED_TRACE(width);
        // Both pictures use the same file name, so the cache would otherwise hand the second round
        // the first picture.
        fw::TextureCache::getInstance()->removeAllTextures();
        ASSERT_TRUE(fwtest::writePng(dir.file("Default.png"), width, height, [](int, int) { return kUiBlue; }));
        MusicScreen* screen = open(makeScreenModel());
        screen->setLoadingScreen(true);
        finisher.calls = 0;
        frames(3);
        EXPECT_EQ(finisher.calls, 3);
        // Three corners and the centre: a splash that merely fitted inside the frame would leave
        // some of the corners uncovered.
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{1134, 638}, std::pair{1, 638}, std::pair{568, 320}}) {
            EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, x, y), kUiBlue, 8)) << x << "," << y;
        }
        // Otherwise the old splash would stay on the frame and hide a fault in the next one.
        screen->removeFromParent();
    }
    EXPECT_GE(logCount("scale X: 1.000000 Y: 1.000000"), 2);
    // Without the picture: no splash, no failure.
    std::filesystem::remove(dir.file("Default.png"));
    // Deleting the file is not enough, as the texture loaded from it may still be in the cache.
    fw::TextureCache::getInstance()->removeAllTextures();
    MusicScreen* screen = open(makeScreenModel());
    screen->setLoadingScreen(true);
    frames(1);
    EXPECT_FALSE(fwtest::colorNear(fwtest::pixelAt(view, 568, 320), kUiBlue, 8));
}

TEST_F(UiScreenTest, AScriptCreatedEntityIsUpdatedFromTheNextFrameAndRemovedTheFrameAfterItsRemoval)
{
    auto actor = JXModelAssetUnitActor::create();
    actor->setName("Bot");
    actor->setId(900);
    JXModelController::getInstance()->addModel(actor);
    MusicScreen* screen = open(makeScreenModel());
    // No asset has this name, so nothing is created and the caller gets null.
    EXPECT_EQ(screen->createAssetEntity("Nobody", nullptr), nullptr);
    JXEntityAssetCc* entity = screen->createAssetEntity("Bot", nullptr);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->getParent(), screen->getObjectLayer());
    EXPECT_EQ(entity->getCameraMask(), JXPScreenUi::kUiCameraMask);
    ASSERT_NE(entity->getEntityAsset(), nullptr);
    EXPECT_EQ(entity->getProxyModel()->getName(), "Bot");
    EXPECT_EQ(screen->findObjectsByName("Bot"), std::vector<fw::Node*>{entity});
    // The proxy's animation time counts the updates.
    const float created = entity->getProxyTime();
    frames(1);
    EXPECT_EQ(entity->getProxyTime(), created);
    frames(1);
    EXPECT_GT(entity->getProxyTime(), created);
    // The entity is taken off its parent in the next frame, and the test still has to ask it for
    // that parent afterwards.
    entity->retain();
    entity->remove();
    frames(1);
    EXPECT_EQ(entity->getParent(), nullptr);
    EXPECT_TRUE(screen->findObjectsByName("Bot").empty());
    entity->release();
}

// A program that never connects the 3D scene runtime: the screen opens and runs without its
// camera and sun, a script's entity is refused, and each refusal says why.
TEST_F(UiScreenTest, WithoutThe3DRuntimeConnectedAScreenOpensWithoutCameraSunOrEntities)
{
    auto actor = JXModelAssetUnitActor::create();
    actor->setName("Bot");
    actor->setId(901);
    JXModelController::getInstance()->addModel(actor);
    struct Reconnect {
        // Remembers the installed access before it is cleared below and puts it back when the test
        // is left by any path, so later tests find the 3D runtime connected.
        JXScene3DAccess* access = JXScene3DAccess::getInstalled();
        ~Reconnect() { JXScene3DAccess::install(access); }
    } reconnect;
    JXScene3DAccess::install(nullptr);

    // The fixture's open() is not used here because it adds the UI camera to the scene, and this
    // screen has none.
    auto* screen = new MusicScreen(makeScreenModel());
    screen->autorelease();
    EXPECT_TRUE(screen->init());
    scene->addChild(screen, 0, 0);
    EXPECT_EQ(screen->getUiCamera(), nullptr);
    EXPECT_EQ(screen->getExtraLayer(), nullptr);
    EXPECT_EQ(screen->getUiSun(), nullptr);
    EXPECT_EQ(screen->createAssetEntity("Bot", nullptr), nullptr);
    frames(2);
    // One line each for the camera, the sun and the entity. Counting after two frames shows that
    // running the screen does not ask again.
    EXPECT_EQ(logCount("[JXScene3DAccess] not installed"), 3);
}

}  // namespace
