// What the window reports (frame pixels from the top-left, GLFW buttons, keys and actions), fed to
// the view's input entry point as the window driver does, and the events that come out.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/Director.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/InputRecorder.h"

using namespace fw;

namespace {

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::EXACT_FIT);
        fwtest::runScene(Scene::create());
    }
    void TearDown() override {
        if (!view) return;
        // Leave no touch behind for the next test.
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::UNKNOWN);
    }
    void click(double x, double y) {
        view->handleMouseMove(x, y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }
    GLView* view = nullptr;
};

struct CoordinateCase {
    ResolutionPolicy policy;
    float frameWidth;
    float frameHeight;
    float scale;   // frame pixels per point
    Vec2 corner;   // GL points of frame pixel (0, 0)
    Vec2 point;    // GL points of frame pixel (100, 40)
};

// Design 1136 x 640. Expected points worked out from the policy table of platform/README.md;
// rounding of the window size (FIXED_*) moves them by up to half a point.
const CoordinateCase kCoordinateCases[] = {
    {ResolutionPolicy::NO_BORDER, 1136, 640, 1.0f, {0, 640}, {100, 600}},
    {ResolutionPolicy::NO_BORDER, 1280, 720, 1.12676f, {0, 639.5f}, {88.75f, 604.0f}},
    {ResolutionPolicy::NO_BORDER, 1024, 768, 1.2f, {141.33f, 640}, {224.67f, 606.67f}},
    {ResolutionPolicy::FIXED_HEIGHT, 1136, 640, 1.0f, {0, 640}, {100, 600}},
    {ResolutionPolicy::FIXED_HEIGHT, 1280, 720, 1.125f, {0.11f, 640}, {89.0f, 604.44f}},
    {ResolutionPolicy::FIXED_HEIGHT, 1024, 768, 1.2f, {0.33f, 640}, {83.67f, 606.67f}},
    {ResolutionPolicy::FIXED_WIDTH, 1136, 640, 1.0f, {0, 640}, {100, 600}},
    {ResolutionPolicy::FIXED_WIDTH, 1280, 720, 1.12676f, {0, 639}, {88.75f, 603.5f}},
    {ResolutionPolicy::FIXED_WIDTH, 1024, 768, 0.90141f, {0, 852}, {110.94f, 807.62f}},
};

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(DesktopInputTest, PixelsBecomeGLPointsAndViewPointsUnderEveryPolicy) {
    for (const CoordinateCase& c : kCoordinateCases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.policy)) + " " + std::to_string(int(c.frameWidth)) + "x" +
                     std::to_string(int(c.frameHeight)));
        view->setFrameSize(c.frameWidth, c.frameHeight);
        view->setDesignResolutionSize(1136, 640, c.policy);
        const float winHeight = Director::getInstance()->getWinSize().height;
        fwtest::InputRecorder recorder;
        std::vector<Vec2> began;
        recorder.touch->onTouchBegan = [&](Touch* t, Event*) {
            recorder.lastTouch = t;
            began = {t->getLocation(), t->getLocationInView(), t->getPreviousLocation(), t->getStartLocation()};
            return true;
        };

        view->handleMouseMove(0, 0);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        ASSERT_EQ(began.size(), 4u);
        expectNear(began[0], c.corner);
        expectNear(began[1], Vec2(c.corner.x, 0.0f));  // the top edge is y 0 in view points
        EXPECT_EQ(began[2], began[0]);
        EXPECT_EQ(began[3], began[0]);
        expectNear(recorder.lastMouse.getLocation(), c.corner);

        view->handleMouseMove(100, 40);
        Touch* touch = recorder.lastTouch;
        expectNear(touch->getLocation(), c.point);
        EXPECT_NEAR(touch->getLocationInView().y, winHeight - touch->getLocation().y, 1e-3f);
        expectNear(touch->getDelta(), Vec2(100 / c.scale, -40 / c.scale), 0.01f);
        expectNear(touch->getStartLocation(), c.corner);
        expectNear(recorder.lastMouse.getLocation(), c.point);
        EXPECT_EQ(recorder.lastMouse.getCursorX(), touch->getLocation().x);
        EXPECT_EQ(recorder.lastMouse.getCursorY(), touch->getLocation().y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);

        view->handleMouseScroll(0.5, 2.0);
        EXPECT_EQ(recorder.lastMouse.getScrollX(), 0.5f);
        EXPECT_EQ(recorder.lastMouse.getScrollY(), -2.0f);
    }
    view->setFrameSize(1136, 640);
}

