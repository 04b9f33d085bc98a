// Program states of mesh programs: int and vector-array uniforms reach the shader exactly,
// callbacks run at every draw with the values of that moment, a value changed behind the
// program's back is sent again, unknown names are ignored, values that only shade stay out of
// draws into a frame buffer that keeps no colour, states with equal values and the values states
// share reach the program once per pass, opaque meshes drawn alike but for their shading values are
// drawn grouped by them, and the normal matrix follows each mesh's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "gl/SharedUniforms.h"
#include "platform/3d/Scene3DSupport.h"

using namespace fw;
using fwtest::colorNear;

namespace {

// What reaches GL's int and vector setters, counted by location while a UniformSendCount lives.
std::map<GLint, int> g_uniformSendsByLocation;
PFNGLUNIFORM1IPROC g_passedUniform1i = nullptr;
PFNGLUNIFORM3FVPROC g_passedUniform3fv = nullptr;
PFNGLUNIFORM4FVPROC g_passedUniform4fv = nullptr;

void GLAPIENTRY countedUniform1i(GLint location, GLint value) {
    ++g_uniformSendsByLocation[location];
    g_passedUniform1i(location, value);
}
void GLAPIENTRY countedUniform3fv(GLint location, GLsizei count, const GLfloat* values) {
    ++g_uniformSendsByLocation[location];
    g_passedUniform3fv(location, count, values);
}
void GLAPIENTRY countedUniform4fv(GLint location, GLsizei count, const GLfloat* values) {
    ++g_uniformSendsByLocation[location];
    g_passedUniform4fv(location, count, values);
}

class UniformSendCount {
public:
    UniformSendCount() {
        g_uniformSendsByLocation.clear();
        g_passedUniform1i = std::exchange(__glewUniform1i, countedUniform1i);
        g_passedUniform3fv = std::exchange(__glewUniform3fv, countedUniform3fv);
        g_passedUniform4fv = std::exchange(__glewUniform4fv, countedUniform4fv);
    }
    ~UniformSendCount() {
        __glewUniform1i = g_passedUniform1i;
        __glewUniform3fv = g_passedUniform3fv;
        __glewUniform4fv = g_passedUniform4fv;
    }
    UniformSendCount(const UniformSendCount&) = delete;
    UniformSendCount& operator=(const UniformSendCount&) = delete;
    // Sends to the named uniform of the program since the last take.
    int take(GLProgram* program, const char* name) {
        return std::exchange(g_uniformSendsByLocation[program->getUniformLocation(name)], 0);
    }
};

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

TEST_F(ProgramStateTest, WhatAProgramHoldsIsKnownAcrossCommandsThatKeepItAndForgottenWhenItMayHaveChanged) {
    // Three squares in a row, each after a custom command: left and right with the red state, the
    // middle one with the red state or a blue one. A command that says it keeps the uniforms (as
    // a shadow map's frame buffer switch does) keeps the program's records, so red is sent once a
    // frame; whatever may have put another value into the program makes it send red again.
    const Vec3 red(1, 0, 0), blue(0, 0, 1);
    state->setUniformInt("lightCount", 1);
    state->setUniformVec3v("lightColor", 1, &red);
    GLProgramState* other = GLProgramState::create(program);
    // Both outlive the squares of each case.
    state->retain();
    other->retain();
    scene->removeChild(quad);
    other->setUniformInt("lightCount", 1);
    other->setUniformVec3v("lightColor", 1, &blue);
    auto rawGreen = [this] {
        glUseProgram(program->getProgram());
        glUniform3f(glGetUniformLocation(program->getProgram(), "lightColor"), 0.0f, 1.0f, 0.0f);
    };
    auto setterGreen = [this] {
        program->use();
        program->setUniformLocationWith3f(program->getUniformLocation("lightColor"), 0.0f, 1.0f, 0.0f);
    };
    auto relink = [this] { ASSERT_TRUE(program->link()); };  // a relinked program's uniforms are 0
    // What code does that may have issued any GL, as when a context is made anew.
    auto everythingForgotten = [&rawGreen] {
        rawGreen();
        GL::invalidateStateCache();
    };
    struct Case {
        const char* what;
        std::function<void()> command;
        bool keepsUniforms;
        bool blueInTheMiddle;
        int redSends;  // a frame
    };
    const Case cases[] = {
        {"commands that keep the uniforms", [] {}, true, false, 1},
        {"another state's value in between", [] {}, true, true, 2},
        {"raw GL in a command", rawGreen, false, false, 3},
        {"a program's own setter in a command that keeps the uniforms", setterGreen, true, false, 3},
        {"the program relinked in a command that keeps the uniforms", relink, true, false, 3},
        {"the whole GL state forgotten in a command that keeps the uniforms", everythingForgotten, true, false, 3},
    };
    for (const Case& c : cases) {
        std::vector<Node*> added;
        for (int i = 0; i < 3; ++i) {
            added.push_back(add(fwtest::CommandNode::create(c.command, true, c.keepsUniforms)));
            const Vec3 at(-1.5f + 1.5f * static_cast<float>(i), 0, 0);
            Sprite3D* square = add(fwtest::spriteWith(fwtest::quadMesh(0.5f), at));
            square->setGLProgramState(i == 1 && c.blueInTheMiddle ? other : state);
            added.push_back(square);
        }
        UniformSendCount sends;
        for (int round = 0; round < 2; ++round) {
            frame();
            for (int i = 0; i < 3; ++i) {
                const bool blue = i == 1 && c.blueInTheMiddle;
                EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 + 31 * (i - 1), kHeight / 2),
                                      blue ? Color4B(0, 0, 255, 255) : Color4B(255, 0, 0, 255), 0))
                    << c.what << ", square " << i;
            }
            EXPECT_EQ(sends.take(program, "lightColor"), c.redSends + (c.blueInTheMiddle ? 1 : 0)) << c.what;
        }
        for (Node* node : added) scene->removeChild(node);
    }
    state->release();
    other->release();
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

