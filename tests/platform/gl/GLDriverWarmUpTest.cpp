#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <vector>

#include "base/Rect.h"
#include "gl/GLDriverWarmUp.h"
#include "gl/GLHeaders.h"
#include "gl/GLViewEGL.h"

using namespace fw;

namespace {

// Whether Mesa's surfaceless display is initialised, asked without initialising it.
bool surfacelessDisplayInitialised() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return display != EGL_NO_DISPLAY && eglQueryString(display, EGL_VERSION) != nullptr;
}

// Each case runs in a fresh process, where nothing has touched EGL yet.
TEST(GLDriverWarmUpDeathTest, LoadsTheOffscreenDriverOnlyForTheOffscreenView) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "window", 1);
            { const GLDriverWarmUp warmUp; }
            std::exit(surfacelessDisplayInitialised() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // The view made while the warm-up still runs waits for it and renders as usual.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "offscreen", 1);
            const GLDriverWarmUp warmUp;
            GLViewEGL* view = GLViewEGL::create(8, 8);
            if (!view) std::exit(surfacelessDisplayInitialised() ? 1 : 0);  // no EGL here
            view->bindDefaultFramebuffer();
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            const std::vector<unsigned char> pixels = view->readPixels(Rect(0, 0, 8, 8));
            const bool green = pixels.size() == 8u * 8u * 4u && pixels[0] == 0 && pixels[1] == 255;
            std::exit(green ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // Started alone, it leaves the display initialised for the view to come.
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "offscreen", 1);
            const GLDriverWarmUp warmUp;
            GLDriverWarmUp::waitForDriver();
            std::exit(surfacelessDisplayInitialised() || !GLViewEGL::create(8, 8) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
