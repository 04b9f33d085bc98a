// The input controller as the screens use it: keys pressing the buttons registered under them on
// the current UI screen, the back keys, a game controller's pad navigating the running screen (and
// no desktop key doing so), and action callbacks.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

#include "JXComponent.h"
#include "JXPInputController.h"
#include "input/EventKeyboard.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeButton;
using uitest::makeScreenModel;
using uitest::TestScreen;

constexpr int kQtKeyA = 0x41;
constexpr int kPressHighlighted = 0;  // recorded for pressHighlightedButton

// A running screen that records the keyboard navigation asked of it: the directions of
// moveHighlight, and kPressHighlighted for pressHighlightedButton.
class HighlightScreen : public TestScreen {
public:
    static HighlightScreen* create()
    {
        auto* screen = new HighlightScreen();
        screen->setModel(makeScreenModel());
        screen->autorelease();
        return screen;
    }
    void moveHighlight(int direction) override { moves.push_back(direction); }
    void pressHighlightedButton() override { moves.push_back(kPressHighlighted); }

    std::vector<int> moves;
};

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class InputControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = fw::Scene::create();
        fwtest::runScene(scene);
        controller = JXPInputController::getInstance();
        controller->setEnabled(true);
    }
    void TearDown() override { JXPInputController::destroyInstance(); }

    // A screen with one button under the A key whose presses are counted.
    TestScreen* screenWithKeyButton(JXPObjectButton** button)
    {
        auto model = makeScreenModel();
        auto buttonModel = makeButton(1, 0, "", kQtKeyA);
        model->addChild(buttonModel, true);
        TestScreen* screen = TestScreen::create(model);
        screen->createObjects("", true);
        screen->init();
        scene->addChild(screen);
        *button = dynamic_cast<JXPObjectButton*>(screen->getObject(buttonModel));
        return screen;
    }
    void key(int glfwKey)
    {
        view->handleKey(glfwKey, GLFW_PRESS);
        pressedAfterDown = button && button->isSelected();
        view->handleKey(glfwKey, GLFW_RELEASE);
    }

    fw::GLView* view = nullptr;
    fw::Scene* scene = nullptr;
    JXPInputController* controller = nullptr;
    uitest::RecordingStack stack;
    JXPObjectButton* button = nullptr;
    bool pressedAfterDown = false;
};

TEST_F(InputControllerTest, AKeyPressesItsButtonOnlyOnTheCurrentScreenWhileEnabled)
{
    TestScreen* screen = screenWithKeyButton(&button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(JXPInputController::countKeyButtons(kQtKeyA), 1u);

    stack.current = nullptr;  // not the current UI screen
    key(GLFW_KEY_A);
    EXPECT_FALSE(pressedAfterDown);
    EXPECT_TRUE(screen->actions.empty());

    stack.current = screen;
    controller->setEnabled(false);
    key(GLFW_KEY_A);
    EXPECT_TRUE(screen->actions.empty());

    controller->setEnabled(true);
    key(GLFW_KEY_B);
    EXPECT_TRUE(screen->actions.empty());
    key(GLFW_KEY_A);
    EXPECT_TRUE(pressedAfterDown);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(screen->actions.size(), 1u);

    JXPInputController::unregisterKeyButton(kQtKeyA, button);
    key(GLFW_KEY_A);
    EXPECT_EQ(screen->actions.size(), 1u);
}

TEST_F(InputControllerTest, AButtonLeavesTheKeyListWithItsLife)
{
    screenWithKeyButton(&button);
    EXPECT_EQ(JXPInputController::countKeyButtons(kQtKeyA), 1u);
    scene->removeAllChildren();
    button = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(JXPInputController::countKeyButtons(kQtKeyA), 0u);
}

// A game controller's pad and its centre, in the framework's codes of those keys, navigate the
// running screen on release; the Android numbers of the same keys are other keys here (Home is
// 21, Delete 23, capital D 96) and do nothing.
TEST_F(InputControllerTest, PadKeysOnKeyUpNavigateTheRunningScreen)
{
    using Key = fw::EventKeyboard::KeyCode;
    HighlightScreen* screen = HighlightScreen::create();
    scene->addChild(screen, 0, 0);
    struct Case {
        int code;
        int move;  // -1: nothing
    };
    const Case cases[] = {
        {static_cast<int>(Key::KEY_DPAD_UP), 12},    {static_cast<int>(Key::KEY_DPAD_DOWN), 13},
        {static_cast<int>(Key::KEY_DPAD_LEFT), 14},  {static_cast<int>(Key::KEY_DPAD_RIGHT), 15},
        {static_cast<int>(Key::KEY_DPAD_CENTER), kPressHighlighted},
        {19, -1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {96, -1}, {99, -1}, {100, -1}, {24, -1}, {98, -1},
    };
    for (const Case& c : cases) {
        screen->moves.clear();
        controller->keyDown(c.code);
        EXPECT_TRUE(screen->moves.empty()) << "only a release navigates: " << c.code;
        controller->keyUp(c.code);
        EXPECT_EQ(screen->moves, c.move == -1 ? std::vector<int>{} : std::vector<int>{c.move}) << c.code;
    }
    screen->moves.clear();
    controller->setEnabled(false);
    controller->keyUp(static_cast<int>(Key::KEY_DPAD_LEFT));
    controller->keyPressed(11);
    EXPECT_TRUE(screen->moves.empty());
}

// Home then Delete used to move the highlight and press the highlighted button: no key of a
// desktop keyboard moves the highlight or presses the highlighted button.
TEST_F(InputControllerTest, NoDesktopKeyNavigatesTheRunningScreen)
{
    HighlightScreen* screen = HighlightScreen::create();
    scene->addChild(screen, 0, 0);
    for (int glfwKey = GLFW_KEY_SPACE; glfwKey <= GLFW_KEY_LAST; ++glfwKey) {
        view->handleKey(glfwKey, GLFW_PRESS);
        view->handleKey(glfwKey, GLFW_RELEASE);
        ASSERT_TRUE(screen->moves.empty()) << "GLFW key " << glfwKey;
    }
    EXPECT_TRUE(screen->actions.empty());
}

// Backspace pressed and the back key (Escape on the desktop) released only log; the Android
// numbers of the back keys (4 and 97, SysReq and capital E here) are other keys.
TEST_F(InputControllerTest, TheBackKeysOnlyLog)
{
    HighlightScreen* screen = HighlightScreen::create();
    scene->addChild(screen, 0, 0);
    testing::internal::CaptureStderr();
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_PRESS);
    view->handleKey(GLFW_KEY_BACKSPACE, GLFW_RELEASE);
    view->handleKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    view->handleKey(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    controller->keyUp(4);
    controller->keyUp(97);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, "key Back CLICKED"), 2u) << log;
    EXPECT_TRUE(screen->moves.empty());
    EXPECT_TRUE(screen->actions.empty());
}

