// The joystick and the swipe control, made by the screens' widget factory and fed through the
// view's input entry point (frame pixels from the top-left; the view's frame is its design size).
// The joystick is watched through the player characters it moves, the swipe control through the
// input controller's action callbacks, with the steady clock faked.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXComponent.h"
#include "JXModelObjectManipulator.h"
#include "JXModelObjectSwipeControl.h"
#include "JXObjectModelHolder.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectButtonJoystick.h"
#include "JXPObjectSwipeControl.h"
#include "JXPScreenWidgetFactory.h"
#include "base/Clock.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "ui/fixtures/OffscreenSceneTest.h"

namespace {

// Frame height in points, used to flip y between the scene and the frame; as a scene y it is also
// the view's top edge, which frame pixels count as 0.
constexpr float kTouchHeight = 640.0f;

// The touch widgets' models share the placed-object transform.
void place(JXModel& model, fw::Vec2 position, fw::Vec2 scale, float rotation = 0.0f)
{
    // The lookups go by attribute name and the results are used directly, so a model passed in
    // must carry all three attributes. The rotation is in degrees.
    model.getAttribute<JXAttributePoint>("Position")->setValue(position, true);
    model.getAttribute<JXAttributePoint>("Scale")->setValue(scale, true);
    model.getAttribute<JXAttributeFloat>("Rotation")->setValue(rotation, true);
}

// Gives each test its own input controller and a one-finger touch driven by the left mouse button.
// Tests speak in scene points; press() and moveTo() do the flip to frame pixels.
class TouchControlTest : public uitest::OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        // Returning here ends only this SetUp, so a derived SetUp has to test the view again. The
        // controller then stays null.
        if (!view) return;
        JXPInputController::destroyInstance();
        controller = JXPInputController::getInstance();
    }
    void TearDown() override
    {
        // Ends a touch that an early return from a failed ASSERT may have left down, while the
        // controller still exists.
        if (view) lift();
        JXPInputController::destroyInstance();
        // The fake clock is global state, so it is put back even for tests that never set it.
        fw::Clock::useSystem();
        OffscreenSceneTest::TearDown();
    }

    // Touches in scene points (origin bottom-left), turned into the window's frame pixels.
    void press(fw::Vec2 p)
    {
        // The button call carries no position, so the pointer must be moved first. Scene (500,
        // 300) goes in as frame (500, 340).
        view->handleMouseMove(p.x, kTouchHeight - p.y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }
    void moveTo(fw::Vec2 p) { view->handleMouseMove(p.x, kTouchHeight - p.y); }
    void lift() { view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE); }

    JXPInputController* controller = nullptr;
};

// ---- joystick -----------------------------------------------------------------------------------

class JoystickTest : public TouchControlTest {
protected:
    // Puts a joystick centred on (500, 300) into the scene. A failed cast is reported with EXPECT,
    // since ASSERT cannot be used in a function that returns a value; callers therefore check the
    // result for null themselves.
    JXPObjectButtonJoystick* joystick(const std::string& style, float sensitivity, float rotation = 0.0f,
                                      fw::Vec2 scale = fw::Vec2(2, 2))
    {
        auto model = JXModelObjectManipulator::create();
        place(*model, fw::Vec2(500, 300), scale, rotation);
        model->getAttribute<JXAttributeFloat>("Sensitivity")->setValue(sensitivity, true);
        model->getAttribute<JXAttributeStringList>("Control Style")->setValue(style, true);
        auto* node = dynamic_cast<JXPObjectButtonJoystick*>(JXPScreenWidgetFactory::get().createJoystick(model));
        EXPECT_NE(node, nullptr);
        if (node) scene->addChild(node);
        return node;
    }
};

