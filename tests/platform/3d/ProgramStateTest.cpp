// Program states of mesh programs: int and vector-array uniforms reach the shader exactly,
// callbacks run at every draw with the values of that moment, a value changed behind the
// program's back is sent again, unknown names are ignored, values that only shade stay out of
// draws into a frame buffer that keeps no colour.
#include <gtest/gtest.h>

#include <vector>

#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "platform/3d/Scene3DSupport.h"

using namespace fw;
using fwtest::colorNear;

namespace {

class ProgramStateTest : public fwtest::Scene3DTest {
protected:
    void SetUp() override {
        Scene3DTest::SetUp();
        if (!view) return;
        program = fwtest::programFromFiles("position.vsh", "lights.fsh");
        ASSERT_NE(program, nullptr);
        state = GLProgramState::create(program);
        quad = add(fwtest::spriteWith(fwtest::quadMesh()));
        quad->setGLProgramState(state);
    }

    // Entry i is 2^i / 255 in red: the sum of the first n entries is 2^n - 1 in the red byte.
    static std::vector<Vec3> powersOfTwo(size_t n) {
        std::vector<Vec3> entries;
        for (size_t i = 0; i < n; ++i) entries.emplace_back(static_cast<float>(1 << i) / 255.0f, 0.0f, 0.0f);
        return entries;
    }

    GLProgram* program = nullptr;
    GLProgramState* state = nullptr;
    Sprite3D* quad = nullptr;
};

TEST_F(ProgramStateTest, LightCountAndEveryArrayLengthReachTheShaderExactly) {
    for (int n = 1; n <= 7; ++n) {
        const std::vector<Vec3> colors = powersOfTwo(static_cast<size_t>(n));
        state->setUniformVec3v("lightColor", colors.size(), colors.data());
        for (int count : {n, n - 1}) {
            state->setUniformInt("lightCount", count);
            frame();
            EXPECT_TRUE(colorNear(centre(), Color4B(static_cast<uint8_t>((1 << count) - 1), 0, 0, 255), 0))
                << n << " entries, count " << count;
        }
    }
    // More entries than the shader's array holds: the first seven arrive.
    const std::vector<Vec3> nine = powersOfTwo(9);
    state->setUniformVec3v("lightColor", nine.size(), nine.data());
    state->setUniformInt("lightCount", 7);
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(127, 0, 0, 255), 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramStateTest, CallbackRunsAtEveryDrawWithTheValuesOfThatMoment) {
    // A second quad shares the state: two draws per frame.
    Sprite3D* second = add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(0, 0, 1)));
    second->setGLProgramState(state);
    state->setUniformInt("lightCount", 0);
    float green = 0.0f;
    int calls = 0;
    state->setUniformCallback("u_tint", [&](GLProgram* p, Uniform* uniform) {
        ++calls;
        p->setUniformLocationWith4f(uniform->location, 0.0f, green, 0.0f, 0.0f);
    });
    for (float value : {0.25f, 1.0f}) {
        green = value;
        frame();
        EXPECT_TRUE(colorNear(centre(), Color4B(0, static_cast<uint8_t>(value * 255.0f + 0.5f), 0, 255), 1));
    }
    EXPECT_EQ(calls, 4);
}

TEST_F(ProgramStateTest, StatesTakingTurnsOnOneProgramKeepTheirOwnValues) {
    // Left and right quads with a state each, on the same program, drawn in turns: left, right, left.
    quad->setScale(0.5f);
    quad->setPosition3D(Vec3(-1.5f, 0, 0));
    GLProgramState* other = GLProgramState::create(program);
    Sprite3D* right = add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(1.5f, 0, 0)));
    right->setGLProgramState(other);
    Sprite3D* leftAgain = add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(-1.5f, 1.5f, 0)));
    leftAgain->setGLProgramState(state);
    const Vec3 red(1, 0, 0);
    const Vec3 blue(0, 0, 1);
    for (GLProgramState* s : {state, other}) s->setUniformInt("lightCount", 1);
    state->setUniformVec3v("lightColor", 1, &red);
    other->setUniformVec3v("lightColor", 1, &blue);
    for (int i = 0; i < 2; ++i) {
        frame();
        const int y = kHeight / 2;
        EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 - 37, y), Color4B(255, 0, 0, 255), 0));
        EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 + 37, y), Color4B(0, 0, 255, 255), 0));
        EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 - 37, y + 37), Color4B(255, 0, 0, 255), 0));
        other->setUniformVec3v("lightColor", 1, &red);
        other->setUniformVec3v("lightColor", 1, &blue);
    }
}