TEST_F(ProgramStateTest, StatesWithEqualValuesShareThemAndTheProgramReceivesThemOncePerPass) {
    // Four squares in a row on one program, drawn left to right: the first three states hold
    // equal values, the fourth another light colour.
    scene->removeChild(quad);
    const Vec3 red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    std::vector<GLProgramState*> states;
    for (int i = 0; i < 4; ++i) {
        GLProgramState* s = GLProgramState::create(program);
        s->setShadingOnly("lightColor");
        s->setUniformInt("lightCount", 1);
        s->setUniformVec3v("lightColor", 1, i < 3 ? &red : &blue);
        add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(-2.25f + 1.5f * static_cast<float>(i), 0, 0)))
            ->setGLProgramState(s);
        states.push_back(s);
    }
    auto pixelOf = [&](int i) { return fwtest::pixelAt(view, kWidth / 2 + (-45 + 31 * i), kHeight / 2); };
    UniformSendCount sends;
    for (int round = 0; round < 2; ++round) {
        frame();
        EXPECT_EQ(sends.take(program, "lightColor"), 2) << "red once, blue once";
        EXPECT_EQ(sends.take(program, "lightCount"), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(colorNear(pixelOf(i), i < 3 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255), 0)) << i;
        }
    }
    // One state's own change reaches its draw only; the next state's equal values come again.
    states[1]->setUniformVec3v("lightColor", 1, &green);
    frame();
    EXPECT_EQ(sends.take(program, "lightColor"), 4);
    EXPECT_TRUE(colorNear(pixelOf(0), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelOf(1), Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelOf(2), Color4B(255, 0, 0, 255), 0));
    // A copy shares its original's values.
    add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(0, 1.5f, 0)))->setGLProgramState(states[3]->clone());
    frame();
    EXPECT_EQ(sends.take(program, "lightColor"), 4);
    EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2, kHeight / 2 + 31), Color4B(0, 0, 255, 255), 0));
}

