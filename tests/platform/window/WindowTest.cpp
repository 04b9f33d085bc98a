/*
 * Opens real windows through GLViewImpl and checks what they report, how they change mode, how
 * they close, and how icons and input pass through them. The fixture makes a fresh 1136 x 640
 * window for each test and ends it afterwards. Mode changes are requested on the view, given time
 * by settle(), then read back. Tests that need design coordinates lend the view to the shared
 * Director and must take it back before the fixture ends it.
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLViewImpl.h"
#include "gl/IconLoader.h"
#include "os/WindowsStandIns.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/InputRecorder.h"

using namespace fw;

namespace {

// These tests open real windows: they need an X display (scripts/test runs them under xvfb-run).
class WindowTest : public ::testing::Test {
protected:
    // A skip or a failed creation leaves the view null, and TearDown still runs then, hence its
    // check.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        view = GLViewImpl::createWithRect("Window Test Title", Rect(0, 0, 1136, 640), 1.0f, false);
        ASSERT_NE(view, nullptr);
        view->retain();
    }
    // The reference taken in SetUp keeps the view alive through end(); only then is it given back.
    void TearDown() override {
        if (view) {
            view->end();
            view->release();
        }
        AutoreleasePool::getInstance().clear();
    }
    // The X server answers size and mode requests asynchronously, so a check straight after a
    // request could still see the old state.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            view->pollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    GLViewImpl* view = nullptr;
};

TEST_F(WindowTest, OpensAtTheRequestedSizeWithTheTitleAndAFixedSize) {
    EXPECT_EQ(view->getWindowSize(), Size(1136, 640));
    EXPECT_EQ(view->getFrameSize(), Size(1136, 640));
    EXPECT_EQ(view->getTitle(), "Window Test Title");
    EXPECT_FALSE(view->isResizable());
    EXPECT_TRUE(view->isOpenGLReady());
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
}

TEST_F(WindowTest, WindowedFullscreenAndBack) {
    view->setWindowed(800, 450);
    settle();
    EXPECT_EQ(view->getWindowSize(), Size(800, 450));
    EXPECT_EQ(view->getFrameSize(), Size(800, 450));
    EXPECT_FALSE(view->isFullscreen());

    // Read before the switch, so the expected size does not depend on the mode change under test.
    const Size monitor = view->getMonitorSize();
    view->setFullscreen();
    settle();
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize(), monitor);
    EXPECT_EQ(win::monitorRectForView(view), Rect(0, 0, monitor.width, monitor.height));

    // A size other than the earlier 800 x 450, so merely restoring the former window would fail.
    view->setWindowed(640, 360);
    settle();
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(view->getWindowSize(), Size(640, 360));
    EXPECT_EQ(view->getFrameSize(), Size(640, 360));
}

TEST_F(WindowTest, DesignResolutionFollowsTheWindowFrame) {
    Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_WIDTH);
    view->setWindowed(1024, 768);
    settle();
    // The width stays 1136 and the height follows the new frame: 768 * 1136 / 1024 = 852. The
    // resolution is not set again after the resize.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1136, 852));
    Director::getInstance()->setOpenGLView(nullptr);
}

TEST_F(WindowTest, CloseRequestEndsTheLoop) {
    EXPECT_FALSE(view->windowShouldClose());
    win::requestClose(view);
    EXPECT_TRUE(view->windowShouldClose());
    // The call names no view, so the request is cleared here rather than left to later tests in
    // this process.
    win::clearCloseRequest();
}

TEST_F(WindowTest, IconFromIcoFile) {
    fwtest::TempDir dir;
    // A 2 x 2 32-bit .ico: header, one entry, bitmap header, pixels bottom row first, AND mask.
    std::vector<unsigned char> ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
    // Bitmap header, 2 x 2 pixels of 4 bytes, and two mask rows of one bit per pixel, each padded
    // to 4 bytes: 64 in all.
    const uint32_t bitmapSize = 40 + 16 + 8;
    // The entry's last two fields, little-endian: the data size and its offset, 22 = 6 (file
    // header) + 16 (entry).
    for (uint32_t v : {bitmapSize, 22u}) {
        for (int b = 0; b < 4; ++b) ico.push_back(static_cast<unsigned char>(v >> (8 * b)));
    }
    // The height field is 4 for a 2-row icon because it counts the mask's rows too.
    const unsigned char header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0};
    ico.insert(ico.end(), header, header + 40);
    // Stored blue, green, red, alpha: red and green in the bottom row, blue and half-transparent
    // white in the top one.
    const unsigned char pixels[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128};
    ico.insert(ico.end(), pixels, pixels + 16);
    ico.insert(ico.end(), 8, 0);
    fwtest::writeText(dir.file("icon.ico"), std::string(ico.begin(), ico.end()));

    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(IconLoader::load(dir.file("icon.ico"), &rgba, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Top row first: the file's second row (blue, white half transparent) comes first.
    EXPECT_EQ(std::vector<unsigned char>(rgba.begin(), rgba.begin() + 8),
              (std::vector<unsigned char>{0, 0, 255, 255, 255, 255, 255, 128}));
    EXPECT_TRUE(win::setWindowIcon(view, dir.file("icon.ico")));
    EXPECT_FALSE(win::setWindowIcon(view, dir.file("missing.ico")));
}

TEST_F(WindowTest, InputCallbacksGiveTheEventsOfTheEntryPoint) {
    Director::getInstance()->setOpenGLView(view);
    // Design and window sizes match, so the scale is 1 and only the y axis flips: 640 - 40 = 600.
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    GLFWwindow* window = view->getNativeWindow();
    // The callbacks the view installed, read back by swapping them out and in again.
    const GLFWcursorposfun cursor = glfwSetCursorPosCallback(window, nullptr);
    glfwSetCursorPosCallback(window, cursor);
    const GLFWmousebuttonfun button = glfwSetMouseButtonCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, button);
    const GLFWscrollfun scroll = glfwSetScrollCallback(window, nullptr);
    glfwSetScrollCallback(window, scroll);
    const GLFWkeyfun key = glfwSetKeyCallback(window, nullptr);
    glfwSetKeyCallback(window, key);
    const GLFWwindowiconifyfun iconify = glfwSetWindowIconifyCallback(window, nullptr);
    glfwSetWindowIconifyCallback(window, iconify);
    // The callbacks are called directly below, so a null one must stop the test here.
    ASSERT_TRUE(cursor && button && scroll && key && iconify);

    fwtest::InputRecorder recorder;
    // A click with a drag, a wheel step, a key press with auto-repeat, and a touch cut short by
    // minimising, as GLFW reports them...
    cursor(window, 100, 40);
    button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    cursor(window, 130, 80);
    button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    scroll(window, 0, 1);
    key(window, GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_SHIFT);
    key(window, GLFW_KEY_A, 38, GLFW_REPEAT, GLFW_MOD_SHIFT);
    key(window, GLFW_KEY_A, 38, GLFW_RELEASE, GLFW_MOD_SHIFT);
    // No position comes with a button, so this touch begins at the last cursor position, (130,
    // 80).
    button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    iconify(window, GLFW_TRUE);
    iconify(window, GLFW_FALSE);
    button(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    const std::vector<std::string> viaWindow = recorder.take();
    // ...and the same through the view's entry point.
    view->handleMouseMove(100, 40);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleMouseMove(130, 80);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    view->handleMouseScroll(0, 1);
    // The entry point takes no scancode or modifiers; equal recordings show that those given to
    // the callback change nothing here.
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    view->handleKey(GLFW_KEY_A, GLFW_REPEAT);
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    view->handleIconify(true);
    view->handleIconify(false);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_EQ(viaWindow, recorder.take());
    // Equality alone would also pass if both paths were wrong alike, so the events are spelled
    // out. The auto-repeat adds none, the wheel step changes sign, and minimising cancels the
    // touch, so the last release gives only a mouse up.
    EXPECT_EQ(viaWindow, (std::vector<std::string>{
                             "mouse move -1 100.0,600.0", "touch began 100.0,600.0", "mouse down 0 100.0,600.0",
                             "touch moved 130.0,560.0", "mouse move -1 130.0,560.0", "touch ended 130.0,560.0",
                             "mouse up 0 130.0,560.0", "mouse scroll 0.0,-1.0", "key pressed 124",
                             "key released 124", "touch began 130.0,560.0", "mouse down 0 130.0,560.0",
                             "touch cancelled 130.0,560.0", "mouse up 0 130.0,560.0"}));
    // The Director outlives the test and must not keep a view that TearDown is about to end.
    Director::getInstance()->setOpenGLView(nullptr);
}

}  // namespace