TEST_F(ProgramStateTest, AValueChangedBehindTheProgramsBackIsSentAgainAtTheNextFrame) {
    const Vec3 red(1, 0, 0);
    state->setUniformInt("lightCount", 1);
    state->setUniformVec3v("lightColor", 1, &red);
    frame();
    ASSERT_TRUE(colorNear(centre(), Color4B(255, 0, 0, 255), 0));
    // Custom draw code may set a uniform with raw GL between frames; the state's value wins again.
    glUseProgram(program->getProgram());
    glUniform3f(glGetUniformLocation(program->getProgram(), "lightColor"), 0.0f, 0.0f, 1.0f);
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(255, 0, 0, 255), 0));
    // Setting the same value again is no change; a new value reaches the shader.
    state->setUniformVec3v("lightColor", 1, &red);
    const Vec3 green(0, 1, 0);
    state->setUniformVec3v("lightColor", 1, &green);
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(0, 255, 0, 255), 0));
}

TEST_F(ProgramStateTest, UnknownUniformNamesAreIgnored) {
    state->setUniformInt("lightCount", 1);
    const Vec3 white(1, 1, 1);
    state->setUniformVec3v("lightColor", 1, &white);
    state->setUniformFloat("noSuchUniform", 3.0f);
    state->setUniformVec3v("noSuchArray", 1, &white);
    state->setUniformCallback("noSuchCallback", [](GLProgram*, Uniform*) { FAIL() << "callback of an unknown name"; });
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(255, 255, 255, 255), 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramStateTest, ShadingOnlyValuesStayOutWhileNoColourIsKeptAndReachTheNextDrawThatKeepsIt) {
    // Two states of one program, each drawn first while the frame buffer keeps no colour (top row:
    // right, then left) and then while it does (bottom row: left, then right). The left state's
    // light changes between the frames, the right one's does not.
    GLProgramState* other = GLProgramState::create(program);
    const Vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    state->setUniformVec3v("lightColor", 1, &red);
    state->setShadingOnly("lightColor");  // marked after the value is set
    other->setShadingOnly("lightColor");  // and before
    other->setUniformVec3v("lightColor", 1, &blue);
    for (GLProgramState* s : {state, other}) s->setUniformInt("lightCount", 1);
    scene->removeChild(quad);
    auto square = [&](GLProgramState* s, float x, float y) {
        Sprite3D* sprite = add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(x, y, 0)));
        sprite->setGLProgramState(s);
    };
    add(fwtest::CommandNode::create([] { GL::setColourKept(false); }, true));
    square(other, 1.5f, 1.2f);
    square(state, -1.5f, 1.2f);
    add(fwtest::CommandNode::create([] { GL::setColourKept(true); }, true));
    square(state, -1.5f, -1.2f);
    square(other, 1.5f, -1.2f);
    const int left = kWidth / 2 - 37, right = kWidth / 2 + 37, top = kHeight / 2 + 30, bottom = kHeight / 2 - 30;

    frame();
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, left, bottom), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, right, bottom), Color4B(0, 0, 255, 255), 0));
    state->setUniformVec3v("lightColor", 1, &green);
    frame();
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, left, bottom), Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, right, bottom), Color4B(0, 0, 255, 255), 0));
    // Left out above: both squares show what the program last received, the right state's blue.
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, left, top), Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, right, top), Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(GL::colourKept());
}

}  // namespace
