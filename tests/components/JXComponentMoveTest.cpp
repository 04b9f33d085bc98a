// The move component on 2D asset objects: the controls, collisions and start event that move it,
// the velocities it writes, its timeout, its order among the move components of one object and
// its wait for an iso-jump in the air, and what a dead owner allows.
#include "components/fixtures/JXGameplayOwnerFixture.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXComponentIsoJump.h"
#include "JXComponentMove.h"
#include "JXModelComponentIsoJump.h"
#include "JXModelComponentMove.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectButton.h"
#include "JXPAnimationObject.h"
#include "JXPSwitchStateTable.h"

#include <optional>

namespace {

using namespace gameplaytest;

// What a test wants in a move model. An axis without a value is marked as not given, which differs
// from 0: a given 0 is written to the body, while an axis not given is left to the physics. The
// constructor takes the values most cases need, and the timeout and the affected asset are set
// afterwards.
struct MoveSettings {
    MoveSettings(std::string event, bool onRelease = false, std::optional<float> x = std::nullopt,
                 std::optional<float> y = std::nullopt, std::optional<float> angular = std::nullopt,
                 std::string operation = "")
        : event(std::move(event)), onRelease(onRelease), x(x), y(y), angular(angular), operation(std::move(operation))
    {
    }
    std::string event;
    bool onRelease = false;
    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> angular;
    std::string operation;
    // In seconds. With 0 the move runs until something else stops it.
    float timeout = 0.0f;
    // The code or asset id that a "kEventCollision" start compares with the other object of the
    // contact.
    std::string affected;
};

// Turns the settings into a model. An unknown operation or event text is passed on as it is, since
// some cases test how the component reads such text.
std::shared_ptr<JXModelComponentMove> moveModel(const MoveSettings& settings)
{
    auto model = JXModelComponentMove::create();
    model->getAttribute<JXAttributeStringList>("Event")->setValue(settings.event, true);
    model->getAttribute<JXAttributeBool>("Activate On Release")->setValue(settings.onRelease, true);
    setGivenAxes(model->getAttribute<JXAttributePoint>("Linear Velocity"),
                 fw::Vec2(settings.x.value_or(0.0f), settings.y.value_or(0.0f)), settings.x.has_value(),
                 settings.y.has_value());
    auto* angular = model->getAttribute<JXAttributeFloat>("Angular Velocity");
    // Emptiness and value are separate. A velocity left out gets the value 0 but is also marked
    // empty, so that it can be told from a given 0.
    angular->setEmpty(!settings.angular.has_value());
    angular->setValue(settings.angular.value_or(0.0f), true);
    model->getAttribute<JXAttributeStringList>("Mathematical Operation")->setValue(settings.operation, true);
    model->getAttribute<JXAttributeFloat>("Timeout")->setValue(settings.timeout, true);
    model->getAttribute<JXAttributeStringList>("Affected asset")->setValue(settings.affected, true);
    return model;
}

class MoveTest : public GameplayTest {};

// The event text holds the kind of control, its name and a state. For a button, state 0 moves
// while it is pressed and state 1 while it is released. A missing or empty state acts like 1, and
// a part after the state is ignored. For a swipe the state picks the direction, a release does not
// stop the move, and an empty or unknown direction starts nothing.
TEST_F(MoveTest, TheDesignatedControlStartsAndStopsItAndEveryOtherNodeIsIgnored)
{
    fw::Node* jump = control("Jump");
    fw::Node* other = control("Other");
    // It has the right name but is another type of control than "kButton" asks for, so it must not
    // start the move.
    fw::Node* plainButton = control<JXModelObjectButton>("Jump");
    fw::Node* noHolder = control("Jump");
    // The name and type would match. What is missing is the user object on the node.
    noHolder->setUserObject(nullptr);
    fw::Node* jumpSwitch = control<JXModelObjectButtonSwitch>("Jump");
    fw::Node* pad = control<JXModelObjectSwipeControl>("Pad");

    enum Act { Press, Release, SwipeLeft, SwipeUp };
    struct Step {
        Act act;
        fw::Node* node;
        bool moving;  // after the next update
    };
    struct Case {
        const char* event;
        bool onRelease;
        std::vector<Step> steps;
    };
    // The flag "on release" changes the first case in two ways: the press no longer starts the
    // move, the release does, and a further press does not stop it.
    const Case cases[] = {
        {"kButton-Jump-0", false, {{Press, jump, true}, {Release, jump, false}}},
        {"kButton-Jump-1", false, {{Release, jump, true}, {Press, jump, false}}},
        {"kButton-Jump", false, {{Press, jump, false}, {Release, jump, true}, {Press, jump, false}}},
        {"kButton-Jump-", false, {{Release, jump, true}, {Press, jump, false}}},
        {"kButton-Jump-0-9", false, {{Press, jump, true}, {Release, jump, false}}},
        {"kButton-Jump-0", true, {{Press, jump, false}, {Release, jump, true}, {Press, jump, true}}},
        {"kSwitch-Jump-0", false, {{Press, jumpSwitch, true}, {Release, jumpSwitch, false}}},
        {"kSwipe-Pad-2", false, {{SwipeLeft, pad, false}, {SwipeUp, pad, true}, {Release, pad, true}}},
        {"kSwipe-Pad-", false, {{SwipeUp, pad, false}}},
        {"kSwipe-Pad-7", false, {{SwipeUp, pad, false}}},
        {"kButton-Jump-0", false,
         {{Press, other, false}, {Press, plainButton, false}, {Press, noHolder, false}, {Press, nullptr, false}}},
        {"kOther-Jump-0", false, {{Press, jump, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.onRelease ? " on release" : ""));
        MoveSettings settings(c.event, c.onRelease);
        TestAsset* object = owner({moveModel(settings)});
        auto* move = first<JXComponentMove>(object);
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            switch (step.act) {
            case Press: press(step.node); break;
            case Release: release(step.node); break;
            case SwipeLeft: swipe(step.node, 13); break;
            case SwipeUp: swipe(step.node, 15); break;
            }
            // The index has already been increased, so the step before is at index - 2. In the
            // second step the index is 2 and steps[0] is read; the first step expects a move at
            // rest. A signal may only be noted until the update, hence the old state must still
            // hold here.
            EXPECT_FALSE(move->isMoving() != (index > 1 && c.steps[index - 2].moving)) << "only the update acts";
            frame(object);
            EXPECT_EQ(move->isMoving(), step.moving);
        }
        discard(object);
        // The controls outlive the object, so a callback left behind would now reach a destroyed
        // component.
        press(jump);  // the callbacks went with the component
        release(jump);
    }
}

// Both signals come before the one update, unlike in the test above, where a frame lies between
// them. The release takes back the start that the press asked for.
TEST_F(MoveTest, ThePressAndReleaseOfOneFrameCancelEachOther)
{
    fw::Node* jump = control("Jump");
    TestAsset* object = owner({moveModel({"kButton-Jump-0"})});
    press(jump);
    release(jump);
    frame(object);
    EXPECT_FALSE(first<JXComponentMove>(object)->isMoving());
}

// The operation combines the given velocity with the one the body had at the start, and the result
// is then written again in each update. With "kAdd" 3 + 2 gives 5 and -1 + 2 gives 1, and x is
// still 5 after ten updates, where adding anew each time would have reached 23. "kMultiply" gives
// 6 and -2.
TEST_F(MoveTest, TheGivenAxesAreWrittenEveryFrameFromTheBodysVelocityAtTheStart)
{
    struct Case {
        const char* name;
        MoveSettings settings;
        b2Vec2 atStart;
        b2Vec2 driven;  // NAN on y: left to gravity
        float angular;
    };
    // Any ordinary number could be an expected velocity, so NaN marks the axis that is not driven.
    // It doesn't compare equal even to itself, which is why the check below uses isnan.
    const float free = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"only x", {"", false, 5.0f, std::nullopt}, b2Vec2(3, -1), b2Vec2(5, free), 0.0f},
        {"replace", {"", false, 2.0f, 2.0f, 1.5f}, b2Vec2(3, -1), b2Vec2(2, 2), 1.5f},
        {"add", {"", false, 2.0f, 2.0f, 1.5f, "kAdd"}, b2Vec2(3, -1), b2Vec2(5, 1), 1.5f},
        {"multiply", {"", false, 2.0f, 2.0f, std::nullopt, "kMultiply"}, b2Vec2(3, -1), b2Vec2(6, -2), 0.0f},
        {"multiply, unknown text replaces", {"", false, 2.0f, 2.0f, std::nullopt, "kDivide"}, b2Vec2(3, -1),
         b2Vec2(2, 2), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAsset* object = owner({moveModel(c.settings)});
        b2Body* body = object->getBody();
        // This has to come before the start, because the start reads the velocity that "kAdd" and
        // "kMultiply" build on.
        body->SetLinearVelocity(c.atStart);
        auto* move = first<JXComponentMove>(object);
        move->setActive(true);
        EXPECT_FALSE(object->isEnabled()) << "the object's own motion waits";
        EXPECT_GT(body->GetMass(), 0.0f) << "the state animation's outline keeps the body's density";
        for (int i = 1; i <= 10; ++i) {
            frame(object);
            EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, c.driven.x);
            if (std::isnan(c.driven.y)) {
                // The y axis was not given, so it falls from -1 by 10 * kFrame with each update,
                // and after update i it has lost 10 * i * kFrame.
                EXPECT_NEAR(body->GetLinearVelocity().y, -1.0f - 10.0f * i * kFrame, 1e-3f);
            } else {
                EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, c.driven.y);
            }
            EXPECT_FLOAT_EQ(body->GetAngularVelocity(), c.angular);
        }
        move->setActive(false);
        EXPECT_TRUE(object->isEnabled());
        frame(object);
        // Only x is compared. The stop leaves the velocity alone, but y is open to gravity again
        // from this frame on.
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, c.driven.x) << "the body keeps the velocity it has";
        discard(object);
    }
}

