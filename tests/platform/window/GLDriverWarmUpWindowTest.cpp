#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/Rect.h"
#include "gl/GLDriverWarmUp.h"
#include "gl/GLHeaders.h"
#include "gl/GLViewImpl.h"
#include "platform/fixtures/GLTestSupport.h"

using namespace fw;

namespace {

// Whether Mesa's GLX library (the vendor library GLX loads for Mesa's drivers) is loaded, asked
// without loading it.
bool mesaGlxLoadedForWarmUp() {
    void* library = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// Whether GLFW is initialised (without a display connection it has no monitor).
bool glfwConnectedForWarmUp() { return glfwGetPrimaryMonitor() != nullptr; }

void letWindowWarmUpFinish() {
    for (int i = 0; i < 2000 && GLDriverWarmUp::running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Clears the view's back buffer to green and reads a pixel of it back.
bool windowViewDrawsGreen() {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0;
}

// Makes a window view while the warm-up may still run (the process exits with status 2 when none
// can be made) and pins the driver.
GLViewImpl* makeViewDuringWarmUp() {
    GLViewImpl* view = GLViewImpl::createWithRect("Warm-up", Rect(0, 0, 64, 64));
    if (!view) std::exit(2);
    fwtest::pinGlDrivers();
    return view;
}

// Each case runs in a fresh process, where GLFW and GLX have not been touched yet. Under
// AddressSanitizer the driver is pinned before a view or the warm-up could unload it (see
// pinGlDrivers).
TEST(GLDriverWarmUpWindowDeathTest, LoadsTheDriverOnGlfwsDisplayAndLeavesGlfwToTheView) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The driver is loaded before any view exists; the view made afterwards draws, and the end of
    // the warm-up leaves the view's GLFW alone.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            if (mesaGlxLoadedForWarmUp() || glfwConnectedForWarmUp()) std::exit(5);
            {
                const GLDriverWarmUp warmUp;
                letWindowWarmUpFinish();
                if (!glfwConnectedForWarmUp() || !mesaGlxLoadedForWarmUp()) std::exit(1);
                fwtest::pinGlDrivers();
                GLViewImpl* view = GLViewImpl::createWithRect("Warm-up", Rect(0, 0, 64, 64));
                if (!view) std::exit(2);
                view->retain();
            }
            std::exit(glfwConnectedForWarmUp() && windowViewDrawsGreen() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // A view made while the warm-up still runs waits for it, draws, shows its frame (the warm-up
    // then lets its own context go) and ends GLFW.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            const GLDriverWarmUp warmUp;
            GLViewImpl* const view = makeViewDuringWarmUp();
            const bool green = windowViewDrawsGreen();
            view->swapBuffers();
            view->end();
            std::exit(green && !glfwConnectedForWarmUp() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // A process that ends while the warm-up still keeps its context ends cleanly. It waits for
    // the warm-up's compile first: the driver's own exit handlers free what a compile under way
    // still reads.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            const GLDriverWarmUp warmUp;
            makeViewDuringWarmUp();
            const bool green = windowViewDrawsGreen();
            letWindowWarmUpFinish();
            std::exit(green ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // Without a view, the warm-up ends the GLFW it began.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            {
                const GLDriverWarmUp warmUp;
                letWindowWarmUpFinish();
                fwtest::pinGlDrivers();
                if (!glfwConnectedForWarmUp()) std::exit(1);
            }
            std::exit(glfwConnectedForWarmUp() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Rendering the X server would do (indirect, as forced here; a server without indirect GLX, as
// Xvfb by default, refuses its contexts with an X error): the warm-up makes no context of its own,
// and the view fails to make its window and says so as it does without the warm-up, rather than
// the process ending in Xlib's default handler of that error.
TEST(GLDriverWarmUpWindowDeathTest, IndirectRenderingIsLeftToTheView) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            setenv("LIBGL_ALWAYS_INDIRECT", "1", 1);
            const GLDriverWarmUp warmUp;
            GLViewImpl* view = GLViewImpl::createWithRect("Warm-up", Rect(0, 0, 64, 64));
            if (view) view->retain();
            std::exit(view ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
