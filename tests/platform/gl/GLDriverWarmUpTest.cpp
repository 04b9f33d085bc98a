#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "base/LiveCounts.h"
#include "platform/fixtures/GLTestSupport.h"
#include "base/Rect.h"
#include "gl/GLDriverWarmUp.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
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

long livePrograms() { return LiveCounts::counter("programs").load(); }

// Lets a warm-up run all its steps (a view that waits for it has it stop early).
void letWarmUpFinish() {
    for (int i = 0; i < 2000 && GLDriverWarmUp::running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What a view's context holds right after it was made: the states a draw depends on, then the
// value of every active uniform of the two programs a loading screen draws with (compiled here
// unless the cache already holds them, so after the states are read).
std::vector<GLint> contextSnapshot() {
    static const GLenum kStates[] = {GL_CURRENT_PROGRAM, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                                     GL_TEXTURE_BINDING_2D, GL_ACTIVE_TEXTURE, GL_BLEND, GL_BLEND_SRC_RGB,
                                     GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA, GL_DEPTH_TEST,
                                     GL_DEPTH_WRITEMASK, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                                     GL_FRAMEBUFFER_BINDING, GL_RENDERBUFFER_BINDING, GL_UNPACK_ALIGNMENT,
                                     GL_VERTEX_ARRAY_BINDING};
    std::vector<GLint> values;
    for (GLenum state : kStates) {
        GLint value = -1;
        glGetIntegerv(state, &value);
        values.push_back(value);
    }
    for (GLenum box : {GL_VIEWPORT, GL_SCISSOR_BOX}) {
        GLint corners[4] = {-1, -1, -1, -1};
        glGetIntegerv(box, corners);
        values.insert(values.end(), corners, corners + 4);
    }
    // Texture object 0 (bound): its sampling and its image.
    for (GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        values.push_back(value);
    }
    GLint imageWidth = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &imageWidth);
    values.push_back(imageWidth);
    static const GLenum kAttribStates[] = {GL_VERTEX_ATTRIB_ARRAY_ENABLED, GL_VERTEX_ATTRIB_ARRAY_SIZE,
                                           GL_VERTEX_ATTRIB_ARRAY_TYPE, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED,
                                           GL_VERTEX_ATTRIB_ARRAY_STRIDE, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING};
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        for (GLenum state : kAttribStates) {
            GLint value = -1;
            glGetVertexAttribiv(attribute, state, &value);
            values.push_back(value);
        }
        void* pointer = &values;
        glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        values.push_back(pointer == nullptr ? 0 : 1);
    }
    for (const char* name : {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_U_COLOR}) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
        if (!program) return {};
        for (const auto& [uniformName, uniform] : program->getUniforms()) {
            GLfloat floats[16] = {};
            glGetUniformfv(program->getProgram(), uniform.location, floats);
            for (GLfloat f : floats) values.push_back(static_cast<GLint>(f * 1000.0f));
        }
    }
    return values;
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

// The view takes the context the warm-up made, with the warm-up's programs; the context holds
// exactly what a context the view makes itself holds (the warm-up drew into a framebuffer of its
// own and put every state back). A view asking for other attributes makes its own context, and
// the warm-up's is destroyed at the end without disturbing the view's.
TEST(GLDriverWarmUpDeathTest, TheViewTakesTheWarmedContextInTheStateOfAFreshOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "offscreen", 1);
            const GLDriverWarmUp warmUp;
            letWarmUpFinish();
            GLViewEGL* warmed = GLViewEGL::create(8, 8);
            if (!warmed) std::exit(surfacelessDisplayInitialised() ? 1 : 0);  // no EGL here
            if (livePrograms() != 2) std::exit(2);
            fwtest::pinGlDrivers();
            const std::vector<GLint> fromWarmUp = contextSnapshot();
            GLProgramCache::destroyInstance();
            warmed->end();
            GLViewEGL* fresh = GLViewEGL::create(8, 8);
            if (!fresh || livePrograms() != 0) std::exit(3);
            const std::vector<GLint> own = contextSnapshot();
            for (size_t i = 0; i < fromWarmUp.size() && i < own.size(); ++i) {
                if (fromWarmUp[i] != own[i]) {
                    std::fprintf(stderr, "value %zu: %d, fresh %d\n", i, fromWarmUp[i], own[i]);
                }
            }
            std::exit(!own.empty() && fromWarmUp == own ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setenv("JX_GL_DRIVER", "offscreen", 1);
            GLViewEGL* view = nullptr;
            {
                const GLDriverWarmUp warmUp;
                letWarmUpFinish();
                GLContextAttrs attrs;
                attrs.depthBits = 16;
                GLView::setGLContextAttrs(attrs);
                view = GLViewEGL::create(8, 8);
                if (!view) std::exit(surfacelessDisplayInitialised() ? 1 : 0);
                fwtest::pinGlDrivers();
            }
            // Taken, the warm-up's programs would still live in the program cache.
            if (livePrograms() != 0) std::exit(2);
            view->bindDefaultFramebuffer();
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            const std::vector<unsigned char> pixels = view->readPixels(Rect(0, 0, 8, 8));
            const bool green = pixels.size() == 8u * 8u * 4u && pixels[0] == 0 && pixels[1] == 255;
            std::exit(green && livePrograms() == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
