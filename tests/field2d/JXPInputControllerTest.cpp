// The input controller on the game field's side: the move vector, the character actions, the
// motors, the action callbacks and objects, the registered characters and the focus point.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXComponent.h"
#include "JXComponentKeyButton.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"
#include "JXModelLinker.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectImage.h"
#include "JXObjectModelHolder.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetActor.h"
#include "JXPObjectButton.h"
#include "JXPScreenUi.h"
#include "base/__Array.h"
#include "field2d/fixtures/AssetObjectFixture.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using fieldtest::kFrame;
using fieldtest::registerCharacter;
using fieldtest::TestAsset;

constexpr int kDead = JXPObject::kStateDead;

// The tests drive the controller directly with action codes, as the buttons and keys of a screen
// would, and read the effect from the characters, joints and objects registered with it. The
// controller is one shared instance, so tests that go through several cases call reset() between
// them.
class InputController : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        GameFieldTest::SetUp();
        controller = JXPInputController::getInstance();
    }

    // The second argument is the sending node, which these actions do not need.
    void press(int code) { controller->pressAction(code, nullptr); }
    void release(int code) { controller->releaseAction(code, nullptr); }

    JXPInputController* controller = nullptr;
};

// ---- actions ------------------------------------------------------------------------------------

TEST_F(InputController, TheMoveVectorSumsTheHeldDirectionsUnnormalised)
{
    struct Step {
        bool press;
        int code;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        fw::Vec2 vector;
    };
    // Code 3 adds (1, 0), 4 adds (-1, 0), 1 adds (0, 1) and 2 adds (0, -1), once for each press. A
    // release removes all presses of its code, so 3 pressed twice and released once leaves
    // nothing, while 1 twice and 2 give 2 - 1 = 1. The sum is not scaled to length 1: 1 and 3 give
    // (1, 1).
    const Case cases[] = {
        {"3 pressed twice, released once", {{true, 3}, {true, 3}, {false, 3}}, fw::Vec2(0, 0)},
        {"3 and 4", {{true, 3}, {true, 4}}, fw::Vec2(0, 0)},
        {"1 and 3", {{true, 1}, {true, 3}}, fw::Vec2(1, 1)},
        {"1 twice and 2", {{true, 1}, {true, 1}, {true, 2}}, fw::Vec2(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the codes held and the characters registered in the previous case; otherwise
        // their directions would add to this one.
        controller->reset();
        JXPObjectAssetCharacter* live = registerCharacter(controller);
        JXPObjectAssetCharacter* dead = registerCharacter(controller, fw::Vec2(0, 0), kDead);
        for (const Step& step : c.steps) step.press ? press(step.code) : release(step.code);
        EXPECT_EQ(live->getMoveDirection(), c.vector);
        EXPECT_EQ(dead->getMoveDirection(), fw::Vec2(0, 0)) << "a dead character takes no vector";
    }
}

// The controller keeps a list of held codes and ignores both presses and releases while disabled.
// Here the release of 3 is lost, so 3 still counts after enabling, and only reset() clears it.
TEST_F(InputController, AReleaseWhileDisabledIsLostUntilResetAndANewCharacterTakesTheCurrentVector)
{
    JXPObjectAssetCharacter* character = registerCharacter(controller);
    press(3);
    controller->setEnabled(false);
    release(3);
    press(1);
    EXPECT_EQ(character->getMoveDirection(), fw::Vec2(1, 0)) << "neither reached the controller";
    controller->setEnabled(true);
    // The earlier press of 1 was dropped, not queued, so it takes a new one to add (0, 1).
    press(1);
    EXPECT_EQ(character->getMoveDirection(), fw::Vec2(1, 1)) << "3 is still held";

    auto* late = new JXPObjectAssetCharacter(nullptr);
    late->autorelease();
    // Registering hands over the current vector, so a character that joins while keys are held
    // moves without a new press.
    controller->addCharacter(late);
    EXPECT_EQ(late->getMoveDirection(), fw::Vec2(1, 1));

    controller->reset();
    JXPObjectAssetCharacter* fresh = registerCharacter(controller);
    press(1);
    // Only the new press counts: the 3 that was still held before the reset would have given (1,
    // 1).
    EXPECT_EQ(fresh->getMoveDirection(), fw::Vec2(0, 1));
}

TEST_F(InputController, JumpLeanAndShootReachOnlyLiveCharactersAndNothingWhileDisabled)
{
    // A jump that nothing refuses.
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    // The three values set below are all among the saved ones, so the restore at the end gives the
    // shared tuning back to later tests as it was.
    tuning->saveValues();
    tuning->setUpForce(fw::Vec2(0, 5));
    tuning->setUpForceCounter(0.0f);
    tuning->setUpForceFromGround(false);
    struct Case {
        int code;
        int flag;  // the character's control flag the action holds
    };
    const Case cases[] = {{5, JXPObjectAssetCharacter::kFlagJumpHeld},
                          {6, JXPObjectAssetCharacter::kFlagLeanLeft},
                          {7, JXPObjectAssetCharacter::kFlagLeanRight},
                          {8, JXPObjectAssetCharacter::kFlagShooting}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        controller->reset();
        JXPObjectAssetCharacter* live = registerCharacter(controller);
        JXPObjectAssetCharacter* dead = registerCharacter(controller, fw::Vec2(0, 0), kDead);
        press(c.code);
        EXPECT_TRUE(live->getControlFlags() & c.flag);
        release(c.code);
        EXPECT_FALSE(live->getControlFlags() & c.flag);
        // The held flag is already down at this point, so a set flag after the next press could
        // only come from the disabled controller.
        controller->setEnabled(false);
        press(c.code);
        EXPECT_FALSE(live->getControlFlags() & c.flag) << "nothing while disabled";
        controller->setEnabled(true);
        release(c.code);
        // The dead character was registered through every press and release of this case and has
        // taken none of them.
        EXPECT_EQ(dead->getControlFlags(), 0);
    }
    tuning->restoreValues();
}

// A spawning object whose switch the test can read.
class SpawnProbe : public JXPObjectAsset {
public:
    // Autoreleased on construction, so the tests can create one with new and need not release it.
    SpawnProbe() : JXPObjectAsset(nullptr) { autorelease(); }
    bool isSpawning() const { return spawnActive; }
};

TEST_F(InputController, ActionObjectsSpawnWhileTheirActionIsHeld)
{
    auto* first = new SpawnProbe();
    auto* second = new SpawnProbe();
    controller->addActionObject(first, 8);
    controller->addActionObject(second, 8);
    // One object may be registered under several actions; removeActionObject then takes it out of
    // each of them.
    controller->addActionObject(second, 5);
    press(8);
    EXPECT_TRUE(first->isSpawning());
    EXPECT_TRUE(second->isSpawning());
    release(8);
    EXPECT_FALSE(first->isSpawning());

    controller->removeActionObject(second);  // from every action
    press(8);
    press(5);
    EXPECT_TRUE(first->isSpawning());
    EXPECT_FALSE(second->isSpawning());
    // Switches the first object off before the list is cleared, so the last check cannot be met or
    // failed by a state left from the earlier press.
    release(8);
    controller->clearActionObjects();
    press(8);
    EXPECT_FALSE(first->isSpawning());
}

// Each action walks the callbacks as they were when the walk began. The first callback adds a
// third and removes the second while it runs; the second is still called in this walk and the
// third is not. The next press sees the changed list.
TEST_F(InputController, CallbacksRegisteredOrRemovedDuringTheWalkWaitForTheNextAction)
{
    // The components serve as the owners of the entries: removeActionCallbacks takes a component
    // and drops what was registered under it, for all codes.
    JXComponent first;
    JXComponent second;
    JXComponent third;
    std::vector<std::string> calls;
    bool changed = false;
    controller->addActionCallback(
        11, &first,
        [&](fw::Node*) {
            calls.push_back("first");
            // The change is made only once; without the flag every later press of 11 would
            // register another third callback.
            if (!changed) {
                changed = true;
                controller->addActionCallback(11, &third, [&](fw::Node*) { calls.push_back("third"); }, 0);
                controller->removeActionCallbacks(&second);
            }
        },
        0);
    controller->addActionCallback(11, &second, [&](fw::Node*) { calls.push_back("second"); }, 0);
    controller->addActionCallback(12, &second, [&](fw::Node*) { calls.push_back("second 12"); }, 0);
    press(11);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    press(11);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    // Removing one component's entries leaves every other component's.
    calls.clear();
    controller->removeActionCallbacks(&first);
    press(11);
    // notifyAction reaches the same callbacks as a press, here with value 0, which every filter
    // lets through.
    controller->notifyAction(nullptr, 12, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"third"})) << "second's entry of 12 went with the first removal";
}