TEST_F(ProgramStateTest, SharedValuesAreSetOncePerPassAndAStatesOwnValueOfTheSameNameWins) {
    // Three squares in a row carrying the same shared tint, refreshed at each pass; the right
    // one has a tint of its own.
    scene->removeChild(quad);
    SharedUniforms* shared = SharedUniforms::create();
    int refreshes = 0;
    float green = 0.5f;
    shared->setRefresh([&](SharedUniforms* values) {
        ++refreshes;
        values->setUniformVec4("u_tint", Vec4(0, green, 0, 0));
    });
    for (int i = 0; i < 3; ++i) {
        GLProgramState* s = GLProgramState::create(program);
        s->setUniformInt("lightCount", 0);
        s->setSharedUniforms(shared);
        if (i == 2) s->setUniformVec4("u_tint", Vec4(0, 0, 1, 0));
        add(fwtest::spriteWith(fwtest::quadMesh(0.5f), Vec3(-1.5f + 1.5f * static_cast<float>(i), 0, 0)))
            ->setGLProgramState(s);
    }
    UniformSendCount sends;
    for (float value : {0.5f, 1.0f, 1.0f}) {
        green = value;
        refreshes = 0;
        frame();
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(sends.take(program, "u_tint"), 2) << "the shared tint once, the right square's own once";
        const auto g = static_cast<uint8_t>(value * 255.0f + 0.5f);
        EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 - 31, kHeight / 2), Color4B(0, g, 0, 255), 1));
        EXPECT_TRUE(colorNear(centre(), Color4B(0, g, 0, 255), 1));
        EXPECT_TRUE(colorNear(fwtest::pixelAt(view, kWidth / 2 + 31, kHeight / 2), Color4B(0, 0, 255, 255), 0));
    }
    // Without its refresh the values stay as last set.
    shared->setRefresh(nullptr);
    green = 0.0f;
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(0, 255, 0, 255), 1));
}

TEST_F(ProgramStateTest, TheNormalMatrixFollowsEachMeshsTurnFromDrawToDraw) {
    // Cubes showing their front face's normal as the normal matrix turns it: two turned alike
    // (the second keeps the matrix the first had sent), then one unturned.
    scene->removeChild(quad);
    const char* const vertex = R"(
        attribute vec4 a_position;
        attribute vec3 a_normal;
        varying vec3 v_normal;
        void main() { gl_Position = CC_MVPMatrix * a_position; v_normal = CC_NormalMatrix * a_normal; })";
    const char* const fragment = R"(
        varying vec3 v_normal;
        void main() { gl_FragColor = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0); })";
    GLProgram* turned = GLProgram::createWithByteArrays(vertex, fragment);
    ASSERT_NE(turned, nullptr);
    GLProgramState* shared = GLProgramState::create(turned);
    std::vector<Sprite3D*> cubes;
    for (int i = 0; i < 3; ++i) {
        cubes.push_back(add(fwtest::spriteWith(fwtest::cubeMesh(0.4f), Vec3(-1.5f + 1.5f * static_cast<float>(i), 0, 0))));
        cubes.back()->setGLProgramState(shared);
        if (i < 2) cubes.back()->setRotation3D(Vec3(0, 30, 0));
    }
    // n * 0.5 + 0.5 of the front face's normal (0, 0, 1) turned about y.
    auto facing = [](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        auto byte = [](float n) { return static_cast<uint8_t>((n * 0.5f + 0.5f) * 255.0f + 0.5f); };
        return Color4B(byte(std::sin(r)), 128, byte(std::cos(r)), 255);
    };
    auto at = [&](int i) { return fwtest::pixelAt(view, kWidth / 2 + 31 * (i - 1), kHeight / 2); };
    frame();
    EXPECT_TRUE(colorNear(at(0), facing(30), 2));
    EXPECT_TRUE(colorNear(at(1), facing(30), 2));
    EXPECT_TRUE(colorNear(at(2), facing(0), 2));
    cubes[1]->setRotation3D(Vec3(0, -30, 0));
    frame();
    EXPECT_TRUE(colorNear(at(0), facing(30), 2));
    EXPECT_TRUE(colorNear(at(1), facing(-30), 2));
    EXPECT_TRUE(colorNear(at(2), facing(0), 2));
}