TEST_F(InputControllerTest, KeyTableMapsFrameworkKeysToQtKeys)
{
    struct Case {
        int framework;
        int qt;
    };
    const Case cases[] = {{124, 0x41}, {149, 0x5A}, {76, 0x30}, {59, 0x20}, {164, 0x01000005}, {47, 0x01000030},
                          {58, 0x0100003B}, {18, 0x01000055}, {12, -1}, {35, -1}};
    for (const Case& c : cases) EXPECT_EQ(JXPInputController::toQtKey(c.framework), c.qt) << c.framework;
}

TEST_F(InputControllerTest, ActionCallbacksRunOnNotifyAndFollowTheirFilterOnPresses)
{
    JXComponent component;
    int unfiltered = 0;
    int filtered = 0;
    controller->addActionCallback(11, &component, [&unfiltered](fw::Node*) { ++unfiltered; }, 0);
    controller->addActionCallback(11, &component, [&filtered](fw::Node*) { ++filtered; }, 7);
    controller->addActionCallback(11, nullptr, [&filtered](fw::Node*) { filtered += 100; }, 0);

    controller->notifyAction(nullptr, 11, 0);
    EXPECT_EQ(unfiltered, 1);
    EXPECT_EQ(filtered, 1);
    controller->notifyAction(nullptr, 11, 3);
    EXPECT_EQ(unfiltered, 2);
    EXPECT_EQ(filtered, 1);

    JXPObjectButton* other = JXPObjectButton::createFromModel(makeButton(8, 0), nullptr);
    JXPObjectButton* seven = JXPObjectButton::createFromModel(makeButton(7, 0), nullptr);
    controller->pressAction(11, other);
    EXPECT_EQ(unfiltered, 3);
    EXPECT_EQ(filtered, 1);
    controller->pressAction(11, seven);
    controller->releaseAction(11, nullptr);
    EXPECT_EQ(unfiltered, 5);
    EXPECT_EQ(filtered, 3);

    controller->setEnabled(false);
    controller->pressAction(11, nullptr);
    controller->notifyAction(nullptr, 11, 0);  // notifications ignore the switch
    EXPECT_EQ(unfiltered, 6);
    EXPECT_EQ(filtered, 4);

    // The first entry of the component goes.
    controller->removeActionCallbacks(&component);
    controller->notifyAction(nullptr, 11, 0);
    EXPECT_EQ(unfiltered, 6);
    EXPECT_EQ(filtered, 5);
}

}  // namespace
