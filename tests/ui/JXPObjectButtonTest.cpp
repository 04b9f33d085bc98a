// The button widget: the factory's kinds and handlers, its looks as pixels, sounds, the script
// handler, the interval hide, touch emulation, autohide and a disabled button.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAnimationCurve.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectButtonRevokeConsent.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectButtonUrl.h"
#include "JXModelObjectLockButton.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "menu/Menu.h"
#include "renderer/TextureCache.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "services/fixtures/SoundTestSupport.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeButton;
using uitest::makeScreenModel;
using uitest::widget;

// Drives button widgets through their public calls and through real mouse events, and reads the
// results from rendered pixels, recorded handlers and live sounds. Most tests make a model, set
// its attributes, open it on a KindScreen and step time with frames(). A change of look or
// visibility is checked only after a frame has run. Two tests work straight on buttons from the
// factory, without opening a screen. The timed tests use steps that add up exactly, so they can
// name the frame in which something happens.
const fw::Color4B kButtonRed(255, 0, 0, 255);
const fw::Color4B kButtonGreen(0, 255, 0, 255);
const fw::Color4B kButtonBlack(0, 0, 0, 255);

// A screen that also records the power-up and purchase handlers.
class KindScreen : public uitest::TestScreen {
public:
    // Does not run init, unlike the usual create functions: callers build the objects first. The
    // screen is autoreleased, so it lasts beyond the current frame only when something retains it,
    // as the scene does in open().
    static KindScreen* create(const std::shared_ptr<JXBaseModelScreen>& model)
    {
        auto* screen = new KindScreen();
        screen->setModel(model);
        screen->autorelease();
        return screen;
    }
    // Both overrides record and do nothing else, so activating such a button uses no power-up and
    // buys nothing.
    void onPowerupButton(fw::Ref*) override { handlers.push_back("powerup"); }
    void onPurchaseButton(fw::Ref*) override { handlers.push_back("purchase"); }

    std::vector<std::string> handlers;
};

class RecordingScriptHandler : public JXButtonScriptHandler {
public:
    // Counts into a variable of the test, because the button takes ownership of the handler and
    // the test keeps no access to it.
    explicit RecordingScriptHandler(int& calls) : m_calls(calls) {}
    void call() override { ++m_calls; }

private:
    int& m_calls;
};

// A curve of a float attribute under one animation state: value offsets at times, linear.
void setCurve(JXModel& model, const std::string& name, int state, const std::vector<std::pair<float, float>>& points)
{
    auto curve = std::make_unique<JXAnimationCurve>();
    for (const auto& [time, value] : points) {
        // The pairs are written as time and value, while addPoint takes the value first: {2.0f,
        // 1.0f} means an offset of 1 at 2 seconds.
        curve->addPoint(value, time, false);
    }
    curve->setMode(JXAnimationCurve::Linear);
    // The attribute takes over the raw pointer; nothing here deletes the curve.
    model.getAttribute<JXAttributeFloat>(name)->setAnimations({curve.release()}, state);
}

class ButtonTest : public uitest::OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        if (!view) return;
        // The tests change the mute choices through this member, so TearDown takes the pointer out
        // again before the fixture goes.
        JXSoundMuteSettings::install(&mutes);
    }
    void TearDown() override
    {
        JXSoundMuteSettings::install(nullptr);
        OffscreenSceneTest::TearDown();
    }

    // A one-frame sprite container of a 40 x 40 picture in one colour; without the frame in the
    // cache when missing is set (the picture could not be found).
    std::shared_ptr<JXModelSpriteContainer> picture(const fw::Color4B& colour, bool missing = false)
    {
        // A fresh id for each call keeps pictures of different colours apart in one test.
        return uitest::makePicture(dir, nextId++, colour, missing);
    }
    // A button model at design (x, y).
    std::shared_ptr<JXModelObjectButton> placed(std::shared_ptr<JXModelObjectButton> model, float x, float y)
    {
        // Turned off so that the button stands where the test puts it and pixel() can read the
        // same coordinates.
        uitest::setBool(*model, "Stick To Edge", false);
        model->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(x, y), true);
        return model;
    }
    KindScreen* open(const std::shared_ptr<JXModelScreen>& model)
    {
        // The screen enters the scene only after its objects are built and init has run, so the
        // first frame already finds finished buttons.
        KindScreen* screen = KindScreen::create(model);
        screen->createObjects("", true);
        screen->init();
        // The base screen leaves scheduling to its kinds; the UI screen schedules its update.
        screen->scheduleUpdate();
        scene->addChild(screen, 0, 0);
        return screen;
    }
    // Design points are frame pixels here; the window's y runs down.
    void press(float x, float y)
    {
        // A mouse button event carries no position, so the move has to come first. With a height
        // of 640, a press at y 240 goes to window y 400.
        view->handleMouseMove(x, 640.0 - y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }
    void release() { view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE); }
    fw::Color4B pixel(float x, float y) { return fwtest::pixelAt(view, static_cast<int>(x), static_cast<int>(y)); }

    uitest::RecordingFactory factory;
    soundtest::MuteChoices mutes;
    fwtest::TempDir dir;
    int nextId = 500;
};