TEST_F(DesktopInputTest, TheLeftButtonIsTouchZeroAndTouchEventsComeFirst) {
    // SHOW_ALL letterboxes 1136 x 640 in a 1024 x 768 frame: the viewport spans rows 96 to 672.
    view->setFrameSize(1024, 768);
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    fwtest::InputRecorder recorder;
    int touchId = -1;
    recorder.touch->onTouchBegan = [&](Touch* t, Event*) {
        touchId = t->getID();
        recorder.lines.push_back("touch began " + fwtest::pointText(t->getLocation()));
        return true;
    };

    view->handleMouseMove(512, 20);  // in the border above the viewport
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"mouse move -1 568.0,723.8", "mouse down 0 568.0,723.8",
                                                         "mouse up 0 568.0,723.8"}));

    view->handleMouseMove(512, 384);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseMove(512, 384);  // no change: no touch move
    view->handleMouseMove(512, 20);   // dragged out of the viewport
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    EXPECT_EQ(touchId, 0);
    EXPECT_EQ(recorder.take(),
              (std::vector<std::string>{"mouse move -1 568.0,320.0", "mouse down 1 568.0,320.0",
                                        "touch began 568.0,320.0", "mouse down 0 568.0,320.0",
                                        "mouse move -1 568.0,320.0", "touch moved 568.0,723.8",
                                        "mouse move -1 568.0,723.8", "touch ended 568.0,723.8",
                                        "mouse up 0 568.0,723.8", "mouse up 1 568.0,723.8"}));
    view->setFrameSize(1136, 640);
}

TEST_F(DesktopInputTest, MinimisingCancelsATouchOnlyForListenersWithACancelCallback) {
    fwtest::InputRecorder withCancel(1, true);
    fwtest::InputRecorder withoutCancel(2, false);
    std::vector<bool> minimized;
    view->setMinimizeCallback([&](bool m) { minimized.push_back(m); });

    view->handleMouseMove(100, 40);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleIconify(true);
    view->handleIconify(false);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);  // the touch is over already
    EXPECT_EQ(withCancel.take(), (std::vector<std::string>{"mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                                           "mouse down 0 100.0,600.0", "touch cancelled 100.0,600.0", "mouse up 0 100.0,600.0"}));
    EXPECT_EQ(withoutCancel.take(), (std::vector<std::string>{"mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                                              "mouse down 0 100.0,600.0", "mouse up 0 100.0,600.0"}));
    EXPECT_EQ(minimized, (std::vector<bool>{true, false}));

    // Closing the window cancels too; the next press starts a fresh touch.
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleClose();
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    click(100, 40);
    EXPECT_EQ(withCancel.take(),
              (std::vector<std::string>{"touch began 100.0,600.0", "mouse down 0 100.0,600.0",
                                        "touch cancelled 100.0,600.0", "mouse up 0 100.0,600.0",
                                        "mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                        "mouse down 0 100.0,600.0", "touch ended 100.0,600.0",
                                        "mouse up 0 100.0,600.0"}));
    view->setMinimizeCallback(nullptr);
}

// The events of one poll of the window form a batch, and a frame runs between two batches: a key or
// button let go in the batch that pressed it comes up at the start of the next, so that a frame
// sees it down (a tap during a long frame still jumps). The touch ends where the button came up.
TEST_F(DesktopInputTest, AKeyOrButtonLetGoInTheBatchThatPressedItComesUpAtTheNextBatch) {
    fwtest::InputRecorder recorder;
    view->beginInputBatch();
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    view->handleKey(GLFW_KEY_B, GLFW_PRESS);
    click(100, 40);
    view->handleMouseMove(200, 40);  // after the release: the touch does not follow
    view->endInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key pressed 124", "key pressed 125",
                                                         "mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                                         "mouse down 0 100.0,600.0", "mouse move -1 200.0,600.0"}));

    // The next batch lets them go first. A key held from an earlier batch comes up at once; one
    // pressed twice within a batch is pressed once and comes up once.
    view->beginInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key released 124", "touch ended 100.0,600.0",
                                                         "mouse up 0 100.0,600.0"}));
    view->handleKey(GLFW_KEY_B, GLFW_RELEASE);
    for (int action : {GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE}) view->handleKey(GLFW_KEY_A, action);
    view->endInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key released 125", "key pressed 124"}));
    view->beginInputBatch();
    view->endInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key released 124"}));

    // A touch the window's minimising cancelled meanwhile only sends its mouse up.
    view->beginInputBatch();
    click(100, 40);
    view->handleIconify(true);
    view->endInputBatch();
    view->beginInputBatch();
    view->endInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                                         "mouse down 0 100.0,600.0", "touch cancelled 100.0,600.0",
                                                         "mouse up 0 100.0,600.0"}));
    view->handleIconify(false);

    // Pressed again within that batch, once the window is back, the button is no new press for the
    // mouse (it never came up for it), but the cancelled touch begins again and ends at its release.
    view->beginInputBatch();
    click(100, 40);
    view->handleIconify(true);
    view->handleIconify(false);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->endInputBatch();
    view->beginInputBatch();
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    view->endInputBatch();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"mouse move -1 100.0,600.0", "touch began 100.0,600.0",
                                                         "mouse down 0 100.0,600.0", "touch cancelled 100.0,600.0",
                                                         "touch began 100.0,600.0", "touch ended 100.0,600.0",
                                                         "mouse up 0 100.0,600.0"}));
}