// The test counts the time down beside the component. The move may still be on in the update in
// which the time reaches zero, and must be off after the next one. The countdown needs neither a
// body nor an owner that has been activated.
TEST_F(MoveTest, ATimeoutStopsItOneUpdateAfterRunningOutWithOrWithoutABodyOrAnActivatedOwner)
{
    struct Case {
        const char* name;
        bool body;
        bool awake;
    };
    for (const Case& c : {Case{"body", true, true}, Case{"no body", false, true}, Case{"asleep owner", true, false}}) {
        SCOPED_TRACE(c.name);
        MoveSettings settings{"kEventStart", false, 4.0f, 0.0f};
        settings.timeout = 0.5f;
        TestAsset* object = owner({moveModel(settings)}, box(10, 10), c.body);
        auto* move = first<JXComponentMove>(object);
        if (!c.awake) {
            // Far ahead of the focus point nothing wakes it.
            auto* unwoken = TestAsset::create(object->getModel(), false);
            // This object takes the place of the one made above, so its body is set up here by
            // hand and the move component is looked up again.
            held.push_back(unwoken);
            unwoken->setPosition(5000.0f, 0.0f);
            unwoken->initPhysics(&world, false);
            unwoken->getBody()->SetType(b2_dynamicBody);
            object = unwoken;
            move = first<JXComponentMove>(object);
        }
        float remaining = 0.5f;
        int ranOut = 0;
        int stopped = 0;
        // The limit of 40 ends the loop for a move that does not stop. The count of the stop then
        // stays 0 and the last check fails.
        for (int update = 1; update <= 40 && !stopped; ++update) {
            frame(object);
            if (update == 1) {
                EXPECT_TRUE(move->isMoving()) << "the start event acts in the first update";
                // Without a body there is no velocity to read, so the expected 4 stands in for it.
                // The sleeping owner's body must stay at 0: its move is on and its time runs, but
                // nothing is written.
                EXPECT_EQ(object->getBody() ? object->getBody()->GetLinearVelocity().x : 4.0f,
                          c.awake ? 4.0f : 0.0f);
            }
            // The same repeated subtraction of kFrame gives the same rounding, so the test finds
            // the update in which the time runs out instead of fixing its number.
            remaining -= kFrame;
            if (!ranOut && remaining <= 0.0f) ranOut = update;
            if (!move->isMoving()) stopped = update;
        }
        EXPECT_GE(ranOut, 30);
        EXPECT_EQ(stopped, ranOut + 1);
    }
}