TEST_F(ButtonTest, TheFactoryMakesAButtonOfEveryKindAndInstallsThePowerupAndPurchaseHandlers)
{
    struct Case {
        std::string kind;
        std::shared_ptr<JXModelObjectButton> model;
        std::vector<std::string> handlers;
    };
    // An empty list means that activating the button reaches neither of the two recorded handlers.
    const Case cases[] = {
        {"plain", JXModelObjectButton::create(), {}},
        {"control", JXModelObjectButtonControl::create(), {}},
        {"sound control", JXModelObjectButtonSoundControl::create(), {}},
        {"power-up", JXModelObjectButtonPowerup::create(), {"powerup"}},
        {"purchase", JXModelObjectButtonPurchase::create(), {"purchase"}},
        {"character unlock", JXModelObjectButtonCharacterUnlock::create(), {}},
        {"lock", JXModelObjectLockButton::create(), {}},
        {"revoke consent", JXModelObjectButtonRevokeConsent::create(), {}},
        {"url", JXModelObjectButtonUrl::create(), {}},
        {"facebook", JXModelObjectButtonFacebook::create(), {}},
        {"switch", JXModelObjectButtonSwitch::create(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new screen for each kind, so the list of handlers starts empty.
        KindScreen* screen = KindScreen::create(makeScreenModel());
        // Before the screen's init: only the factory has set a callback.
        JXPObjectButton* button = JXPObjectButton::createFromModel(c.model, screen);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getModel(), c.model);
        button->activate();
        EXPECT_EQ(screen->handlers, c.handlers);
    }
}

TEST_F(ButtonTest, AButtonNotShownThisTimeIsLeftOutAndTheRestIsBuilt)
{
    auto model = makeScreenModel();
    auto skipped = makeButton(1, 0);
    skipped->getAttribute<JXAttributeFloat>("Interval")->setValue(1.0f, true);
    skipped->resetInterval();
    skipped->countInterval();  // a first build showed it; the next one does not
    auto shown = makeButton(2, 0);
    model->addChild(skipped, true);
    model->addChild(shown, true);
    KindScreen* screen = open(model);
    // The lookup gives null for the skipped model, while the button after it is still built: one
    // left out does not end the loop over the children.
    EXPECT_EQ(screen->getObject(skipped), nullptr);
    EXPECT_NE(widget(*screen, shown), nullptr);
}

TEST_F(ButtonTest, LooksShowTheImageThePressedLookAndTheDisabledTint)
{
    auto model = makeScreenModel();
    auto tinted = placed(makeButton(1, 0), 200, 200);
    tinted->setImage(picture(kButtonRed));
    auto ownSelected = placed(makeButton(2, 0), 400, 200);
    ownSelected->setImage(picture(kButtonRed));
    // With a pressed image of its own the button swaps pictures; the other one has none and must
    // show its normal picture darkened.
    ownSelected->getAttribute<JXAttributeSprite>("Image Selected")->setValue(picture(kButtonGreen), true);
    model->addChild(tinted, true);
    model->addChild(ownSelected, true);
    KindScreen* screen = open(model);
    frames(2);
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), kButtonRed, 4));
    EXPECT_TRUE(fwtest::colorNear(pixel(400, 200), kButtonRed, 4));

    widget(*screen, tinted)->selected();
    widget(*screen, ownSelected)->selected();
    frames(1);
    // The darkened press halves the red, 255 to about 128; the tolerance of 4 absorbs rounding.
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), fw::Color4B(128, 0, 0, 255), 4));
    EXPECT_TRUE(fwtest::colorNear(pixel(400, 200), kButtonGreen, 4));

    // Let go first, so that the next frame shows the disabled look alone.
    widget(*screen, tinted)->unselected();
    widget(*screen, tinted)->setEnabled(false);
    frames(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), fw::Color4B(60, 0, 0, 255), 4));
}