// A callback runs if its filter is 0, if the value is 0, or if the two are equal. The sign counts:
// filter -2 does not accept value 2.
TEST_F(InputController, NotifiedActionsReachTheCallbacksWhoseFilterAllowsTheValue)
{
    struct Case {
        int filter;
        int value;
        bool called;
    };
    const Case cases[] = {{0, 0, true}, {0, 5, true}, {5, 0, true}, {5, 5, true}, {5, 6, false}, {-2, 2, false}};
    for (const Case& c : cases) {
        JXComponent owner;
        int calls = 0;
        controller->addActionCallback(14, &owner, [&calls](fw::Node*) { ++calls; }, c.filter);
        controller->notifyAction(nullptr, 14, c.value);
        EXPECT_EQ(calls, c.called ? 1 : 0) << "filter " << c.filter << ", value " << c.value;
        // The callback holds a reference to this round's counter, so its entry has to go before
        // the round ends.
        controller->removeActionCallbacks(&owner);
    }
}

// ---- motors -------------------------------------------------------------------------------------

class InputControllerMotors : public InputController {
protected:
    // No gravity, and the tests never step the world: they read the speed that is set on each
    // joint, not any motion.
    InputControllerMotors() : world(b2Vec2(0.0f, 0.0f)) {}

    // A body without fixtures is enough to carry a joint.
    b2Body* body(float x)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, 0.0f);
        return world.CreateBody(&def);
    }
    b2RevoluteJoint* motor(b2Body* a, b2Body* b)
    {
        b2RevoluteJointDef def;
        // The joint turns about the second body's position.
        def.Initialize(a, b, b->GetPosition());
        auto* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&def));
        // Every joint is registered with the same linker, so one "Speed" value applies to all the
        // motors of a test.
        controller->addMotor(joint, linker);
        return joint;
    }

    b2World world;
    std::shared_ptr<JXModelLinker> linker = JXModelLinker::create();
};

