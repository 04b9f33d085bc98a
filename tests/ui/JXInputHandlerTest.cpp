// The input handler and the touch-handler base, fed through the view's input entry point as the
// window reports input (frame pixels from the top-left, GLFW buttons and actions).
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "JXInputHandler.h"
#include "JXPObjectTouchHandler.h"
#include "platform/fixtures/GLTestSupport.h"

namespace {

// Feeds cursor moves and mouse buttons into an offscreen view of 1136 by 640 and reads back what
// the input handler singleton and touch handlers report. Set-up gives the design the same size as
// the frame, so one frame pixel is one design point, starts an empty scene and then replaces the
// singleton, so each test begins with a new handler. A press is a move followed by a button event,
// because the button call carries no position. Tear-down releases the left button before it
// destroys the handler, so a test that ends with the button down leaves no open press behind.
class InputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::EXACT_FIT);
        fwtest::runScene(fw::Scene::create());
        JXInputHandler::destroyInstance();
        handler = JXInputHandler::getInstance();
    }
    void TearDown() override
    {
        // Tear-down runs even when set-up skipped the test, and then there is no view to restore.
        if (!view) return;
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        JXInputHandler::destroyInstance();
        view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::UNKNOWN);
    }
    void press(double x, double y)
    {
        view->handleMouseMove(x, y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }

    fw::GLView* view = nullptr;
    JXInputHandler* handler = nullptr;
};

// Records the touches it claims.
struct CountingTouchHandler : JXPObjectTouchHandler {
    bool onTouchBegan(fw::Touch*, fw::Event*) override
    {
        ++began;
        return true;
    }
    void onTouchMoved(fw::Touch*, fw::Event*) override {}
    void onTouchEnded(fw::Touch*, fw::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

TEST_F(InputHandlerTest, TouchPositionsCountFromTheTopEdgeAndClearWhenTheTouchEnds)
{
    press(0, 0);
    EXPECT_TRUE(handler->hasTouch());
    EXPECT_NEAR(handler->getStartTouchPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(handler->getStartTouchPosition().y, 0.0f, 0.01f);

    // One hundredth short of the frame height keeps the cursor inside the frame. The position read
    // back is about 639.99, so 640 is checked with a tolerance of 0.02, not 0.01.
    view->handleMouseMove(0, 639.99);  // the bottom-left corner
    EXPECT_NEAR(handler->getCurrentTouchPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(handler->getCurrentTouchPosition().y, 640.0f, 0.02f);
    EXPECT_NEAR(handler->getStartTouchPosition().y, 0.0f, 0.01f);

    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_FALSE(handler->hasTouch());
    EXPECT_EQ(handler->getStartTouchPosition(), fw::Vec2(0, 0));
    EXPECT_EQ(handler->getCurrentTouchPosition(), fw::Vec2(0, 0));

    press(0, 639.99);
    EXPECT_NEAR(handler->getStartTouchPosition().y, 640.0f, 0.02f);
}

TEST_F(InputHandlerTest, MouseButtonsAreASetAndTheCursorCountsFromTheTopEdge)
{
    view->handleMouseMove(100, 40);
    EXPECT_NEAR(handler->getMousePosition().x, 100.0f, 0.01f);
    EXPECT_NEAR(handler->getMousePosition().y, 40.0f, 0.01f);

    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    // The repeated press has no release between. If presses were counted, the single release below
    // would leave the button down; in a set it clears it.
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    EXPECT_TRUE(handler->isMouseButtonPressed(GLFW_MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(handler->isMouseButtonPressed(GLFW_MOUSE_BUTTON_MIDDLE));
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    EXPECT_FALSE(handler->isMouseButtonPressed(GLFW_MOUSE_BUTTON_RIGHT));
}

TEST_F(InputHandlerTest, HandlersOfEqualPrioritySeeTheSameTouchAndLeaveWithTheirListener)
{
    auto other = std::make_unique<CountingTouchHandler>();
    other->registerTouchListener(1);
    press(10, 10);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_EQ(other->began, 1);
    EXPECT_EQ(other->ended, 1);

    // The handler's own listener went with it: a second handler made afterwards is the only one
    // that still counts.
    other.reset();
    auto later = std::make_unique<CountingTouchHandler>();
    later->registerTouchListener(1);
    later->registerTouchListener(1);  // a second registration replaces the first listener
    press(10, 10);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    // With both registrations alive, this one press would have been counted twice.
    EXPECT_EQ(later->began, 1);
    EXPECT_TRUE(handler->getCurrentTouchPosition() == fw::Vec2(0, 0));
}

}  // namespace