TEST_F(DesktopInputTest, KeysMapToTheFrameworkCodesAndRepeatIsDropped) {
    struct KeyCase {
        int glfwKey;
        int code;
    };
    // Every key the game field's key translation table names that a keyboard produces, plus the
    // keypad and modifier keys.
    const KeyCase cases[] = {
        {GLFW_KEY_SPACE, 59},         {GLFW_KEY_APOSTROPHE, 67},    {GLFW_KEY_COMMA, 72},
        {GLFW_KEY_MINUS, 73},         {GLFW_KEY_PERIOD, 74},        {GLFW_KEY_SLASH, 75},
        {GLFW_KEY_0, 76},             {GLFW_KEY_5, 81},             {GLFW_KEY_9, 85},
        {GLFW_KEY_KP_0, 76},          {GLFW_KEY_KP_5, 81},          {GLFW_KEY_KP_9, 85},
        {GLFW_KEY_SEMICOLON, 87},     {GLFW_KEY_EQUAL, 89},         {GLFW_KEY_KP_EQUAL, 89},
        {GLFW_KEY_LEFT_BRACKET, 119}, {GLFW_KEY_BACKSLASH, 120},    {GLFW_KEY_RIGHT_BRACKET, 121},
        {GLFW_KEY_GRAVE_ACCENT, 123}, {GLFW_KEY_A, 124},            {GLFW_KEY_M, 136},
        {GLFW_KEY_Z, 149},            {GLFW_KEY_ESCAPE, 6},         {GLFW_KEY_ENTER, 164},
        {GLFW_KEY_TAB, 8},            {GLFW_KEY_BACKSPACE, 7},      {GLFW_KEY_INSERT, 20},
        {GLFW_KEY_DELETE, 23},        {GLFW_KEY_LEFT, 26},          {GLFW_KEY_RIGHT, 27},
        {GLFW_KEY_UP, 28},            {GLFW_KEY_DOWN, 29},          {GLFW_KEY_PAGE_UP, 22},
        {GLFW_KEY_PAGE_DOWN, 25},     {GLFW_KEY_HOME, 21},          {GLFW_KEY_END, 24},
        {GLFW_KEY_CAPS_LOCK, 11},     {GLFW_KEY_SCROLL_LOCK, 2},    {GLFW_KEY_NUM_LOCK, 30},
        {GLFW_KEY_PRINT_SCREEN, 3},   {GLFW_KEY_PAUSE, 1},          {GLFW_KEY_F1, 47},
        {GLFW_KEY_F6, 52},            {GLFW_KEY_F12, 58},           {GLFW_KEY_MENU, 18},
        {GLFW_KEY_KP_DECIMAL, 74},    {GLFW_KEY_KP_DIVIDE, 34},     {GLFW_KEY_KP_MULTIPLY, 33},
        {GLFW_KEY_KP_SUBTRACT, 32},   {GLFW_KEY_KP_ADD, 31},        {GLFW_KEY_KP_ENTER, 35},
        {GLFW_KEY_LEFT_SHIFT, 12},    {GLFW_KEY_RIGHT_SHIFT, 13},   {GLFW_KEY_LEFT_CONTROL, 14},
        {GLFW_KEY_RIGHT_CONTROL, 15}, {GLFW_KEY_LEFT_ALT, 16},      {GLFW_KEY_RIGHT_ALT, 17},
        {GLFW_KEY_LEFT_SUPER, 19},
    };
    fwtest::InputRecorder recorder;
    for (const KeyCase& c : cases) {
        view->handleKey(c.glfwKey, GLFW_PRESS);
        view->handleKey(c.glfwKey, GLFW_REPEAT);
        view->handleKey(c.glfwKey, GLFW_RELEASE);
        EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key pressed " + std::to_string(c.code),
                                                             "key released " + std::to_string(c.code)}))
            << "GLFW key " << c.glfwKey;
    }
    // Letters stay lower-case codes and digits stay digits under Shift and Caps Lock (GLFW reports
    // the key, not the text): no shifted code (plus, colon, underscore, braces) is ever delivered.
    view->handleKey(GLFW_KEY_CAPS_LOCK, GLFW_PRESS);
    view->handleKey(GLFW_KEY_LEFT_SHIFT, GLFW_PRESS);
    view->handleKey(GLFW_KEY_Q, GLFW_PRESS);
    view->handleKey(GLFW_KEY_1, GLFW_PRESS);
    view->handleKey(GLFW_KEY_1, GLFW_RELEASE);
    view->handleKey(GLFW_KEY_MINUS, GLFW_PRESS);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"key pressed 11", "key pressed 12", "key pressed 140",
                                                         "key pressed 77", "key released 77", "key pressed 73"}));
    // Keys outside the table, and GLFW's unknown key, are not delivered.
    for (int key : {GLFW_KEY_UNKNOWN, GLFW_KEY_F13, GLFW_KEY_WORLD_1, 100000}) {
        view->handleKey(key, GLFW_PRESS);
        view->handleKey(key, GLFW_RELEASE);
    }
    view->handleKey(GLFW_KEY_A, 7);  // not an action
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(DesktopInputTest, BadInputIsDroppedOrClampedWithoutCrashing) {
    fwtest::InputRecorder recorder;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    view->handleMouseMove(0, 0);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);  // a release without a press
    view->handleMouseMove(nan, 10);
    view->handleMouseMove(10, inf);
    view->handleMouseScroll(nan, 1);
    view->handleMouseScroll(0, -inf);
    view->handleMouseButton(-1, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LAST + 1, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, 5);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"mouse move -1 0.0,640.0", "mouse up 0 0.0,640.0"}));

    // A drag far outside the window: positions are clamped, so everything stays finite.
    view->handleMouseMove(100, 40);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseMove(1e300, -1e300);
    const Vec2 far = recorder.lastTouch->getLocation();
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
    EXPECT_EQ(far, Vec2(1.0e6f, 640.0f + 1.0e6f));
    view->handleMouseScroll(1e300, 1e300);
    EXPECT_EQ(recorder.lastMouse.getScrollY(), -1.0e6f);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_EQ(recorder.lines.back(), "mouse up 0 1000000.0,1000640.0");
}

}  // namespace
