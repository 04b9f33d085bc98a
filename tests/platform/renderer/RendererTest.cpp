/*
 * Runs render commands against a 100 x 100 offscreen view and checks when they run, in what order
 * and with which matrices and uniforms. Most tests queue commands whose callbacks append a number
 * to a vector, call render() and compare the vector; the others read pixels back. Commands are
 * queued by address, so those on a test's stack are declared where they outlive render(). The
 * renderer and the director are shared singletons, so a mode switched on or a matrix pushed by a
 * test is undone in that test. The last test frees a node whose commands are still queued.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Director.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Renderer.h"
#include "scene/Node.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

// Draws the unit square (0,0)-(1,1) in red with the built-in u_color program and the current
// matrix stacks.
void drawUnitSquare() {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    // The program has to be current before the uniform calls, because GL writes uniforms to the
    // program in use. The built-in matrices are set here, at draw time, so a caller that changes
    // the projection before this point moves the square.
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocation("u_color"), 1, 0, 0, 1);
    static const float vertices[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    // The pointer is client memory that glDrawArrays reads during the call; GL takes it as an
    // address only while no array buffer is bound.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Gives each test a black view whose viewport matches its pixels one to one.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(100, 100);
        // GTEST_SKIP returns from SetUp and the test body is not run, so the bodies use view
        // without a null check.
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        view->bindDefaultFramebuffer();
        glViewport(0, 0, 100, 100);
        renderer = Renderer::getInstance();
        renderer->setClearColor(Color4F(0, 0, 0, 1));
        renderer->clear();
    }
    GLView* view = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, CommandReadsTheProjectionWhenItRunsNotWhenQueued) {
    Director* director = Director::getInstance();
    Mat4 queuedUnder;
    // 100 units over 100 pixels: the unit square would cover pixel (0, 0) alone, leaving (40, 40)
    // black.
    Mat4::createOrthographicOffCenter(0, 100, 0, 100, -1, 1, &queuedUnder);  // square = one pixel
    Mat4 runUnder;
    Mat4::createOrthographicOffCenter(0, 2, 0, 2, -1, 1, &runUnder);  // square = bottom-left quarter
    // The push saves the projection that other tests rely on; both loads below replace only the
    // pushed copy, and the pop discards it.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, queuedUnder);
    Mat4 seen;
    CustomCommand command;
    command.init(0.0f);
    // Captures by reference, which holds because render() is called while seen and director are
    // still in scope.
    command.func = [&] {
        seen = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        drawUnitSquare();
    };
    renderer->addCommand(&command);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, runUnder);
    renderer->render();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    EXPECT_EQ(seen, runUnder);
    // Under runUnder one unit is 50 pixels, so the square covers 0 to 50 on both axes: (40, 40) is
    // red and (60, 60) stays black.
    EXPECT_TRUE(colorNear(pixelAt(view, 40, 40), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 60, 60), Color4B(0, 0, 0, 255)));
}

TEST_F(RendererTest, QueuesRunNegativeZThreeDThenZeroThenPositive) {
    std::vector<int> order;
    CustomCommand commands[6];
    // Reuses the command at the given index, so one index must not be added twice before a render.
    // The 3D and transparent flags are set before the command is handed over.
    auto add = [&](int index, float z, bool is3D, bool transparent, float depth) {
        CustomCommand& c = commands[index];
        c.init(z);
        c.set3D(is3D);
        c.setTransparent(transparent);
        (void)depth;
        // The index is captured by value because the parameter is gone by the time render() calls
        // the function.
        c.func = [&order, index] { order.push_back(index); };
        renderer->addCommand(&c);
    };
    add(0, 5.0f, false, true, 0);   // 2D positive
    add(1, 0.0f, false, true, 0);   // 2D zero
    add(2, -1.0f, false, true, 0);  // 2D negative
    add(3, 0.0f, true, false, 0);   // opaque 3D
    add(4, 0.0f, true, true, 0);    // transparent 3D
    add(5, 1.0f, false, true, 0);   // 2D positive, lower Z
    renderer->render();
    // Negative Z comes first (2), then opaque 3D (3), transparent 3D (4), 2D at zero (1), and last
    // the positive ones by rising Z: 5 at 1.0 before 0 at 5.0, though 0 was added first.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1, 5, 0}));

    // In 2D-only mode (read when added) the 3D commands join the global-Z queue of their Z.
    order.clear();
    renderer->set2DOnly(true);
    add(3, 0.0f, true, false, 0);
    add(1, 0.0f, false, true, 0);
    add(2, -1.0f, false, true, 0);
    // Switched off before render(), which shows that the mode matters only while commands are
    // being added.
    renderer->set2DOnly(false);
    renderer->render();
    // Command 2 leads with Z -1; 3 and 1 share Z 0 and run in the order they were added.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));

    // In opaque-3D-only mode (read when added) only the opaque 3D commands are queued; the
    // others are not even counted as queued.
    order.clear();
    renderer->setOpaque3DOnly(true);
    // Only index 3 is both 3D and opaque: 0 to 2 are 2D, and 4 and 5 are 3D but transparent.
    for (int i = 0; i < 6; ++i) add(i, i == 2 ? -1.0f : 0.0f, i >= 3, i != 3, 0);
    renderer->setOpaque3DOnly(false);
    EXPECT_TRUE(renderer->isQueued(&commands[3]));
    EXPECT_FALSE(renderer->isQueued(&commands[4]));
    EXPECT_FALSE(renderer->isQueued(&commands[1]));
    renderer->render();
    EXPECT_EQ(order, (std::vector<int>{3}));
}

TEST_F(RendererTest, GroupedCommandsRunWhereTheGroupStands) {
    std::vector<int> order;
    CustomCommand before, inside, after;
    GroupCommand group;
    before.init(-1.0f);
    before.func = [&] { order.push_back(1); };
    group.init(0.0f);
    // The Z of 10 would put this command last in the main queue, giving 1, 3, 2. Inside the group
    // it is sorted only against the group's own commands, so it runs at the group's Z of 0.
    inside.init(10.0f);
    inside.func = [&] { order.push_back(2); };
    after.init(0.0f);
    after.func = [&] { order.push_back(3); };
    renderer->addCommand(&before);
    renderer->addCommand(&group);
    // Commands added from here to popGroup() go to the group's queue; the pop must come before
    // after is added, or that one would land in the group too.
    renderer->pushGroup(group.getRenderQueueID());
    renderer->addCommand(&inside);
    renderer->popGroup();
    renderer->addCommand(&after);
    renderer->render();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RendererTest, ProgramStateAppliesStoredValuesAndCallbacksAtEveryUse) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_color", Vec4(0, 1, 0, 1));
    state->setUniformFloat("no_such_uniform", 1.0f);  // ignored
    int calls = 0;
    // The callback gets the uniform's location and sets the value itself; it runs on apply, not on
    // registration, which the final count of 2 for two applies confirms.
    state->setUniformCallback("u_pointSize", [&](GLProgram* p, Uniform* u) {
        ++calls;
        EXPECT_EQ(p, program);
        EXPECT_EQ(u->name, "u_pointSize");
        p->setUniformLocationWith1f(u->location, 1.0f);
    });
    Director* director = Director::getInstance();
    Mat4 projection;
    // The unit square fills the whole view, so the centre pixel shows the colour that was applied.
    Mat4::createOrthographicOffCenter(0, 1, 0, 1, -1, 1, &projection);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    for (int use = 0; use < 2; ++use) {
        // Another user of the program in between must not change what the state applies.
        program->use();
        program->setUniformLocationWith4f(program->getUniformLocation("u_color"), 1, 0, 0, 1);
        // Must overwrite the red set just above with the stored green; a state that skipped values
        // it had already applied would leave the second round red.
        state->apply(Mat4::IDENTITY);
        static const float vertices[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_TRUE(colorNear(pixelAt(view, 50, 50), Color4B(0, 255, 0, 255)));
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

// Queues its own command the first time it is drawn in a frame and a transient one (capturing
// the node) when drawn again before the render, as a node captured into a texture is.
class QueueingNode : public Node {
public:
    static QueueingNode* create(std::vector<const QueueingNode*>* ran) {
        // No autorelease: the caller owns the one reference and ends the node's life with
        // release().
        auto* node = new QueueingNode();
        node->_ran = ran;
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        // A command still queued must not be initialised again, since the queue would then hold
        // the changed command twice. A second draw before the render therefore takes the transient
        // path.
        if (!renderer->isQueued(&_command)) {
            _command.init(0.0f, transform, flags);
            _command.func = [this] { _ran->push_back(this); };
            renderer->addCommand(&_command);
        } else {
            ImmediateDraw::queue(renderer, 0.0f, transform, flags, [this] { _ran->push_back(this); });
        }
    }

private:
    // Part of the node, so freeing the node destroys a command whose address the renderer may
    // still hold.
    CustomCommand _command;
    std::vector<const QueueingNode*>* _ran = nullptr;
};

}  // namespace

TEST_F(RendererTest, AVisitThatNoRenderFollowedIsDroppedWhenItsNodesAreFreed) {
    std::vector<const QueueingNode*> ran;
    // Visited twice (own and transient command) and freed without a render.
    QueueingNode* freed = QueueingNode::create(&ran);
    freed->visit(renderer, Mat4::IDENTITY, 0);
    freed->visit(renderer, Mat4::IDENTITY, 0);
    // Drops the only reference, with two commands pending that both captured this node.
    freed->release();

    QueueingNode* live = QueueingNode::create(&ran);
    live->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    // The number of entries matters as well as the address: the new node may get the freed one's
    // memory, but a leftover command would still add an extra entry.
    EXPECT_EQ(ran, std::vector<const QueueingNode*>{live});

    // The next frame queues the live node's own command again.
    ran.clear();
    live->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(ran, std::vector<const QueueingNode*>{live});
    live->release();
}