// A move component that logs its updates and the changes of its moving state.
class LoggingMove : public JXComponentMove {
public:
    LoggingMove(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void update(float dt) override
    {
        // Logged before the base update, so that whatever this update sets off in other components
        // appears after it.
        log->push_back(name + " update");
        JXComponentMove::update(dt);
    }
    void setActive(bool active) override
    {
        // The state is compared before and after the base call, so a call that changes nothing
        // leaves no entry. What the base call does to other moves is logged ahead of the "start"
        // entry.
        const bool before = isMoving();
        JXComponentMove::setActive(active);
        if (before != isMoving()) log->push_back(name + (isMoving() ? " start" : " stop"));
    }

private:
    std::string name;
    // Not owned. Both overrides write to it, so it must exist whenever one of them runs.
    std::vector<std::string>* log;
};

// A start first updates the object's other moves and stops them, and then begins its own. In the
// second part A has its usual update, then B's update finds the press, updates A again, stops it
// and starts B. B is not moving in the first part, so no "B stop" is logged there.
TEST_F(MoveTest, AStartByAControlStopsEveryMoveOfTheObjectTheOthersAfterOneLastUpdate)
{
    std::vector<std::string> log;
    // The owner is made without models, so the two logging moves are the only ones it has.
    TestAsset* object = owner({});
    for (const char* name : {"A", "B"}) {
        auto move = std::make_unique<LoggingMove>(name, &log);
        // The button has the name of the component, as in "kButton-A-0", so a press starts exactly
        // one of the two.
        move->initWithModel(moveModel({std::string("kButton-") + name + "-0", false, 1.0f, 1.0f}));
        move->setNode(object);
        object->addComponent(std::move(move));
    }
    press(control("A"));
    frame(object);
    // B is updated once more by A's start, then once on its own.
    EXPECT_EQ(log, (std::vector<std::string>{"A update", "B update", "A start", "B update"}));
    log.clear();
    press(control("B"));
    frame(object);
    EXPECT_EQ(log, (std::vector<std::string>{"A update", "B update", "A update", "A stop", "B start"}));
}

// The press on "Go" comes once, during the jump, and must be kept until the landing. The move then
// starts in the update after the one in which the jump is over.
TEST_F(MoveTest, AStartWaitsWhileAnIsoJumpOfTheObjectIsInTheAir)
{
    auto jumpModel = JXModelComponentIsoJump::create();
    jumpModel->getAttribute<JXAttributeStringList>("Event")->setValue("kButton-Jump-0", true);
    jumpModel->getAttribute<JXAttributeAnimation>("Animation")->setValue(animationOf(1), true);
    jumpModel->getAttribute<JXAttributeFloat>("Jump Duration")->setValue(0.1f, true);
    TestAsset* object = owner({jumpModel, moveModel({"kButton-Go-0", false, 1.0f})});
    auto* jump = first<JXComponentIsoJump>(object);
    auto* move = first<JXComponentMove>(object);
    press(control("Jump"));
    frame(object);
    ASSERT_TRUE(jump->isJumping());
    press(control("Go"));
    int landed = 0;
    int started = 0;
    // The frame above was update 1, so the count goes on with 2.
    for (int update = 2; update <= 20 && !started; ++update) {
        frame(object);
        if (!landed && !jump->isJumping()) landed = update;
        if (move->isMoving()) started = update;
        // Until the move runs, the request must still be held; an update that dropped it while
        // waiting would fail here.
        EXPECT_TRUE(move->isMoving() || move->hasStartRequest());
    }
    EXPECT_GT(landed, 2);
    EXPECT_EQ(started, landed + 1);
}

TEST_F(MoveTest, ADeadOwnerCanNeitherStartNorStopItAndDeathStopsItWithItsSoundPlaying)
{
    auto sound = tone(3);
    // With an empty event no control or collision starts this move, so setActive and the owner's
    // state are what act on it.
    auto model = moveModel({"", false, 1.0f});
    model->getAttribute<JXAttributeSound>("Sound")->setValue(sound, true);
    model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animationOf(2), true);
    TestAsset* object = owner({model});
    auto* move = first<JXComponentMove>(object);
    JXPAnimationObject* node = move->getAnimationNode();
    // The animation node exists before the first start and stays hidden until then.
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isVisible());

    move->setActive(true);
    EXPECT_EQ(playing(sound), 1);
    EXPECT_EQ(object->getCurrentStateAnimation(), node);
    EXPECT_TRUE(node->isVisible());
    object->setState(JXPObject::kStateRemove);
    move->setActive(false);
    EXPECT_TRUE(move->isMoving()) << "a removed owner cannot stop it";
    // Back to state 0 with the move still on, so that the stop seen next comes from the death
    // alone.
    object->setState(0);
    object->setState(JXPObject::kStateDead);
    EXPECT_FALSE(move->isMoving());
    EXPECT_TRUE(object->isEnabled());
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(playing(sound), 1) << "the sound plays on";
    move->setActive(true);
    EXPECT_FALSE(move->isMoving()) << "a dead owner cannot start it";
}

