/*
 * Checks how a view maps a design resolution to frame pixels, which driver is chosen, when
 * offscreen storage appears, what ending a view drops, and how screenshots and shader programs
 * behave. Tests that draw or compile in this process ask for an offscreen view first, since GL
 * calls need its context, and skip when there is none. Tests that change the environment for good,
 * or create and end views of their own, run in a child process and report through its exit code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "3d/Sprite3DCache.h"
#include "app/Director.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"

using namespace fw;

namespace {

// Frame pixel of a design point: viewport origin + point x scale.
Vec2 framePixelOf(const GLView* view, const Vec2& designPoint) {
    // With NO_BORDER in the cases below the scale is 3 and the 1200 pixel wide viewport is centred
    // on the 800 pixel frame, so its origin is at x = -200. Design x = 400 then lands on -200 +
    // 400 x 3 = 1000, outside the frame.
    const Rect& vp = view->getViewPortRect();
    return Vec2(vp.origin.x + designPoint.x * view->getScaleX(), vp.origin.y + designPoint.y * view->getScaleY());
}

// One policy with its expected results. winSize is the design size after the policy has adjusted
// it, cornerPixel is where the corner opposite the origin lands in the frame, and the visible
// fields are in design units.
struct PolicyCase {
    ResolutionPolicy policy;
    Size winSize;
    Vec2 cornerPixel;
    Size visibleSize;
    Vec2 visibleOrigin;
};

class DesignResolutionTest : public ::testing::TestWithParam<PolicyCase> {};

// Frame 800 x 600, design 400 x 200: sx = 2, sy = 3.
TEST_P(DesignResolutionTest, DesignCornerLandsOnTheExpectedFramePixel) {
    GLView* view = fwtest::offscreenView(800, 600);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    const PolicyCase& c = GetParam();
    view->setDesignResolutionSize(400, 200, c.policy);
    EXPECT_EQ(view->getWinSize(), c.winSize);
    EXPECT_EQ(Director::getInstance()->getWinSize(), c.winSize);
    const Vec2 corner = framePixelOf(view, Vec2(c.winSize.width, c.winSize.height));
    EXPECT_NEAR(corner.x, c.cornerPixel.x, 0.01f);
    EXPECT_NEAR(corner.y, c.cornerPixel.y, 0.01f);
    EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, 0.01f);
    EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, 0.01f);
    EXPECT_NEAR(view->getVisibleOrigin().x, c.visibleOrigin.x, 0.01f);
    EXPECT_NEAR(view->getVisibleOrigin().y, c.visibleOrigin.y, 0.01f);
}

// NO_BORDER takes the larger scale, 3, so 800 / 3 = 266.67 design units stay visible, starting at
// (400 - 266.67) / 2 = 66.67. SHOW_ALL takes the smaller, 2: the 400 pixel high picture is centred
// in 600, from 100 to 500. FIXED_HEIGHT uses 3 and brings the width to a whole 267; that covers
// 801 pixels, centred from -0.5 to 800.5. FIXED_WIDTH uses 2, so the height becomes 600 / 2 = 300.
// UNKNOWN ignores the design size and uses the frame's.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesignResolutionTest,
    ::testing::Values(
        PolicyCase{ResolutionPolicy::EXACT_FIT, Size(400, 200), Vec2(800, 600), Size(400, 200), Vec2(0, 0)},
        PolicyCase{ResolutionPolicy::NO_BORDER, Size(400, 200), Vec2(1000, 600), Size(800.0f / 3.0f, 200),
                   Vec2((400 - 800.0f / 3.0f) / 2, 0)},
        PolicyCase{ResolutionPolicy::SHOW_ALL, Size(400, 200), Vec2(800, 500), Size(400, 200), Vec2(0, 0)},
        PolicyCase{ResolutionPolicy::FIXED_HEIGHT, Size(267, 200), Vec2(800.5f, 600), Size(267, 200), Vec2(0, 0)},
        PolicyCase{ResolutionPolicy::FIXED_WIDTH, Size(400, 300), Vec2(800, 600), Size(400, 300), Vec2(0, 0)},
        PolicyCase{ResolutionPolicy::UNKNOWN, Size(800, 600), Vec2(800, 600), Size(800, 600), Vec2(0, 0)}));

// Restores an environment variable when it goes out of scope.
class ScopedEnv {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive this
    // object, as the literals passed here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // An unset variable and an empty one are different states, and old_ alone would be empty
        // for both.
        hadOld_ = old != nullptr;
        // The text is copied before the change below, because setenv may invalidate what getenv
        // returned.
        if (old) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(GLViewTest, DriverChoiceFollowsTheDisplayUnlessForced) {
    struct Case {
        const char* display;
        const char* forced;
        bool window;
    };
    // An empty DISPLAY counts as no display, and a forced driver wins in both directions, even for
    // a window without a display.
    const Case cases[] = {{nullptr, nullptr, false}, {":99", nullptr, true},        {"", nullptr, false},
                          {":99", "offscreen", false}, {nullptr, "window", true}};
    for (const Case& c : cases) {
        // Both guards end with each pass of the loop, so every case starts from the process's own
        // environment and not from the previous case.
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv forced("JX_GL_DRIVER", c.forced);
        EXPECT_EQ(GLView::windowDriverSelected(), c.window)
            << "DISPLAY=" << (c.display ? c.display : "(unset)") << " JX_GL_DRIVER=" << (c.forced ? c.forced : "(unset)");
    }
}

TEST(GLViewDeathTest, WithoutADisplayCreateWithRectGivesTheOffscreenDriverOfTheRectSize) {
    // This style runs the test binary anew for the child, so no view or GL context of the parent
    // is inherited. The unsetenv calls stay in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("JX_GL_DRIVER");
            GLView* view = GLView::createWithRect("title", Rect(0, 0, 320, 200));
            const bool ok = view && !view->getNativeWindow() && view->getFrameSize() == Size(320, 200) &&
                            view->getTitle() == "title";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GLViewTest, FrameChangesRecomputeWithTheCurrentPolicy) {
    GLView* view = fwtest::offscreenView(1136, 640);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(view->getWinSize(), Size(1136, 640));
    view->setFrameSize(1024, 768);
    // The width stays at 1136, so the scale is 1024 / 1136 and the height becomes 768 x 1136 /
    // 1024 = 852. A policy applied only once would leave 640.
    EXPECT_EQ(view->getWinSize(), Size(1136, 852));
    EXPECT_EQ(view->getFrameSize(), Size(1024, 768));
    // The offscreen framebuffer follows the frame.
    EXPECT_EQ(view->readPixels(Rect(0, 0, 1024, 768)).size(), 1024u * 768u * 4u);
}

// Width of the storage of the colour renderbuffer attached to the bound framebuffer (0: none yet).
int boundColorStorageWidth() {
    GLint buffer = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(buffer));
    // Stays -1 if GL rejects the query, which keeps a failed query apart from a renderbuffer
    // without storage, whose width is 0.
    GLint width = -1;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    // Leaves no renderbuffer bound, whatever was bound before the call.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return width;
}

// Start-up makes the view at 1136 x 640 and then switches to a 960 x 540 window before the first
// frame: the framebuffer gets storage once, at 960 x 540, when it is first handed out; later size
// changes reach the storage at once.
TEST(GLViewDeathTest, OffscreenStorageComesAtFirstUseInTheFrameSizeOfThen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GLViewEGL* view = GLViewEGL::create(1136, 640);
            if (!view) std::exit(0);  // no EGL here: nothing to check
            view->setWindowed(960, 540);
            view->setFrameSize(960, 540);
            // A size change leaves the view's framebuffer bound, as the creation did.
            const int beforeUse = boundColorStorageWidth();
            (void)view->getDefaultFramebuffer();
            const int atFirstUse = boundColorStorageWidth();
            view->setFrameSize(320, 200);
            const int afterResize = boundColorStorageWidth();
            const bool pixelsFollow = view->readPixels(Rect(0, 0, 320, 200)).size() == 320u * 200u * 4u;
            std::exit(beforeUse == 0 && atFirstUse == 960 && afterResize == 320 && pixelsFollow ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A model record holds vertex buffers and program states of the context it was read in: a view
// made after this one ends must read the model again rather than draw with the old names.
TEST(GLViewDeathTest, EndingTheViewDropsTheModelRecords) {
    // The child also checks that the record was added. Without that, a lookup giving null after
    // end() would pass even if nothing had ever been stored.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GLViewEGL* view = GLViewEGL::create(32, 32);
            if (!view) std::exit(0);  // no EGL here: nothing to check
            Sprite3DCache* cache = Sprite3DCache::getInstance();
            const bool added = cache->addSprite3DData("cube.obj", new Sprite3DCache::Sprite3DData());
            view->end();
            std::exit(added && cache->getSpriteData("cube.obj") == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GLProgramCacheTest, EveryBuiltinCompilesOnRequestAndThe3DNamesShareTheUColorPrograms) {
    if (!fwtest::offscreenView(32, 32)) GTEST_SKIP() << "no EGL offscreen context";
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_COLOR,
          GLProgram::SHADER_NAME_POSITION_U_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR,
          GLProgram::SHADER_3D_POSITION, GLProgram::SHADER_3D_POSITION_TEXTURE, GLProgram::SHADER_3D_SKINPOSITION,
          GLProgram::SHADER_3D_SKINPOSITION_TEXTURE}) {
        GLProgram* program = cache->getGLProgram(name);
        ASSERT_NE(program, nullptr) << name;
        // The second request must return the same pointer, which shows that it came from the
        // cache.
        EXPECT_EQ(cache->getGLProgram(name), program) << name << " is compiled once";
    }
    // The 3D names are aliases, so either name gives the same program object, and a change to its
    // uniforms through one is seen through the other.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_3D_POSITION),
              cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR));
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_3D_POSITION_TEXTURE),
              cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR));
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);
}

TEST(GLViewTest, ScreenshotWritesTheFrameTopRowFirst) {
    GLView* view = fwtest::offscreenView(64, 32);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    fwtest::TempDir dir;
    view->bindDefaultFramebuffer();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Top half red.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y = 16 with height 16 covers the upper half of the 32
    // rows. The image file starts with the top row, so the screenshot has to reverse the order.
    glScissor(0, 16, 64, 16);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(view->saveScreenshot(dir.file("shot.png")));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("shot.png")));
    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 32);
    EXPECT_EQ(image.getData()[0], 255);                      // top-left: red
    // Row 31 is the last one. Its first pixel starts at byte 31 x 64 x 4 = 7936, and + 2 picks the
    // blue byte.
    EXPECT_EQ(image.getData()[(31 * 64) * 4 + 2], 255);      // bottom-left: blue
}

TEST(GLProgramTest, ACompileFailureLogsOneLineWithTheProgramsNameAndTheFirstError) {
    if (!fwtest::offscreenView(32, 32)) GTEST_SKIP() << "no EGL offscreen context";
    // Forty errors: the compiler's log has a line for each.
    std::string body;
    for (int i = 0; i < 40; ++i) body += "gl_Position = undefined_thing_" + std::to_string(i) + ";\n";
    const std::string broken = "void main() {\n" + body + "}\n";
    const char* fragment = "void main() { gl_FragColor = vec4(1.0); }";
    std::vector<std::vector<std::string>> failures;
    for (const char* name : {"first broken program", "second broken program", "third broken program"}) {
        std::vector<std::string> lines;
        setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
        GLProgram* program = GLProgram::createWithByteArrays(broken.c_str(), fragment, "", "", name);
        // The sink holds a reference to this pass's lines, so it is removed before they go out of
        // scope. It also comes before the assertions, since a failing ASSERT returns from the test
        // at once.
        setDebugOutputSink(nullptr);
        EXPECT_EQ(program, nullptr);
        ASSERT_FALSE(lines.empty()) << name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(lines[0].rfind("[GLProgram] " + std::string(name) + ": vertex shader failed to compile: ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find("undefined_thing_0"), std::string::npos) << lines[0];
        failures.push_back(lines);
    }
    // The whole log follows at most one failure of the process (perhaps an earlier test's).
    EXPECT_LE(failures[0].size(), 2u + 40u * 2u);
    // The second and third failures log one line each, whether the full log went to the first one
    // here or to an earlier test.
    EXPECT_EQ(failures[1].size(), 1u);
    EXPECT_EQ(failures[2].size(), 1u);
}

TEST(GLProgramTest, HeadersAndDefinesPrecedeTheTextAndAttributesSitAtFixedLocations) {
    if (!fwtest::offscreenView(32, 32)) GTEST_SKIP() << "no EGL offscreen context";
    // CC_MVPMatrix and SCALE are declared nowhere in this text, so it compiles only if the header
    // and the defines are placed before it.
    const char* vsh =
        "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color; varying vec4 v_c;\n"
        "void main() { v_c = a_color + vec4(a_texCoord, 0.0, 0.0) * SCALE; gl_Position = CC_MVPMatrix * a_position; }";
    const char* fsh =
        "varying vec4 v_c; uniform vec4 u_color;\n"
        "void main() {\n#ifdef USE_COLOR\n gl_FragColor = v_c * u_color;\n#endif\n}";
    // Covers both forms of defines: a complete #define line, and a NAME=value pair that has to be
    // turned into one.
    GLProgram* program = GLProgram::createWithByteArrays(vsh, fsh, "#define USE_COLOR\n", "SCALE=2.0");
    ASSERT_NE(program, nullptr);
    // The shader declares a_texCoord before a_color, so these checks do not rest on the order of
    // declaration. Vertex data can then be set up the same way for any program.
    EXPECT_EQ(program->getAttribLocation("a_position"), GLProgram::VERTEX_ATTRIB_POSITION);
    EXPECT_EQ(program->getAttribLocation("a_color"), GLProgram::VERTEX_ATTRIB_COLOR);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), GLProgram::VERTEX_ATTRIB_TEX_COORD);
    // u_color is used only inside the USE_COLOR block. Without the define it would not be an
    // active uniform and its location would be -1.
    EXPECT_NE(program->getUniformLocation("u_color"), -1);
    EXPECT_NE(program->getBuiltInUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);
    // Unknown names are silent no-ops.
    program->use();
    // Neither shader has this uniform, so the location is -1, which GL ignores without an error as
    // long as a program is in use; hence the use() before it.
    program->setUniformLocationWith1f(program->getUniformLocation("alphaTestThreshold"), 0.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