TEST_F(ProgramStateTest, OpaqueMeshesAlikeButForTheirShadingAreDrawnGroupedByItInRunsOfTheirOwn) {
    // Rows of squares of one mesh, their states alike but for the light colour; another tint, or
    // another number of light colours, makes a square unlike its neighbours.
    scene->removeChild(quad);
    Mesh* shape = fwtest::quadMesh(0.4f);
    const Vec3 red(1, 0, 0), blue(0, 0, 1);
    std::vector<Sprite3D*> firstRow;
    auto square = [&](int column, float y, bool isRed, bool tinted, size_t colours = 1) {
        Sprite3D* sprite = Sprite3D::create();
        sprite->addMesh(firstRow.empty() ? shape : Mesh::create("", shape->getMeshIndexData()));
        sprite->setPosition3D(Vec3(-3.2f + 0.8f * static_cast<float>(column), y, 0));
        GLProgramState* s = GLProgramState::create(program);
        s->setShadingOnly("lightColor");
        s->setUniformInt("lightCount", 1);
        const Vec3 lights[] = {isRed ? red : blue, Vec3(0, 1, 0)};
        s->setUniformVec3v("lightColor", colours, lights);
        s->setUniformVec4("u_tint", Vec4(0, tinted ? 1.0f : 0.0f, 0, 0));
        add(sprite)->setGLProgramState(s);
        return sprite;
    };
    // 20.8 pixels a unit at the squares' distance.
    auto pixelOf = [&](int column, float y) {
        return fwtest::pixelAt(view, kWidth / 2 + static_cast<int>((-3.2f + 0.8f * static_cast<float>(column)) * 20.8f),
                               kHeight / 2 + static_cast<int>(y * 20.8f));
    };
    UniformSendCount sends;
    // Red, blue, red, blue: drawn red, red, blue, blue.
    for (int column = 0; column < 4; ++column) firstRow.push_back(square(column, 0.0f, column % 2 == 0, false));
    frame();
    EXPECT_EQ(sends.take(program, "lightColor"), 2);
    for (int column = 0; column < 4; ++column) {
        EXPECT_TRUE(colorNear(pixelOf(column, 0.0f), column % 2 == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255), 0))
            << column;
    }
    // Red, blue, tinted red, red, blue: runs of two on each side of the tinted one, which nothing
    // moves across (runs of two are drawn as they come).
    for (Sprite3D* sprite : firstRow) sprite->setVisible(false);
    std::vector<Sprite3D*> secondRow;
    for (int column = 0; column < 5; ++column) {
        secondRow.push_back(square(column, -1.2f, column != 1 && column != 4, column == 2));
    }
    frame();
    EXPECT_EQ(sends.take(program, "lightColor"), 4);
    EXPECT_TRUE(colorNear(pixelOf(2, -1.2f), Color4B(255, 255, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelOf(4, -1.2f), Color4B(0, 0, 255, 255), 0));
    // The same with two light colours (the first counted) in the middle: red, blue, red of two
    // entries, red (its one entry already there), blue.
    for (Sprite3D* sprite : secondRow) sprite->setVisible(false);
    for (int column = 0; column < 5; ++column) square(column, 1.2f, column != 1 && column != 4, false, column == 2 ? 2 : 1);
    frame();
    EXPECT_EQ(sends.take(program, "lightColor"), 4);
    EXPECT_TRUE(colorNear(pixelOf(2, 1.2f), Color4B(255, 0, 0, 255), 0));
}

}  // namespace