// The speed is the linker's "Speed" times the number of held 10s minus the number of held 9s. With
// 2 that gives 4 for two 10s and -2 for one 10 and two 9s; one of each cancels out to 0.
TEST_F(InputControllerMotors, HeldMotorActionsSetEveryMotorsSpeed)
{
    linker->getAttribute<JXAttributeFloat>("Speed")->setValue(2.0f);
    b2Body* anchor = body(0.0f);
    b2RevoluteJoint* a = motor(anchor, body(1.0f));
    b2RevoluteJoint* b = motor(anchor, body(2.0f));
    struct Case {
        std::vector<int> held;
        float speed;
    };
    for (const Case& c : {Case{{9, 10}, 0.0f}, Case{{10, 10}, 4.0f}, Case{{9}, -2.0f}, Case{{10, 9, 9}, -2.0f}}) {
        // The reset drops the held codes but keeps the motors, which were registered once before
        // the loop.
        controller->reset();
        // A speed that no case expects, so that an expected 0 has to be written by the controller
        // and cannot be left over.
        a->SetMotorSpeed(99.0f);
        for (int code : c.held) press(code);
        EXPECT_FLOAT_EQ(a->GetMotorSpeed(), c.speed) << c.held.size();
        EXPECT_FLOAT_EQ(b->GetMotorSpeed(), c.speed) << c.held.size();
    }
    // The last case holds one 10 and two 9s. One release drops both 9s and leaves 1 times 2.
    release(9);
    EXPECT_FLOAT_EQ(a->GetMotorSpeed(), 2.0f) << "a release removes every 9";
}

TEST_F(InputControllerMotors, RemoveMotorsOfDropsExactlyTheMotorsOnTheObjectsBodies)
{
    linker->getAttribute<JXAttributeFloat>("Speed")->setValue(2.0f);
    b2Body* anchor = body(0.0f);
    b2Body* owned = body(1.0f);
    b2RevoluteJoint* dropped = motor(anchor, owned);
    // Here the object's body is the joint's first body, in the joint above its second; both sides
    // have to be compared.
    b2RevoluteJoint* alsoDropped = motor(owned, body(3.0f));
    b2RevoluteJoint* kept = motor(anchor, body(2.0f));
    TestAsset* withBody = TestAsset::create();
    withBody->setBody(owned);
    TestAsset* withoutBody = TestAsset::create();
    // The list may contain null and objects without a body, and neither may drop a motor.
    controller->removeMotorsOf({withBody, withoutBody, nullptr});

    press(10);
    EXPECT_FLOAT_EQ(dropped->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(alsoDropped->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(kept->GetMotorSpeed(), 2.0f);
    controller->clearMotors();
    // This makes two held 10s, which would set 4 if the motor were still registered.
    press(10);
    EXPECT_FLOAT_EQ(kept->GetMotorSpeed(), 2.0f) << "no motor left to set";
    // The body belongs to the test's world, so the object lets go of it before that world is
    // destroyed.
    withBody->setBody(nullptr);
}

// ---- characters ---------------------------------------------------------------------------------

TEST_F(InputController, ALiveCharacterIsAssumedUntilTheFirstOneIsRegistered)
{
    // Without any character so far the answer is true, so a field whose characters are still to
    // come does not count as one where all have died.
    EXPECT_TRUE(controller->hasLiveCharacter());
    JXPObjectAssetCharacter* only = registerCharacter(controller);
    EXPECT_TRUE(controller->hasLiveCharacter());
    only->setState(kDead);
    EXPECT_FALSE(controller->hasLiveCharacter());
    // The character is now listed twice, and the single removal below has to take out both
    // entries.
    controller->addCharacter(only);
    controller->removeCharacter(only);
    EXPECT_EQ(controller->getCharacters()->count(), 0u) << "every occurrence goes";
    EXPECT_FALSE(controller->hasLiveCharacter()) << "characters existed";
    // A reset also forgets that there ever were characters, which brings back the assumed true.
    controller->reset();
    EXPECT_TRUE(controller->hasLiveCharacter());
}

// Setting a character to dead has no effect while it has an active power-up, as the refused
// attempt shows. killCharacters therefore has to clear the power-ups before it sets the state.
TEST_F(InputController, KillClearsThePowerupsFirstSoTheCharacterDies)
{
    JXPObjectAssetCharacter* powered = registerCharacter(controller);
    powered->addActivePowerup(powered);  // any object stands for the power-up
    powered->setState(kDead);
    ASSERT_EQ(powered->getState(), 0) << "a power-up keeps it alive";
    JXPObjectAssetActor* actor = new JXPObjectAssetActor(nullptr);
    actor->autorelease();
    // Actors can be registered like characters and are killed along with them.
    controller->addCharacter(actor);

    controller->killCharacters();
    EXPECT_EQ(powered->getState(), kDead);
    EXPECT_FALSE(powered->hasActivePowerups());
    EXPECT_EQ(actor->getState(), kDead);
}

TEST_F(InputController, TheBoundingBoxIsTheUnionOfThePhysicsBoxesInScenePoints)
{
    // Without characters the box is empty and lies at the origin.
    EXPECT_EQ(controller->getCharactersBoundingBox(), fw::Rect(0, 0, 0, 0));
    b2World world(b2Vec2(0.0f, 0.0f));
    b2PolygonShape square;
    // Half sizes of 1 m make a square 2 m wide, placed around (0, 0) and (5, 2).
    square.SetAsBox(1.0f, 1.0f);
    const fw::Vec2 centres[] = {fw::Vec2(0.0f, 0.0f), fw::Vec2(5.0f, 2.0f)};
    std::vector<JXPObjectAssetCharacter*> made;
    for (const fw::Vec2& centre : centres) {
        b2BodyDef def;
        def.position.Set(centre.x, centre.y);
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&square, 1.0f);
        made.push_back(registerCharacter(controller));
        made.back()->setBody(body);
    }
    // Each fixture's box holds the polygon's skin of 0.01 m on every side: (-1.01, -1.01) to
    // (6.01, 3.01) in metres.
    const fw::Rect box = controller->getCharactersBoundingBox();
    // At 20 points to the metre, -1.01 m becomes -20.2. The width is 6.01 + 1.01 = 7.02 m or 140.4
    // points, the height 3.01 + 1.01 = 4.02 m or 80.4 points.
    EXPECT_NEAR(box.origin.x, -20.2f, 1e-3f);
    EXPECT_NEAR(box.origin.y, -20.2f, 1e-3f);
    EXPECT_NEAR(box.size.width, 140.4f, 1e-3f);
    EXPECT_NEAR(box.size.height, 80.4f, 1e-3f);
    // The characters stay registered with the controller, which outlives this world, so they must
    // not keep pointing to its bodies.
    for (JXPObjectAssetCharacter* character : made) character->setBody(nullptr);
}

TEST_F(InputController, TheInitialPositionAveragesTheCharactersOfTheInitSections)
{
    EXPECT_EQ(controller->getInitialCharacterPosition(), fw::Vec2(0, 0));
    // Builds a level section with characters at the given places and adds it to the model
    // controller. Each section also gets an image at (900, 900), which would pull the average far
    // off if objects other than characters counted.
    const auto section = [](bool init, std::vector<fw::Vec2> characters) {
        auto model = JXModelLevelSection::create();
        model->getAttribute<JXAttributeBool>("Init Section")->setValue(init, true);
        for (const fw::Vec2& position : characters) {
            auto placed = JXModelObjectAssetCharacter::create();
            placed->getAttribute<JXAttributePoint>("Position")->setValue(position, true);
            model->addChild(placed);
        }
        auto image = JXModelObjectImage::create();
        image->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(900, 900), true);
        model->addChild(image);
        JXModelController::getInstance()->addModel(model);
    };
    section(true, {fw::Vec2(10, 20)});
    EXPECT_EQ(controller->getInitialCharacterPosition(), fw::Vec2(10, 20));
    // This section is not an init section, so its character far out at (1000, 1000) must not
    // count.
    section(false, {fw::Vec2(1000, 1000)});
    section(true, {fw::Vec2(30, 40), fw::Vec2(20, 30)});
    // The average runs over characters, not sections: the x values 10, 30 and 20 give 20 and the y
    // values 20, 40 and 30 give 30. Averaging the two sections' own means would give (17.5, 27.5).
    EXPECT_EQ(controller->getInitialCharacterPosition(), fw::Vec2(20, 30));
}