TEST_F(ButtonTest, WithoutAUsableImageTheButtonIsAnInvisibleAreaThatTakesTaps)
{
    // No image; an image whose picture is missing; a missing pressed image beside a good one.
    auto model = makeScreenModel();
    auto bare = placed(makeButton(1, 0), 200, 200);
    auto missing = placed(makeButton(2, 0), 400, 200);
    missing->setImage(picture(kButtonRed, true));
    auto missingSelected = placed(makeButton(3, 0), 600, 200);
    missingSelected->setImage(picture(kButtonRed));
    // Only the pressed picture is missing here, so this button keeps its normal image and loses
    // just the pressed one.
    missingSelected->getAttribute<JXAttributeSprite>("Image Selected")->setValue(picture(kButtonGreen, true), true);
    for (const auto& button : {bare, missing, missingSelected}) model->addChild(button, true);
    KindScreen* screen = open(model);
    frames(2);

    for (const auto& button : {bare, missing}) {
        JXPObjectButton* item = widget(*screen, button);
        ASSERT_NE(item, nullptr);
        // Without a picture the button falls back to an area of 100 x 100, and there are no
        // pressed or disabled images to switch to.
        EXPECT_EQ(item->getContentSize(), fw::Size(100, 100));
        EXPECT_EQ(item->getSelectedImage(), nullptr);
        EXPECT_EQ(item->getDisabledImage(), nullptr);
    }
    // Black is the empty background: nothing is drawn at the centre of either area.
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), kButtonBlack, 4));
    EXPECT_TRUE(fwtest::colorNear(pixel(400, 200), kButtonBlack, 4));
    EXPECT_EQ(widget(*screen, missingSelected)->getSelectedImage(), nullptr);
    EXPECT_NE(widget(*screen, missingSelected)->getDisabledImage(), nullptr);

    // The area around (200, 200) reaches from 150 to 250, so 240 hits it. A 40 x 40 picture would
    // end at 220, so the tap proves that the larger area is in use.
    press(240, 240);  // inside the area, away from its centre
    release();
    frames(1);
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions.front(), bare);
}

TEST_F(ButtonTest, SoundsPlayOnPressAndActivationAsSelfDeletingEffects)
{
    std::filesystem::create_directories(dir.file("data/sounds"));
    fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    auto click = JXModelSound::create();
    click->setId(71);
    auto releaseSound = JXModelSound::create();
    releaseSound->setId(72);
    // The tones last two seconds, so the click is still live when the release sound starts and
    // both show up in one list.
    audiotest::writeToneWav(dir.file(click->getPath()), 2.0, 440.0);
    audiotest::writeToneWav(dir.file(releaseSound->getPath()), 2.0, 660.0);

    auto withSounds = makeButton(1, 0);
    withSounds->getAttribute<JXAttributeSound>("Click Sound")->setValue(click, true);
    withSounds->getAttribute<JXAttributeSound>("Release Sound")->setValue(releaseSound, true);
    auto silent = makeButton(2, 0);
    // No screen is given: the sounds come from the button itself and need neither a scene nor a
    // handler.
    JXPObjectButton* sounding = JXPObjectButton::createFromModel(withSounds, nullptr);
    JXPObjectButton* quiet = JXPObjectButton::createFromModel(silent, nullptr);

    // Collects the model ids in the order of the live list and checks on the way that each sound
    // is an effect that deletes itself.
    auto liveModels = [] {
        std::vector<int> ids;
        for (const JXSound* sound : JXSound::getLiveSounds()) {
            EXPECT_EQ(sound->getKind(), 0);
            EXPECT_TRUE(sound->isDeleteWhenFinished());
            ids.push_back(sound->getModel()->getId());
        }
        return ids;
    };
    quiet->selected();
    quiet->unselected();
    quiet->activate();
    EXPECT_TRUE(liveModels().empty());

    sounding->selected();
    EXPECT_EQ(liveModels(), std::vector<int>{71});
    // Letting go adds no sound; the release sound belongs to activate(), so 72 appears only after
    // the next call.
    sounding->unselected();
    sounding->activate();
    EXPECT_EQ(liveModels(), (std::vector<int>{71, 72}));

    // A muted effect never starts and leaves nothing behind.
    mutes.effects = true;
    sounding->selected();
    // An unmuted press would have made a third entry.
    EXPECT_EQ(liveModels().size(), 2u);

    JXSound::stopAll(JXSound::kAllKinds, true);
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
    fw::AudioEngine::end();
    // Drops the file utilities together with the search path into the temporary folder, which is
    // deleted with the fixture.
    fw::FileUtils::destroyInstance();
}