// With scale (2, 1) the area spans x 400 to 600 and y 250 to 350. Apart from the centre, the
// probes lie 5 points to either side of a border, so a wrong width or height flips at least one
// case.
TEST_F(JoystickTest, TheTouchAreaFollowsTheModelScaleAndATouchOutsideIsNotClaimed)
{
    JXPObjectAssetCharacter* character = fieldtest::registerCharacter(controller);
    JXPObjectButtonJoystick* stick = joystick("", 1.0f, 0.0f, fw::Vec2(2, 1));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->getPosition(), fw::Vec2(500, 300));
    EXPECT_EQ(stick->getScaleX(), 1.0f) << "the node itself is not scaled";

    struct Case {
        fw::Vec2 at;
        bool claimed;
    };
    // 200 x 100 centred on (500, 300).
    const Case cases[] = {{{500, 300}, true},  {{405, 300}, true},  {{595, 345}, true}, {{500, 255}, true},
                          {{395, 300}, false}, {{605, 300}, false}, {{500, 355}, false}, {{500, 245}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // A marker that neither a drag nor a release produces here, so an unclaimed touch can be
        // told from one that set zero.
        character->setMoveDirection(fw::Vec2(7, 7));
        press(c.at);
        moveTo(c.at + fw::Vec2(20, 0));
        if (c.claimed) {
            // 20 points at sensitivity 1 give 20 x 0.01 = 0.2; the empty style scales like the
            // relative one.
            EXPECT_NEAR(character->getMoveDirection().x, 0.2f, 1e-4f);
        } else {
            EXPECT_EQ(character->getMoveDirection(), fw::Vec2(7, 7)) << "moves of an unclaimed touch reach nothing";
            EXPECT_EQ(stick->getStickVector(), fw::Vec2(0, 0));
        }
        lift();
    }
}

TEST_F(JoystickTest, RelativeStyleSetsTheScaledTurnedDragAndZeroOnRelease)
{
    struct Case {
        const char* name;
        float sensitivity;
        float rotation;
        fw::Vec2 drag;  // scene points, y up
        // Expected result: drag x sensitivity / 100, then turned by the rotation. For (20, 10) at
        // sensitivity 3 that is (0.6, 0.3); a drag to the right turned by 90 degrees points up.
        fw::Vec2 vector;
    };
    const Case cases[] = {
        // 100 right and 50 down on the screen: view delta (100, 50), y negated.
        {"unturned", 1.0f, 0.0f, {100, -50}, {1.0f, -0.5f}},
        {"sensitivity 3", 3.0f, 0.0f, {20, 10}, {0.6f, 0.3f}},
        {"turned 90 degrees", 1.0f, 90.0f, {100, 0}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->reset();
        JXPObjectAssetCharacter* character = fieldtest::registerCharacter(controller);
        JXPObjectButtonJoystick* stick = joystick("kControlStyleRelative", c.sensitivity, c.rotation);
        ASSERT_NE(stick, nullptr);
        press(fw::Vec2(500, 300));
        // The stop halfway shows that the vector is measured from where the touch began. For a
        // drag of 100, adding up both offsets would give 1.5 and the last step alone 0.5, instead
        // of 1.0.
        moveTo(fw::Vec2(500, 300) + c.drag * 0.5f);
        moveTo(fw::Vec2(500, 300) + c.drag);
        EXPECT_NEAR(character->getMoveDirection().x, c.vector.x, 1e-4f);
        EXPECT_NEAR(character->getMoveDirection().y, c.vector.y, 1e-4f);
        EXPECT_NEAR(stick->getStickVector().x, c.vector.x, 1e-4f);
        EXPECT_NEAR(stick->getStickVector().y, c.vector.y, 1e-4f);
        lift();
        EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0, 0));
        EXPECT_EQ(stick->getStickVector(), fw::Vec2(0, 0));
        // The next case puts its joystick in the same place, so this one must not be there to take
        // the touch.
        stick->removeFromParent();
    }
}