// Four registered objects share the same place: a live character, a dead one, an actor and an
// object that is neither. Only the bodies of the live character and the actor move. Under direct
// movement the character's target takes the shift and its body stays.
TEST_F(InputController, ShiftMovesLiveCharactersByTheirRuleAndActorBodies)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    const auto bodyAt = [&world](fw::Vec2 position) {
        b2BodyDef def;
        // (100, 50) points are (5, 2.5) m. The angle is not 0, so the test notices if a shift
        // resets the rotation.
        def.position.Set(position.x * 0.05f, position.y * 0.05f);
        def.angle = 0.5f;
        return world.CreateBody(&def);
    };
    JXPObjectAssetCharacter* walker = registerCharacter(controller, fw::Vec2(100, 50));
    JXPObjectAssetCharacter* dead = registerCharacter(controller, fw::Vec2(100, 50), kDead);
    auto* actor = new JXPObjectAssetActor(nullptr);
    actor->autorelease();
    actor->setPosition(100, 50);
    actor->setBody(bodyAt(fw::Vec2(100, 50)));
    controller->addCharacter(actor);
    TestAsset* other = TestAsset::create();
    other->setPosition(100, 50);
    other->setBody(bodyAt(fw::Vec2(100, 50)));
    controller->addCharacter(other);

    walker->setBody(bodyAt(fw::Vec2(100, 50)));
    dead->setBody(bodyAt(fw::Vec2(100, 50)));
    // 10 points are 0.5 m and -4 points are -0.2 m, which takes the bodies from (5, 2.5) to (5.5,
    // 2.3).
    controller->shiftCharacters(10.0f, -4.0f, true);
    EXPECT_NEAR(walker->getBody()->GetPosition().x, 5.5f, 1e-5f);
    EXPECT_NEAR(walker->getBody()->GetPosition().y, 2.3f, 1e-5f);
    EXPECT_FLOAT_EQ(walker->getBody()->GetAngle(), 0.5f);
    EXPECT_NEAR(dead->getBody()->GetPosition().x, 5.0f, 1e-5f) << "the dead stay";
    EXPECT_NEAR(actor->getBody()->GetPosition().x, 5.5f, 1e-5f);
    EXPECT_NEAR(actor->getBody()->GetPosition().y, 2.3f, 1e-5f);
    EXPECT_FLOAT_EQ(actor->getBody()->GetAngle(), 0.5f);
    EXPECT_EQ(actor->getPosition(), fw::Vec2(100, 50)) << "the node follows its body later";
    EXPECT_NEAR(other->getBody()->GetPosition().x, 5.0f, 1e-5f) << "other objects stay";

    // The node is still at (100, 50): a placement would put the body back there.
    controller->shiftCharacters(0.0f, 0.0f, false);
    EXPECT_NEAR(walker->getBody()->GetPosition().x, 5.5f, 1e-5f) << "no shift, no placement";

    // With Direct Movement the target moves instead of the body.
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    // Covers what the component overwrites among the saved values; direct movement is put back by
    // hand further down.
    tuning->saveValues();
    auto direct = JXModelComponentCharacterGameplaySettings::create();
    direct->getAttribute<JXAttributeBool>("Direct Movement")->setValue(true, true);
    tuning->applyCharacterSettings(direct);
    // The shift is added to the target, not set: (5, 5) plus (10, -4) gives (15, 1).
    walker->setDirectTarget(fw::Vec2(5, 5));
    controller->shiftCharacters(10.0f, -4.0f, false);
    // The movement flags are not among the saved values.
    direct->getAttribute<JXAttributeBool>("Direct Movement")->setValue(false, true);
    // Applied again with the flag off before the restore, because applying writes the component's
    // other values too and the restore then has the last word on the saved ones.
    tuning->applyCharacterSettings(direct);
    tuning->restoreValues();
    EXPECT_EQ(walker->getDirectTarget(), fw::Vec2(15, 1));
    EXPECT_NEAR(walker->getBody()->GetPosition().x, 5.5f, 1e-5f);
    // All four bodies belong to the local world, so each object lets go of its own before the
    // world is destroyed.
    walker->setBody(nullptr);
    dead->setBody(nullptr);
    actor->setBody(nullptr);
    other->setBody(nullptr);
}