TEST_F(ButtonTest, ADisabledButtonIgnoresPressesYetADirectActivateStillHidesAndCallsItsScript)
{
    auto model = makeScreenModel();
    auto buttonModel = makeButton(1, 0);
    buttonModel->getAttribute<JXAttributeFloat>("Interval")->setValue(3.0f, true);
    buttonModel->resetInterval();
    // The emulated finger is down from the start and up at 0.3 seconds, so the frames below cover
    // a whole touch.
    setCurve(*buttonModel, "Touch Emulation", 1, {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.3f, 0.0f}});
    model->addChild(buttonModel, true);
    KindScreen* screen = open(model);
    JXPObjectButton* button = widget(*screen, buttonModel);
    ASSERT_NE(button, nullptr);
    int presses = 0;
    int releases = 0;
    int scripts = 0;
    // Handlers are called as methods of a Ref. A local struct cannot use the test's local
    // variables directly, so it gets pointers to the counters.
    struct Counter : fw::Ref {
        int* presses;
        int* releases;
        void press(fw::Ref*) { ++*presses; }
        void release(fw::Ref*) { ++*releases; }
    } counter;
    counter.presses = &presses;
    counter.releases = &releases;
    button->setPressHandlers(&counter, menu_selector(Counter::press), menu_selector(Counter::release));
    button->setScriptCallback(std::make_unique<RecordingScriptHandler>(scripts));
    // Disabled only after the handlers are in place, so the zero counts come from the disabled
    // state and not from missing handlers.
    button->setEnabled(false);

    button->selected();
    button->unselected();
    button->keyPress();
    button->keyRelease();
    frames(30);  // the emulated touch goes down and up
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(screen->actions.empty());
    // Ignored presses must not use up the interval either.
    EXPECT_TRUE(button->isVisible());

    // Calling activate() directly skips the screen's action because the button is disabled, but
    // the interval and the script come through. The hide is seen after the next frame.
    button->activate();
    EXPECT_TRUE(screen->actions.empty());
    EXPECT_EQ(scripts, 1);
    frames(1);
    EXPECT_FALSE(button->isVisible());
    // The model records the hide as well, so it does not rest on the widget's own visibility.
    EXPECT_FALSE(buttonModel->isShownThisTime());
}

TEST_F(ButtonTest, OneTapHidesAnIntervalButtonAndHiddenWinsOverSetVisible)
{
    auto model = makeScreenModel();
    auto interval = placed(makeButton(1, 0), 200, 200);
    interval->getAttribute<JXAttributeFloat>("Interval")->setValue(2.0f, true);
    interval->resetInterval();
    auto hidden = makeButton(2, 0);
    model->addChild(interval, true);
    model->addChild(hidden, true);
    KindScreen* screen = open(model);
    frames(1);
    ASSERT_TRUE(widget(*screen, interval)->isVisible());

    // A real mouse tap, so the hide is tested along the whole way from the window to the button.
    press(200, 200);
    release();
    frames(30);
    EXPECT_FALSE(widget(*screen, interval)->isVisible());
    // Resetting the objects must not bring the tapped button back, although it does begin their
    // state anew.
    screen->resetObjects();
    frames(2);
    EXPECT_FALSE(widget(*screen, interval)->isVisible()) << "for the rest of this screen's life";

    // The screen builds no object of a model hidden from the start; this one hides later.
    ASSERT_NE(widget(*screen, hidden), nullptr);
    uitest::setBool(*hidden, "Hidden", true);
    // The call asks for a visible button, but the next update applies the model's hidden attribute
    // again.
    widget(*screen, hidden)->setVisible(true);
    frames(1);
    EXPECT_FALSE(widget(*screen, hidden)->isVisible());
}

