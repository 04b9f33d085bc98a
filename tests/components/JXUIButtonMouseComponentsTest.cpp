// The UI-button and mouse components: touches, clicks, moves and the wheel through the view's
// input entry point; control-button presses through the input controller's actions 11 and 12.
#include "components/fixtures/JXInputComponentScreen.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXComponentMouseButton.h"
#include "JXComponentMouseMove.h"
#include "JXComponentMouseScroll.h"
#include "JXComponentUIButton.h"
#include "JXModelComponentMouseButton.h"
#include "JXModelComponentMouseMove.h"
#include "JXModelComponentMouseScroll.h"
#include "JXModelComponentUIButton.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXObjectModelHolder.h"
#include "JXPInputController.h"
#include "input/EventListenerMouse.h"
#include "input/EventMouse.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace componenttest;
using physicstest::set;

// A node as a UI screen makes it for a button model: the model rides on its user object.
template <class Model>
fw::Node* buttonNode(const std::string& name)
{
    auto model = Model::create();
    model->setName(name);
    fw::Node* node = fw::Node::create();
    // The component gets from a pressed node to its model through this holder; a node without one
    // is ignored, as a test below shows.
    node->setUserObject(JXObjectModelHolder::create(model));
    return node;
}

// Fixture for one button component. The stored "Enabled" is a parameter of build() because this
// component does start from it, as long as nothing is linked to that port.
class UIButton : public InputComponentScreen {
protected:
    void build(const std::string& source, bool storedEnabled)
    {
        model = add<JXModelComponentUIButton>();
        set<JXAttributeStringList>(model, "UI Buttons", source);
        set<JXAttributeBool>(model, "Enabled", storedEnabled);
        listen(model->getAttribute("Pressed"), "Pressed");
        listen(model->getAttribute("Released"), "Released");
        ComponentGraphScreen::build();
        button = runtime<JXComponentUIButton>(model);
        ASSERT_NE(button, nullptr);
    }
    void enable(bool on) { button->onBoolSignal(nullptr, model->getAttribute("Enabled"), on); }
    // Goes through the shared input controller, where press and release are two separate actions.
    // The node travels along as the sender, and it is what the component examines to decide
    // whether the control is its own.
    static void control(fw::Node* node, bool pressed)
    {
        JXPInputController* controller = JXPInputController::getInstance();
        if (pressed) {
            controller->pressAction(JXComponentUIButton::kControlPressedAction, node);
        } else {
            controller->releaseAction(JXComponentUIButton::kControlReleasedAction, node);
        }
    }
    // Presses and releases the control, then touches the screen once; what arrived.
    Log pressEverything(fw::Node* node)
    {
        // Control and touch are both exercised in every case. A component listening to both would
        // log six entries instead of three, so the comparison also catches a source that should
        // have stayed silent.
        control(node, true);
        control(node, false);
        touchDown(10, 10);
        touchUp();
        return received();
    }

    std::shared_ptr<JXModelComponentUIButton> model;
    JXComponentUIButton* button = nullptr;
};

// Pressed false comes before Released true here, the reverse of the order the touch and
// mouse-button components use.
const Log kPressAndRelease{"bool Pressed true", "bool Pressed false", "bool Released true"};

struct SourceCase {
    const char* source;       // "UI Buttons"
    bool storedEnabled;
    const char* controlName;  // of a control button pressed and released
    // For "kScreen" the touch is what is heard, for a control designation the control; the log
    // looks the same either way.
    bool heard;               // the press and release of the control or the touch were reported
};

class UIButtonSources : public UIButton, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(UIButtonSources, OnlyTheChosenSourceIsHeardWhileEnabled)
{
    const SourceCase& c = GetParam();
    build(c.source, c.storedEnabled);
    EXPECT_EQ(pressEverything(buttonNode<JXModelObjectButtonControl>(c.controlName)), c.heard ? kPressAndRelease : Log{})
        << "\"" << c.source << "\" with a control named \"" << c.controlName << "\"";
}

// The controls named "kNone" and "kScreen" check that these words are not matched as control
// names. "Game-" leaves an empty name, which matches a control with an empty name and not one
// called "Game-".
INSTANTIATE_TEST_SUITE_P(
    Designations, UIButtonSources,
    ::testing::Values(SourceCase{"kNone", true, "kNone", false},
                      SourceCase{"kScreen", true, "kScreen", true},   // heard through the touch
                      SourceCase{"kScreen", false, "kScreen", false},
                      SourceCase{"Game-Jump", true, "Jump", true},
                      SourceCase{"Game-Jump", true, "Game-Jump", false},
                      SourceCase{"Game-Jump", false, "Jump", false},
                      SourceCase{"Jump", true, "Jump", true},
                      SourceCase{"Game-", true, "", true},
                      SourceCase{"Game-", true, "Game-", false},
                      SourceCase{"Game-Jump-High", true, "Jump-High", true},
                      SourceCase{"Game-Jump\nnote", true, "Jump", true}));