// Inverting belongs to the start and not to the stop. The first switch goes from true to false at
// the first start and back to true at the second; if the stop inverted as well, it would end at
// false.
TEST_F(MoveTest, EachStartPlaysTheSoundAndAForcedSwitchButtonInvertsEverySwitch)
{
    auto sound = tone(4);
    auto model = moveModel({"", false, 1.0f});
    model->getAttribute<JXAttributeSound>("Sound")->setValue(sound, true);
    model->getAttribute<JXAttributeBool>("Forced Switch Button")->setValue(true, true);
    TestAsset* object = owner({model});
    auto* move = first<JXComponentMove>(object);
    // The table is shared by the whole process, so entries of other tests are cleared before the
    // two switches are put in.
    JXPSwitchStateTable::clear();
    auto on = JXModelObjectButtonSwitch::create();
    auto off = JXModelObjectButtonSwitch::create();
    JXPSwitchStateTable::get()[on.get()] = true;
    JXPSwitchStateTable::get()[off.get()] = false;
    move->setActive(true);
    EXPECT_FALSE(JXPSwitchStateTable::get()[on.get()]);
    EXPECT_TRUE(JXPSwitchStateTable::get()[off.get()]);
    move->setActive(false);
    move->setActive(true);
    EXPECT_TRUE(JXPSwitchStateTable::get()[on.get()]);
    EXPECT_EQ(playing(sound), 1) << "one instance, restarted";
    // The keys are plain pointers to models that go away with this test, so no entry may stay
    // behind.
    JXPSwitchStateTable::clear();
}