// Placing sets the direct target, moves the body if there is one and brings the node to the point.
// The second character has no body and still gets its target.
TEST_F(InputController, PlacingPutsTargetBodyAndNodeOfEveryCharacterAtThePoint)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    JXPObjectAssetCharacter* character = registerCharacter(controller, fw::Vec2(5, 5));
    character->setBody(body);
    JXPObjectAssetCharacter* second = registerCharacter(controller, fw::Vec2(7, 7));
    controller->placeCharacters(fw::Vec2(200, 100));
    EXPECT_EQ(character->getDirectTarget(), fw::Vec2(200, 100));
    // 200 and 100 points at 20 to the metre are 10 m and 5 m.
    EXPECT_NEAR(body->GetPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetPosition().y, 5.0f, 1e-5f);
    // The tolerance is wider for the node, whose position in points may have passed through
    // metres.
    EXPECT_NEAR(character->getPosition().x, 200.0f, 1e-3f);
    EXPECT_NEAR(character->getPosition().y, 100.0f, 1e-3f);
    EXPECT_EQ(second->getDirectTarget(), fw::Vec2(200, 100));

    // The joystick's analog move reaches every character, the dead too: a fraction of "Max Speed".
    JXPGameplaySettings* tuning = JXPGameplaySettings::getInstance();
    tuning->saveValues();
    tuning->setMoveSpeed(fw::Vec2(2, 3));
    second->setState(kDead);
    // Each axis scales its own component of the move speed: 0.5 times 2 gives 1 and -1 times 3
    // gives -3.
    controller->moveCharacters(0.5f, -1.0f);
    tuning->restoreValues();
    EXPECT_EQ(second->getMoveDirection(), fw::Vec2(1, -3));
    EXPECT_EQ(controller->getCharacterZOrder(), 0);
    // Only this character is raised while the second stays at 0, so the 3 read back is this one's.
    character->setLocalZOrder(3);
    EXPECT_EQ(controller->getCharacterZOrder(), 3);
    character->setBody(nullptr);
}

// ---- focus --------------------------------------------------------------------------------------

TEST_F(InputController, TheFirstCharacterIsFollowedAtOnceAndASecondFadesIn)
{
    JXPObjectAssetCharacter* first = registerCharacter(controller, fw::Vec2(100, 0));
    controller->update(kFrame);
    EXPECT_EQ(controller->getFocusPoint(), fw::Vec2(100, 0));
    // At full weight and alone, the character is followed without delay, even over a jump of 100
    // points.
    first->setPosition(200, 0);
    controller->update(kFrame);
    EXPECT_EQ(controller->getFocusPoint(), fw::Vec2(200, 0));

    registerCharacter(controller, fw::Vec2(400, 0));
    controller->update(kFrame);
    EXPECT_EQ(controller->getFocusPoint(), fw::Vec2(200, 0)) << "a new tracker starts at weight 0";
    controller->update(kFrame);
    // The first weighs 1 and the second 0.015, which puts the point at 206 / 1.015, about 202.96.
    EXPECT_NEAR(controller->getFocusPoint().x, (200.0f + 400.0f * 0.015f) / 1.015f, 1e-3f);
    float last = controller->getFocusPoint().x;
    // These 64 updates raise the weight from 0.015 to 0.975, still below 1, so the point has to
    // move on in every one of them.
    for (int i = 0; i < 64; ++i) {
        controller->update(kFrame);
        ASSERT_GT(controller->getFocusPoint().x, last) << "update " << i;
        last = controller->getFocusPoint().x;
    }
    // Three more steps pass 1, where the weight stops. With equal weights the point is the middle
    // of 200 and 400.
    for (int i = 0; i < 3; ++i) controller->update(kFrame);
    EXPECT_FLOAT_EQ(controller->getFocusPoint().x, 300.0f) << "both at full weight";
}