TEST_F(JoystickTest, AbsoluteStyleDragsTheCharactersAtEachMoveAndKeepsItsStickVector)
{
    // The characters' analog move is a fraction of the move speed; 1 makes it the drag itself, and
    // a move vector set in between would replace the sum.
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    tuning->saveValues();
    tuning->setMoveSpeed(fw::Vec2(1, 1));
    JXPObjectAssetCharacter* character = fieldtest::registerCharacter(controller);
    JXPObjectButtonJoystick* stick = joystick("kControlStyleAbsolute", 2.0f);
    ASSERT_NE(stick, nullptr);

    press(fw::Vec2(500, 300));
    moveTo(fw::Vec2(510, 300));
    EXPECT_NEAR(character->getMoveDirection().x, 2.0f, 1e-4f);  // 2 x 10 x 0.1
    // This move goes (10, -5) further, which adds 2 x 0.1 x (10, -5) = (2, -1) to the (2, 0)
    // already there.
    moveTo(fw::Vec2(520, 295));
    EXPECT_NEAR(character->getMoveDirection().x, 4.0f, 1e-4f);
    EXPECT_NEAR(character->getMoveDirection().y, -1.0f, 1e-4f);
    EXPECT_NEAR(stick->getStickVector().x, 4.0f, 1e-4f);
    EXPECT_NEAR(stick->getStickVector().y, -1.0f, 1e-4f);

    lift();
    // The settings instance is shared, so the move speed saved at the start goes back for later
    // tests.
    tuning->restoreValues();
    EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0, 0)) << "lifting sets the move vector (0, 0)";
    EXPECT_NEAR(stick->getStickVector().x, 4.0f, 1e-4f) << "the drag is kept";
}

// ---- swipe control ------------------------------------------------------------------------------