// The code "-1" accepts an object of type 1 or 2, "-2" only type 1 and "-3" only type 2. Another
// number is compared with the id of the asset: 42 matches both types here and 41 neither. Text
// that is no number and a contact without another object start nothing.
TEST_F(MoveTest, CollisionsStartItByTheAffectedAssetCode)
{
    auto asset = JXModelAsset::create();
    asset->setId(42);
    auto placed = JXModelObjectAssetUnit::create();
    placed->setAsset(asset);
    // The three objects share one placed model and thus the asset id 42, so they differ by their
    // type alone.
    TestAsset* character = TestAsset::create(placed);
    character->setType(1);
    TestAsset* unit = TestAsset::create(placed);
    unit->setType(2);
    TestAsset* neither = TestAsset::create(placed);
    neither->setType(4);
    struct Case {
        const char* affected;
        TestAsset* other;
        bool starts;
    };
    const Case cases[] = {
        {"-1", character, true}, {"-1", unit, true},       {"-1", neither, false}, {"-2", character, true},
        {"-2", unit, false},     {"-3", unit, true},       {"-3", character, false}, {"42", unit, true},
        {"42", character, true}, {"41", unit, false},      {"x", unit, false},     {"-1", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.affected) + " " + (c.other ? std::to_string(c.other->getType()) : "none"));
        MoveSettings settings{"kEventCollision", false, 1.0f};
        settings.affected = c.affected;
        TestAsset* object = owner({moveModel(settings)});
        // The owner is given a playing type, so the outcome of a case depends on the other object
        // and the code.
        object->setType(1);
        object->beginContact(c.other, nullptr, false);
        frame(object);
        EXPECT_EQ(first<JXComponentMove>(object)->isMoving(), c.starts);
    }
    // The object itself must be on a playing side too.
    MoveSettings settings{"kEventCollision", false, 1.0f};
    settings.affected = "-1";
    TestAsset* object = owner({moveModel(settings)});
    // The unit and the code "-1" would start the move, as the second case shows. Only the owner's
    // type 4 prevents it.
    object->setType(4);
    object->beginContact(unit, nullptr, false);
    frame(object);
    EXPECT_FALSE(first<JXComponentMove>(object)->isMoving());
}

}  // namespace