TEST_F(ButtonTest, TouchEmulationPressesAtTwoSecondsAndActivatesAtThree)
{
    auto model = makeScreenModel();
    auto buttonModel = makeButton(1, 0);
    // The curve is 0 up to 1.9 seconds, 1 from 2.0 to 2.9 and 0 again at 3.0. The rise presses the
    // button and the fall activates it.
    setCurve(*buttonModel, "Touch Emulation", 1, {{1.9f, 0.0f}, {2.0f, 1.0f}, {2.9f, 1.0f}, {3.0f, 0.0f}});
    model->addChild(buttonModel, true);
    KindScreen* screen = open(model);
    JXPObjectButton* button = widget(*screen, buttonModel);
    ASSERT_NE(button, nullptr);
    // Makes the curve's time start here, so the frame numbers below can be turned into seconds.
    button->resetTimer();

    // Frames of 1/8 s add up exactly.
    const float dt = 0.125f;
    int pressedAt = -1;
    int activatedAt = -1;
    // Runs on to 4 seconds, past the release, to show that one curve gives a single activation.
    for (int frame = 1; frame <= 32; ++frame) {
        frames(1, dt);
        if (pressedAt < 0 && button->isSelected()) pressedAt = frame;
        if (activatedAt < 0 && !screen->actions.empty()) activatedAt = frame;
    }
    // Frame 16 is 16 x 0.125 = 2.0 seconds. Frame 15, at 1.875, is still before the rise begins.
    EXPECT_EQ(pressedAt, 16);
    // Frame 24 is 3.0 seconds, where the curve is back at 0; at frame 23, 2.875 seconds, it still
    // holds 1.
    EXPECT_EQ(activatedAt, 24);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(screen->actions.size(), 1u);
}

TEST_F(ButtonTest, AutohideFadesTheButtonOutAndThenDisablesIt)
{
    auto model = makeScreenModel();
    auto buttonModel = placed(makeButton(1, 0), 200, 200);
    buttonModel->setImage(picture(kButtonRed));
    buttonModel->getAttribute<JXAttributeFloat>("Autohide")->setValue(4.0f, true);
    // The model's own opacity would bring the button back after the fade began.
    setCurve(*buttonModel, "Opacity", 1, {{0.0f, 0.0f}, {10.0f, 0.0f}});
    model->addChild(buttonModel, true);
    KindScreen* screen = open(model);
    JXPObjectButton* button = widget(*screen, buttonModel);
    ASSERT_NE(button, nullptr);
    button->resetTimer();

    const float dt = 0.25f;
    frames(15, dt);  // 3.75 s
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), kButtonRed, 4));
    frames(1, dt);  // 4 s: the fade starts
    frames(4, dt);  // 5 s: halfway
    const fw::Color4B half = pixel(200, 200);
    // Half of 255 is about 128; the wide bounds only ask for a fade under way, neither finished
    // nor just begun.
    EXPECT_GT(half.r, 60);
    EXPECT_LT(half.r, 200);
    // The button still takes taps during the fade and is disabled only once that is over.
    EXPECT_TRUE(button->isEnabled());
    // Six more steps reach 6.5 seconds, beyond a fade of two seconds that began at 4.
    frames(6, dt);  // past 6 s
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), kButtonBlack, 4));
    EXPECT_FALSE(button->isEnabled());
    // Two more seconds under the running opacity animation: the button must stay faded out.
    frames(8, dt);
    EXPECT_TRUE(fwtest::colorNear(pixel(200, 200), kButtonBlack, 4));
}

}  // namespace