// With no other tracker to slide to, the point stays at the last place where the character was
// alive.
TEST_F(InputController, WhenTheOnlyCharacterDiesThePointStopsAtOnce)
{
    JXPObjectAssetCharacter* only = registerCharacter(controller, fw::Vec2(100, 0));
    controller->update(kFrame);
    controller->update(kFrame);  // held at full weight from here on
    only->setState(kDead);
    // Moves the dead character away, so a tracker that still read its position would pull the
    // point towards 500.
    only->setPosition(500, 0);
    // More updates than the 67 or so that a weight needs to go from 0 to 1.
    for (int i = 0; i < 100; ++i) controller->update(kFrame);
    EXPECT_EQ(controller->getFocusPoint(), fw::Vec2(100, 0));
}

TEST_F(InputController, WhenOneOfTwoDiesThePointSlidesToTheSurvivor)
{
    JXPObjectAssetCharacter* dying = registerCharacter(controller, fw::Vec2(0, 0));
    registerCharacter(controller, fw::Vec2(300, 0));
    // Enough for the second weight to reach 1, which puts the point midway between 0 and 300.
    for (int i = 0; i < 80; ++i) controller->update(kFrame);
    ASSERT_FLOAT_EQ(controller->getFocusPoint().x, 150.0f);
    dying->setState(kDead);
    // The dead character's weight shrinks step by step. If it fell to 0 at once, the point would
    // be at 300 after this single update.
    controller->update(kFrame);
    const float early = controller->getFocusPoint().x;
    EXPECT_GT(early, 150.0f);
    EXPECT_LT(early, 160.0f) << "a slide, not a jump";
    // By now the dead character has no weight left, and the survivor alone decides the point.
    for (int i = 0; i < 80; ++i) controller->update(kFrame);
    EXPECT_FLOAT_EQ(controller->getFocusPoint().x, 300.0f);
}

TEST_F(InputController, ACharacterToBeRemovedIsNotTracked)
{
    // Registered first on purpose of the check: if it got a tracker, that one would start at full
    // weight and pull the point towards 900.
    registerCharacter(controller, fw::Vec2(900, 0), JXPObject::kStateRemove);
    registerCharacter(controller, fw::Vec2(100, 0));
    controller->update(kFrame);
    EXPECT_EQ(controller->getFocusPoint(), fw::Vec2(100, 0)) << "the live one is the first tracker";
}

}  // namespace

// ---- keys on a running field --------------------------------------------------------------------

namespace {

// Qt's code for the A key, as the button models store it. The view is given GLFW's own code, so
// each key in these tests passes through the translation from one to the other.
constexpr int kQtKeyA = 0x41;

// While a field runs, its HUD is the screen whose key-bound buttons keys reach, whatever the UI
// screen stack calls current; a button of the HUD with the action-button action then presses and
// releases the engine actions 11 and 12.
TEST_F(InputController, KeysReachTheButtonsOfTheRunningFieldsHud)
{
    // The HUD and its button have to be in the model before the field runs, since the widget
    // looked up below is built from them.
    std::shared_ptr<JXModelScreen> hud = addHud();
    auto bound = uitest::makeButton(501, 0, "kInputControllerActionButton", kQtKeyA);
    hud->addChild(bound, true);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getUiLayer(), nullptr);
    JXPObjectButton* button = uitest::widget(*field->getUiLayer(), bound);
    ASSERT_NE(button, nullptr);

    // The same key on a screen that is not the HUD, which the stack calls current.
    auto elsewhereModel = uitest::makeScreenModel();
    // The same key code under another id, so the two buttons differ only in the screen they belong
    // to.
    auto elsewhereBound = uitest::makeButton(502, 0, "", kQtKeyA);
    elsewhereModel->addChild(elsewhereBound, true);
    uitest::TestScreen* elsewhere = uitest::TestScreen::create(elsewhereModel);
    elsewhere->createObjects("", true);
    elsewhere->init();
    uitest::RecordingStack stack;
    // Without the field, keys would go to this screen. It has to be current for the test to show
    // that the running field's HUD comes first.
    stack.current = elsewhere;
    JXPObjectButton* elsewhereButton = uitest::widget(*elsewhere, elsewhereBound);
    ASSERT_NE(elsewhereButton, nullptr);

    JXPInputController* fieldController = field->getInputController();
    JXComponent component;
    std::vector<std::string> calls;
    for (int code : {11, 12}) {
        // The code is captured by value, as the loop variable is gone by the time the callbacks
        // run.
        fieldController->addActionCallback(
            code, &component,
            [&calls, code](fw::Node* sender) {
                // The sender is the pressed button, so its model's id tells which button caused
                // the action; 0 marks a sender without a model.
                const auto model = JXObjectModelHolder::modelOf(sender);
                calls.push_back(std::to_string(code) + " " + std::to_string(model ? model->getId() : 0));
            },
            0);
    }
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    // The press selects the HUD's button and sends action 11, the release deselects it and sends
    // 12, both with button 501 as the sender.
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    EXPECT_TRUE(button->isSelected());
    EXPECT_FALSE(elsewhereButton->isSelected());
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(calls, (std::vector<std::string>{"11 501", "12 501"}));
    EXPECT_TRUE(elsewhere->actions.empty());