class SwipeTest : public TouchControlTest {
protected:
    void SetUp() override
    {
        TouchControlTest::SetUp();
        if (!view) return;
        // Time now stands still except for advance(), which makes the limits around half a second
        // exact.
        fw::Clock::setFake(1'000'000'000, 0);
        // Relies on the four action codes being consecutive; the cases below use 13 left, 14
        // right, 15 up and 16 down.
        for (int code = JXPObjectSwipeControl::kActionLeft; code <= JXPObjectSwipeControl::kActionDown; ++code) {
            controller->addActionCallback(code, &component, [this, code](fw::Node* sender) {
                sent.push_back(code);
                senders.push_back(sender);
            }, 0);
        }
    }
    void TearDown() override
    {
        // Must come before the base TearDown, which destroys the controller this pointer refers
        // to. It also drops the callbacks while the vectors they write to are still alive.
        if (controller) controller->removeActionCallbacks(&component);
        TouchControlTest::TearDown();
    }

    JXPObjectSwipeControl* swipeControl(fw::Vec2 position, fw::Vec2 scale)
    {
        auto model = JXModelObjectSwipeControl::create();
        place(*model, position, scale);
        auto* node = dynamic_cast<JXPObjectSwipeControl*>(JXPScreenWidgetFactory::get().createSwipeControl(model));
        EXPECT_NE(node, nullptr);
        if (node) scene->addChild(node);
        return node;
    }

    // Serves only as the key under which the callbacks are added and later removed together.
    JXComponent component;
    std::vector<int> sent;
    // Filled in step with sent: entry i is the node that sent code i.
    std::vector<fw::Node*> senders;
};

// A stroke counts once it is more than 30 points from its start along one axis, less than 0.5 s
// after the press, and a touch sends at most one action.
TEST_F(SwipeTest, StrokesSendOneActionWithinHalfASecond)
{
    struct Step {
        double ms;      // since the touch came down
        fw::Vec2 move;  // from the start, scene points, y up
    };
    struct Case {
        const char* name;
        fw::Vec2 start;
        std::vector<Step> steps;
        std::vector<int> sent;
    };
    const fw::Vec2 centre(500, 300);
    // In the first case 20 points at 100 ms are too few, 40 at 300 ms send 14, and the swing to
    // -40 at 350 ms would be a left stroke had the touch not already sent its action.
    const Case cases[] = {
        {"right within 0.3 s, then left in the same touch", centre, {{100, {20, 0}}, {300, {40, 0}}, {350, {-40, 0}}},
         {14}},
        {"0.6 s to cross 30 points", centre, {{300, {20, 0}}, {600, {40, 0}}}, {}},
        {"just under 0.5 s", centre, {{499, {31, 0}}}, {14}},
        {"exactly 0.5 s", centre, {{500, {31, 0}}}, {}},
        {"30 points is not enough", centre, {{100, {30, 0}}, {200, {0, -30}}}, {}},
        {"right and down: the horizontal rule first", centre, {{100, {40, -40}}}, {14}},
        {"left", centre, {{100, {-40, 0}}}, {13}},
        {"up", centre, {{100, {0, 40}}}, {15}},
        {"down", centre, {{100, {0, -40}}}, {16}},
        {"outside the area", fw::Vec2(500, 460), {{100, {40, 0}}}, {}},
    };
    // One control serves all the cases, so they also show that a touch which sent an action does
    // not block the next one.
    JXPObjectSwipeControl* control = swipeControl(centre, fw::Vec2(2, 2));
    ASSERT_NE(control, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        senders.clear();
        press(c.start);
        double now = 0.0;
        for (const Step& step : c.steps) {
            // Step times count from the press while the clock takes nanoseconds to add, so 100,
            // 300 and 350 ms become advances of 100, 200 and 50 ms.
            fw::Clock::advance(static_cast<int64_t>((step.ms - now) * 1'000'000));
            now = step.ms;
            moveTo(c.start + step.move);
        }
        lift();
        EXPECT_EQ(sent, c.sent);
        for (fw::Node* sender : senders) EXPECT_EQ(sender, control);
    }
}

// In frame pixels the two starts are (0, 340) and (500, 0), each with one coordinate at exactly 0.
TEST_F(SwipeTest, AStrokeFromTheViewsLeftOrTopEdgeSendsNothing)
{
    struct Case {
        const char* name;
        fw::Vec2 position;  // of the control; the touch starts on the edge
        fw::Vec2 start;
        fw::Vec2 move;
    };
    const Case cases[] = {
        {"left edge", {0, 300}, {0, 300}, {60, 0}},
        {"top edge", {500, kTouchHeight}, {500, kTouchHeight}, {60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        JXPObjectSwipeControl* control = swipeControl(c.position, fw::Vec2(2, 2));
        ASSERT_NE(control, nullptr);
        press(c.start);
        // 100 ms and 60 points satisfy the time and distance rules, which leaves the edge as the
        // only reason for sending nothing.
        fw::Clock::advance(100'000'000);
        moveTo(c.start + c.move);
        lift();
        EXPECT_TRUE(sent.empty());
        // The same stroke one point in sends its action.
        press(c.start + fw::Vec2(1, -1));
        moveTo(c.start + fw::Vec2(1, -1) + c.move);
        lift();
        // The list was not cleared between the strokes, so a single 14 accounts for both of them.
        EXPECT_EQ(sent, std::vector<int>{14});
        control->removeFromParent();
    }
}

TEST_F(SwipeTest, TheControlCarriesItsModelAndAControlWithoutOneClaimsNothing)
{
    auto model = JXModelObjectSwipeControl::create();
    place(*model, fw::Vec2(500, 300), fw::Vec2(2, 2));
    auto* control = dynamic_cast<JXPObjectSwipeControl*>(JXPScreenWidgetFactory::get().createSwipeControl(model));
    ASSERT_NE(control, nullptr);
    scene->addChild(control);
    EXPECT_EQ(JXObjectModelHolder::modelOf(control), model);
    // The local pointer still holds the model, so only the control lets go of it here.
    control->setModel(nullptr);
    EXPECT_EQ(control->getPosition(), fw::Vec2(0, 0));
    EXPECT_EQ(JXObjectModelHolder::modelOf(control), nullptr);
    // The control now sits at (0, 0). Starting one point in keeps clear of the edge rule, and 59
    // points with no time passing would otherwise count as a right stroke, so silence comes from
    // the absent model.
    press(fw::Vec2(1, 1));
    moveTo(fw::Vec2(60, 1));
    lift();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