TEST(UIButtonDesignation, TheNameIsTheRestOfTheFirstDashsLine)
{
    EXPECT_EQ(JXComponentUIButton::controlNameOf("Game-Jump"), "Jump");
    EXPECT_EQ(JXComponentUIButton::controlNameOf("Jump"), "Jump");
    // A dash at the very end gives an empty name, not the whole text as when there is no dash.
    EXPECT_EQ(JXComponentUIButton::controlNameOf("Game-"), "");
    // The cut is at the first dash, so later dashes stay part of the name.
    EXPECT_EQ(JXComponentUIButton::controlNameOf("A-B-C"), "B-C");
    // The name stops at the line break, and the carriage return before it is not kept either.
    EXPECT_EQ(JXComponentUIButton::controlNameOf("A-B\r\nC"), "B");
    // The dash is looked for in the whole text, so a line without one ahead of it is dropped with
    // the rest of the prefix.
    EXPECT_EQ(JXComponentUIButton::controlNameOf("Two\nlines-x"), "x");
}

TEST_F(UIButton, AScreenTouchBegunWhileDisabledIsNotClaimed)
{
    build("kScreen", false);
    touchDown(10, 10);
    // Enabling comes too late for this touch: whether it is claimed was settled when it began, so
    // its end is not reported.
    enable(true);
    touchUp();
    EXPECT_TRUE(received().empty());

    // Claimed while enabled, its end is reported whatever the switch says by then.
    touchDown(10, 10);
    enable(false);
    touchUp();
    EXPECT_EQ(received(), kPressAndRelease);
}

TEST_F(UIButton, AControlReleasedAfterDisablingIsNotReportedAndSwitchesAreIgnored)
{
    build("Game-Jump", true);
    fw::Node* jump = buttonNode<JXModelObjectButtonControl>("Jump");
    control(jump, true);
    // For a control the switch is consulted at the release too, unlike a claimed screen touch. The
    // log therefore stops at Pressed true, with no Pressed false to follow.
    enable(false);
    control(jump, false);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));

    // Enabled again first, so the silence below comes from the senders and not from the switch.
    enable(true);
    // Same name as the wanted control, but a switch model: the name alone is not enough, the
    // model's type has to fit as well.
    fw::Node* switchJump = buttonNode<JXModelObjectButtonSwitch>("Jump");
    control(switchJump, true);
    control(switchJump, false);
    control(fw::Node::create(), true);  // no model holder
    // The action may arrive without any node, which must be ignored and not dereferenced.
    control(nullptr, true);
    EXPECT_TRUE(received().empty());
}