    // Switching the controller off also stops keys from reaching the HUD: the button is not
    // selected and the number of calls stays at 2.
    fieldController->setEnabled(false);
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    EXPECT_FALSE(button->isSelected());
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_EQ(calls.size(), 2u);
}

// A key held through a death: the restart the death asks for brings the hero back with a new HUD,
// whose button of the key is pressed again, as the player still holds it; the key's release then
// reaches that button. A key let go meanwhile, even while the controller was off, is not pressed.
TEST_F(InputController, AKeyHeldThroughARestartPressesItsButtonOnTheNewHud)
{
    std::shared_ptr<JXModelScreen> hud = addHud();
    auto bound = uitest::makeButton(501, 0, "kInputControllerActionButton", kQtKeyA);
    hud->addChild(bound, true);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPInputController* fieldController = field->getInputController();
    JXComponent component;
    std::vector<int> calls;
    for (int code : {11, 12}) {
        // Registered once, before the restarts; the calls counted after a restart show that these
        // entries stay in place.
        fieldController->addActionCallback(code, &component, [&calls, code](fw::Node*) { calls.push_back(code); }, 0);
    }
    fw::GLView* view = fwtest::offscreenView(1136, 640);
    constexpr int kDeathRestart = 4;

    // The key goes down on the first HUD and stays down through the restart, which gives the first
    // of the two 11s expected below.
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    field->restart(kDeathRestart);
    ASSERT_NE(field->getUiLayer(), nullptr);
    // A restart brings a new HUD with new widgets, so the button has to be looked up again after
    // each one; the old pointer must not be used.
    JXPObjectButton* button = uitest::widget(*field->getUiLayer(), bound);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isSelected()) << "the held key presses the new HUD's button";
    // The second 11 comes from the new HUD, whose button is pressed for the held key without a new
    // key event.
    EXPECT_EQ(calls, (std::vector<int>{11, 11}));
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(calls, (std::vector<int>{11, 11, 12}));

    calls.clear();
    field->restart(kDeathRestart);
    EXPECT_TRUE(calls.empty()) << "no key is down";
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    fieldController->setEnabled(false);  // as the game over's HUD has it
    // The controller is off, so no 12 is sent, but the key is still noted as up. The restart that
    // follows would otherwise press the new button for a key that nobody holds.
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    field->restart(kDeathRestart);
    button = uitest::widget(*field->getUiLayer(), bound);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(calls, (std::vector<int>{11})) << "the release while off is lost, the key is up all the same";
}

// A key's release clicks only the button its press pressed. A key held while the screen gives way
// to another (the hero dies holding Escape, and the game over screen with its "Menu" button on
// Escape opens) is let go there without a click; pressed and let go on one screen, it clicks.
TEST_F(InputController, AKeyLetGoOnAScreenThatNeverSawItPressedClicksNothing)
{
    struct Screen {
        uitest::TestScreen* screen = nullptr;
        JXPObjectButton* button = nullptr;
    };
    // Builds a screen with a single button on the A key. Both screens are made alike, so the
    // outcome of a case depends only on which one was current at the press and at the release.
    auto makeScreen = [](int buttonId) {
        auto model = uitest::makeScreenModel();
        auto bound = uitest::makeButton(buttonId, 0, "", kQtKeyA);
        model->addChild(bound, true);
        Screen made;
        made.screen = uitest::TestScreen::create(model);
        made.screen->createObjects("", true);
        made.screen->init();
        made.button = uitest::widget(*made.screen, bound);
        return made;
    };
    const Screen level = makeScreen(601);
    const Screen gameOver = makeScreen(602);
    ASSERT_NE(level.button, nullptr);
    ASSERT_NE(gameOver.button, nullptr);
    uitest::RecordingStack stack;
    fw::GLView* view = fwtest::offscreenView(1136, 640);

    struct Case {
        const char* name;
        uitest::TestScreen* pressedOn;  // the stack's current screen when the key goes down
        size_t levelClicks;
        size_t gameOverClicks;
    };
    // The release always goes to the second screen. It counts as a click there only if the press
    // went to that screen too, and the first screen never gets a click from a release made
    // elsewhere.
    const Case cases[] = {
        {"pressed on another screen", level.screen, 0, 0},
        {"pressed with no screen", nullptr, 0, 0},
        {"pressed on the same screen", gameOver.screen, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.screen->actions.clear();
        gameOver.screen->actions.clear();
        stack.current = c.pressedOn;
        view->handleKey(GLFW_KEY_A, GLFW_PRESS);
        // The change of screen happens between press and release, while the key is down.
        stack.current = gameOver.screen;
        view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
        EXPECT_FALSE(gameOver.button->isSelected());
        EXPECT_EQ(level.screen->actions.size(), c.levelClicks);
        EXPECT_EQ(gameOver.screen->actions.size(), c.gameOverClicks);
        // In the first case this button was pressed and its release went to the other screen, so
        // it is deselected by hand for the next round.
        level.button->unselected();
    }
}

}  // namespace

