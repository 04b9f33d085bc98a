// The touch and joystick components, fed through the view's input entry point (the left mouse
// button is touch 0) and, for a second finger, through touch events of the dispatcher.
#include "components/fixtures/JXInputComponentScreen.h"

#include "JXAttributeBool.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXComponentJoystick.h"
#include "JXComponentTouch.h"
#include "JXModelComponentJoystick.h"
#include "JXModelComponentTouch.h"
#include "input/EventTouch.h"
#include "input/Touch.h"

namespace {

using namespace componenttest;
using physicstest::set;

// Fixture with one touch component whose two outputs are recorded. Reading the log with received()
// also empties it, so each expectation covers just what arrived since the previous read.
class TouchComponent : public InputComponentScreen {
protected:
    void SetUp() override
    {
        InputComponentScreen::SetUp();
        // A skip in the base SetUp only returns from that function; without this check the code
        // below would go on to build on a screen that was not prepared.
        if (IsSkipped()) return;
        model = add<JXModelComponentTouch>();
        set<JXAttributeBool>(model, "Enabled", true);  // stored, never read
        listen(model->getAttribute("Pressed"), "Pressed");
        listen(model->getAttribute("Released"), "Released");
        build();
        touch = runtime<JXComponentTouch>(model);
        ASSERT_NE(touch, nullptr);
    }
    // Hands the signal directly to the component with no sender; the value stored in the model
    // stays true throughout.
    void enable(bool on) { touch->onBoolSignal(nullptr, model->getAttribute("Enabled"), on); }
    // A touch phase of one more finger, as a multi-touch screen reports it.
    void finger(fw::Touch* t, fw::EventTouch::EventCode code)
    {
        fw::EventTouch event;
        event.setEventCode(code);
        // The event lists only the finger whose phase changed, even while another is still down.
        event.setTouches({t});
        dispatch(&event);
    }

    std::shared_ptr<JXModelComponentTouch> model;
    JXComponentTouch* touch = nullptr;
};

TEST_F(TouchComponent, NothingIsSentUntilEnabledArrivesWhateverTheModelStores)
{
    touchDown(10, 10);
    EXPECT_TRUE(touch->isTouching());
    touchUp();
    EXPECT_FALSE(touch->isTouching());
    EXPECT_TRUE(received().empty());

    enable(true);
    touchDown(10, 10);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));
    touchUp();
    EXPECT_EQ(received(), (Log{"bool Released true", "bool Pressed false"}));
}

TEST_F(TouchComponent, SwitchingDuringAHeldTouchSendsPressedWithTheNewValue)
{
    touchDown(10, 10);
    // Enabling under a held finger reports the press at once, without waiting for a new touch.
    enable(true);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));
    enable(true);  // no change, nothing sent
    touch->onBoolSignal(nullptr, model->getAttribute("Pressed"), false);  // not the "Enabled" port
    EXPECT_TRUE(received().empty());
    touchUp();
    EXPECT_EQ(received(), (Log{"bool Released true", "bool Pressed false"}));

    touchDown(10, 10);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));
    // Disabling under a held finger sends only Pressed false. Released is not sent, neither now
    // nor when the finger lifts.
    enable(false);
    EXPECT_EQ(received(), (Log{"bool Pressed false"}));
    touchUp();
    EXPECT_TRUE(received().empty());
}

TEST_F(TouchComponent, LiftingTheFirstOfTwoFingersEndsTheTouch)
{
    enable(true);
    auto* first = new fw::Touch();
    auto* second = new fw::Touch();
    // The autorelease pool takes over the reference from new, so the test never releases the
    // touches itself.
    first->autorelease();
    second->autorelease();
    first->setTouchInfo(0, 10, 10);
    second->setTouchInfo(1, 30, 30);
    finger(first, fw::EventTouch::EventCode::BEGAN);
    finger(second, fw::EventTouch::EventCode::BEGAN);
    // Fingers are not counted: the second one sends Pressed true again.
    EXPECT_EQ(received(), (Log{"bool Pressed true", "bool Pressed true"}));
    finger(first, fw::EventTouch::EventCode::ENDED);
    EXPECT_FALSE(touch->isTouching());
    EXPECT_EQ(received(), (Log{"bool Released true", "bool Pressed false"}));
    enable(false);  // no touch is held any more: nothing to end
    EXPECT_TRUE(received().empty());
    finger(second, fw::EventTouch::EventCode::ENDED);
    EXPECT_TRUE(received().empty());
}

class Joystick : public InputComponentScreen {
protected:
    // Hides the base build(), which is therefore called by its qualified name. Attributes and
    // listeners are set before that call, so they are in place when the component is made.
    void build(const std::string& style)
    {
        model = add<JXModelComponentJoystick>();
        set<JXAttributeStringList>(model, "Control Style", style);
        set<JXAttributePoint>(model, "Offest", fw::Vec2(2, 3));
        // Offset and scale differ between the axes, so swapped axes would show up in the numbers.
        // An axis is sent as (raw + offset) * scale.
        set<JXAttributePoint>(model, "Scale", fw::Vec2(10, 100));
        listen(model->getAttribute("X"), "X");
        listen(model->getAttribute("Y"), "Y");
        ComponentGraphScreen::build();
        ASSERT_NE(runtime<JXComponentJoystick>(model), nullptr);
    }

    std::shared_ptr<JXModelComponentJoystick> model;
};

TEST_F(Joystick, RelativeSendsTheDragThroughOffsetAndScaleAndPlainZeroAtTheEnd)
{
    build("kControlStyleRelative");
    touchDown(10, 20);
    // The drag is still zero at touch down: (0 + 2) * 10 = 20 and (0 + 3) * 100 = 300.
    EXPECT_EQ(received(), (Log{"float X 20", "float Y 300"}));
    touchUp();
    // The closing zero bypasses offset and scale, which would have turned it into 20 and 300
    // again.
    EXPECT_EQ(received(), (Log{"float X 0", "float Y 0"}));

    touchDown(10, 20);
    view->handleMouseMove(14, 30);  // right and down the screen: both raw axes positive
    // The last pair is the drag (4, 10): (4 + 2) * 10 = 60 and (10 + 3) * 100 = 1300.
    EXPECT_EQ(received(), (Log{"float X 20", "float Y 300", "float X 60", "float Y 1300"}));
    set<JXAttributePoint>(model, "Scale", fw::Vec2(1, 1));  // read at the next event
    view->handleMouseMove(12, 15);
    // The drag counts from the touch's start (10, 20), not from the previous point: (2, -5) gives
    // 2 + 2 = 4 and -5 + 3 = -2.
    EXPECT_EQ(received(), (Log{"float X 4", "float Y -2"}));
}

TEST_F(Joystick, AbsoluteFollowsTheFingersViewPositionAndKeepsItAtTheEnd)
{
    build("kControlStyleAbsolute");
    touchDown(10, 20);
    view->handleMouseMove(30, 40);
    // The position itself is the raw value: (10 + 2) * 10 = 120 and (20 + 3) * 100 = 2300, then
    // (30 + 2) * 10 = 320 and (40 + 3) * 100 = 4300.
    EXPECT_EQ(received(), (Log{"float X 120", "float Y 2300", "float X 320", "float Y 4300"}));
    touchUp();
    EXPECT_TRUE(received().empty());
}

}  // namespace