TEST_F(UIButton, ALinkedEnabledWaitsForItsSignal)
{
    // Set up by hand, not with the fixture's build(), because the link to "Enabled" has to exist
    // before the component is made.
    model = add<JXModelComponentUIButton>();
    set<JXAttributeStringList>(model, "UI Buttons", "kScreen");
    set<JXAttributeBool>(model, "Enabled", true);
    auto source = add<JXRecordingModel>();
    auto* output = new JXAttributeBool("Out", source.get());
    output->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    output->connect(model->getAttribute("Enabled"));
    listen(model->getAttribute("Pressed"), "Pressed");
    ComponentGraphScreen::build();
    button = runtime<JXComponentUIButton>(model);
    ASSERT_NE(button, nullptr);
    // The model stores true, but with a link on the port that value does not count: the component
    // stays off until a signal arrives.
    EXPECT_FALSE(button->isEnabled());
    enable(true);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(UIButton, NoCallbackOutlivesTheComponent)
{
    JXPInputController* controller = JXPInputController::getInstance();
    // The controller's reference count stands in for the registrations: it rises while the
    // component is set up and must return to exactly this number.
    const unsigned int references = controller->getReferenceCount();
    auto made = JXModelComponentUIButton::create();
    set<JXAttributeStringList>(made, "UI Buttons", "Game-Jump");
    // Made directly and not through an entity, so that the test alone decides when the component
    // goes away.
    auto* component = new JXComponentUIButton();
    component->initWithModel(made);
    EXPECT_GT(controller->getReferenceCount(), references);
    component->release();
    EXPECT_EQ(controller->getReferenceCount(), references);
    // A callback left behind would run on the deleted component (the sanitizer build sees it).
    fw::Node* jump = buttonNode<JXModelObjectButtonControl>("Jump");
    // The name matches the designation, so a callback still registered would go on to use the
    // component.
    control(jump, true);
    control(jump, false);
    controller->notifyAction(jump, JXComponentUIButton::kControlPressedAction, 0);
}

// Records the mouse events as the platform hands them out, beside the components.
class MouseProbe {
public:
    MouseProbe()
    {
        listener = fw::EventListenerMouse::create();
        listener->onMouseMove = [this](fw::EventMouse* event) { moves.push_back(event->getCursorY()); };
        listener->onMouseScroll = [this](fw::EventMouse* event) {
            scrolls.emplace_back(event->getScrollX(), event->getScrollY());
        };
        fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
    }
    // The callbacks capture this, so the listener has to leave the dispatcher before the probe is
    // gone.
    ~MouseProbe() { fw::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }

    fw::EventListenerMouse* listener = nullptr;
    std::vector<float> moves;  // GL cursor y
    std::vector<fw::Vec2> scrolls;
};

class MouseComponents : public InputComponentScreen {
protected:
    // The attribute's name doubles as the label in the log. Call it before build(). For "Pressed"
    // the matching "Released" is recorded as well, since the order of the two is part of what is
    // tested.
    template <class Model>
    std::shared_ptr<Model> make(const std::string& output)
    {
        auto made = add<Model>();
        listen(made->getAttribute(output), output);
        if (output == "Pressed") listen(made->getAttribute("Released"), "Released");
        return made;
    }
    // Takes GLFW's button and action codes, the form in which the view receives them from the
    // window.
    void click(int glfwButton, int action) { view->handleMouseButton(glfwButton, action); }
};

TEST_F(MouseComponents, TheChosenButtonReportsReleasedBeforePressedFalse)
{
    auto right = make<JXModelComponentMouseButton>("Pressed");
    // The list's text is the button's number: "1" is the right button, GLFW_MOUSE_BUTTON_RIGHT.
    set<JXAttributeStringList>(right, "Mouse Buttons", "1");
    build();
    click(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    click(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_TRUE(received().empty());
    click(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    EXPECT_EQ(received(), (Log{"bool Pressed true"}));
    click(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    EXPECT_EQ(received(), (Log{"bool Released true", "bool Pressed false"}));

    set<JXAttributeStringList>(right, "Mouse Buttons", "abc");  // read at every event: the left button
    click(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    click(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    EXPECT_TRUE(received().empty());
    click(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    click(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    EXPECT_EQ(received(), (Log{"bool Pressed true", "bool Released true", "bool Pressed false"}));
}

TEST_F(MouseComponents, PositionCountsUpFromTheBottomAndScrollIsPassedThrough)
{
    make<JXModelComponentMouseMove>("Position");
    make<JXModelComponentMouseScroll>("Scroll");
    build();
    // Listens to the same events as the components, which gives the values to compare with without
    // repeating the view's conversions here.
    MouseProbe probe;
    const float height = fw::Director::getInstance()->getWinSize().height;
    const fw::Vec2 pixels[] = {{0, 0}, {10, 20}, {63, 63}, {30, 200}};
    for (const fw::Vec2& pixel : pixels) view->handleMouseMove(pixel.x, pixel.y);
    view->handleMouseScroll(1.5, 2.0);
    view->handleMouseScroll(0.0, -3.0);

    const Log log = received();
    // Four moves and two wheel turns make six entries, positions at 0 to 3 and scrolls at 4 and 5.
    // These checks are fatal because the loops below index by those numbers.
    ASSERT_EQ(log.size(), 6u);
    ASSERT_EQ(probe.moves.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // A logged line such as "vec2 Position 10 20" is split at its blanks into type, label, x
        // and y.
        std::istringstream sent(log[i]);
        std::string kind, port;
        float x = 0, y = 0;
        sent >> kind >> port >> x >> y;
        EXPECT_EQ(port, "Position");
        // The y that is sent and the event's cursor y are mirror images and add up to the window
        // height: in a window 100 high, 30 on one side would pair with 70 on the other.
        EXPECT_FLOAT_EQ(y + probe.moves[i], height) << log[i];
    }
    ASSERT_EQ(probe.scrolls.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        std::ostringstream expected;
        expected << "vec2 Scroll " << probe.scrolls[i].x << ' ' << probe.scrolls[i].y;
        // Scroll entries follow the four positions, hence the offset of 4. The event's values must
        // come out unchanged, both axes included.
        EXPECT_EQ(log[4 + i], expected.str());
    }
    // The view was given (1.5, 2.0), so the vertical sign is turned before the event reaches the
    // listeners. The comparison with the probe alone would not notice if that changed, as both
    // sides would change together.
    EXPECT_EQ(log[4], "vec2 Scroll 1.5 -2");
}

}  // namespace