// docs/keys.md, the page of key codes game authors read: every row is the code the player turns
// that key into (and the key components turn back), and every code of the player's table is on
// the page, in its table or among the characters a keyboard sends as another key.
TEST(InputControllerKeys, ThePageOfKeyCodesIsTheTableThePlayerUses)
{
    using Key = fw::EventKeyboard::KeyCode;
    // The names are spelled as on the page, with the punctuation keys in backquotes, because rows
    // are matched by their exact text.
    std::map<std::string, Key> keys = {
        {"Escape", Key::KEY_ESCAPE},         {"Tab", Key::KEY_TAB},
        {"Backspace", Key::KEY_BACKSPACE},   {"Enter", Key::KEY_ENTER},
        {"Insert", Key::KEY_INSERT},         {"Delete", Key::KEY_DELETE},
        {"Pause", Key::KEY_PAUSE},           {"Print Screen", Key::KEY_PRINT},
        {"Home", Key::KEY_HOME},             {"End", Key::KEY_END},
        {"Left arrow", Key::KEY_LEFT_ARROW}, {"Up arrow", Key::KEY_UP_ARROW},
        {"Right arrow", Key::KEY_RIGHT_ARROW}, {"Down arrow", Key::KEY_DOWN_ARROW},
        {"Page Up", Key::KEY_PG_UP},         {"Page Down", Key::KEY_PG_DOWN},
        {"Caps Lock", Key::KEY_CAPS_LOCK},   {"Num Lock", Key::KEY_NUM_LOCK},
        {"Scroll Lock", Key::KEY_SCROLL_LOCK}, {"Menu", Key::KEY_MENU},
        {"Space bar", Key::KEY_SPACE},       {"`'`", Key::KEY_APOSTROPHE},
        {"`,`", Key::KEY_COMMA},             {"`-`", Key::KEY_MINUS},
        {"`.`", Key::KEY_PERIOD},            {"`/`", Key::KEY_SLASH},
        {"`;`", Key::KEY_SEMICOLON},         {"`=`", Key::KEY_EQUAL},
        {"`[`", Key::KEY_LEFT_BRACKET},      {"`\\`", Key::KEY_BACK_SLASH},
        {"`]`", Key::KEY_RIGHT_BRACKET},
    };
    // Digits, letters and function keys rely on their key codes following one another in the enum:
    // KEY_0 plus 7 is the key of "7", and KEY_F1 plus 11 that of "F12".
    for (int i = 0; i < 10; ++i) keys[std::to_string(i)] = static_cast<Key>(static_cast<int>(Key::KEY_0) + i);
    for (int i = 0; i < 26; ++i) keys[std::string(1, static_cast<char>('A' + i))] = static_cast<Key>(static_cast<int>(Key::KEY_A) + i);
    for (int i = 0; i < 12; ++i) keys["F" + std::to_string(i + 1)] = static_cast<Key>(static_cast<int>(Key::KEY_F1) + i);
    // Sent as another key: "+", ":", "_", "{" and "}".
    std::set<int> onPage = {43, 58, 95, 123, 125};

    // If the page cannot be opened, no row is read and the comparison of the row count below
    // fails, so an absent page does not pass unnoticed.
    std::ifstream in(std::filesystem::path(JX_TEST_SOURCE_DIR) / ".." / "docs" / "keys.md");
    std::size_t rows = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t middle = line.find(" | ");
        // Keeps only table rows that start with a bar and a space and have a second column. A row
        // containing the word "Code" is taken for the heading.
        if (line.rfind("| ", 0) != 0 || middle == std::string::npos || line.find("Code") != std::string::npos) continue;
        // The name starts after the opening bar and space and ends where the next " | " begins.
        // For "| Tab | ..." that separator is found at 5, which gives the 3 characters from
        // position 2.
        const std::string name = line.substr(2, middle - 2);
        // The separator is 3 characters long, so the number starts right after it; atoi stops at
        // the first character that is not a digit.
        const int code = std::atoi(line.c_str() + middle + 3);
        SCOPED_TRACE(line);
        // Stops the test at an unknown name. Going on would let keys[name] below insert a new
        // entry and change the size that the row count is compared with.
        ASSERT_EQ(keys.count(name), 1u) << "a key the test does not know";
        const int keyCode = static_cast<int>(keys[name]);
        EXPECT_EQ(JXPInputController::toQtKey(keyCode), code);
        // The table for the way back is searched with count first, so an absent code shows up as a
        // failed comparison with -1 and not as an exception from at().
        EXPECT_EQ(editorKeyToKeyCode.count(code) ? editorKeyToKeyCode.at(code) : -1, keyCode);
        onPage.insert(code);
        ++rows;
    }
    // Each row has a known name, so an equal count means that no key of the list above is left
    // out, as long as the page repeats none.
    EXPECT_EQ(rows, keys.size());
    std::set<int> inTable;
    // Tries every key code from 0 to 255; toQtKey answers -1 for one it has no code for. The set
    // keeps each code once, even if two keys share it.
    for (int keyCode = 0; keyCode < 256; ++keyCode) {
        if (JXPInputController::toQtKey(keyCode) != -1) inTable.insert(JXPInputController::toQtKey(keyCode));
    }
    // Works in both directions: a code on the page that the player does not know fails, and so
    // does a code of the player that the page does not mention.
    EXPECT_EQ(onPage, inTable);
    // The table for the way back must have exactly one entry for each distinct code, so an extra
    // entry there is noticed although no row asks for it.
    EXPECT_EQ(editorKeyToKeyCode.size(), inTable.size());
}
