// Units in a real Box2D world: their types, wake-up, motion, logic changes, death and one-way side.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "JXModelAnimation.h"
#include "JXModelPolygon.h"
#include "JXPAnimationObject.h"
#include "JXPBodyWrites.h"
#include "base/Crt.h"
#include "field2d/fixtures/UnitFixture.h"

namespace fieldtest {
namespace {

// Pi / 180. Nodes turn clockwise in degrees and bodies counterclockwise in radians, so a node at
// 90 is expected at a body angle of about -1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

using Character = JXPObjectAssetCharacter;

// Turns one random number into a factor from -1 to 1: a raw 0 gives -1 and 32767 gives 1. It has
// to match the unit's own formula and take one number per call, or the expected values of the
// motion test drift apart from the unit's.
float draw() { return 2.0f * static_cast<float>(fw::rand()) / 32767.0f - 1.0f; }

using UnitTypes = UnitWorld;

// ---- types --------------------------------------------------------------------------------------

TEST_F(UnitTypes, ObjectTypePresetsAndTheInertFallbackOfAnUnknownWakeUp)
{
    // Each row pairs the names set on the model with the codes the unit should derive from them. A
    // null wakeUp leaves the component out altogether, which is a different path from the named
    // rule "kNoWakeup", though both end in code 0.
    struct Case {
        const char* objectType;
        const char* wakeUp;  // null: no wake-up component
        int object, collision, destroy, wakeup;
        bool linear;
    };
    const Case cases[] = {
        {"kDecorationObjectType", nullptr, 3, 0, 0, 0, true},
        {"kPlatformObjectType", nullptr, 1, 1, 0, 0, true},
        {"kPhysicsObjectType", "kTimeBasedWakeup", 0, 1, 0, 1, false},
        {"kEnemyObjectType", "kCollisionBasedWakeup", 2, 1, 1, 2, true},
        {"kBulletObjectType", "kNoWakeup", 0, 0, 1, 0, true},
        {"kBulletCharacterObjectType", nullptr, 0, 0, 2, 0, true},
        {"kWheelObjectType", nullptr, 0, 1, 0, 0, false},
        // An unknown rule: an inert decoration; the velocities stay.
        {"kEnemyObjectType", "kWakeupDistance", 3, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.objectType) + " / " + (c.wakeUp ? c.wakeUp : "-"));
        auto model = unitModel(c.objectType);
        // A velocity is set for all rows, including those without linear movement, to show that a
        // preset changes how the unit moves and leaves the velocity itself alone.
        model->setLinearVelocity(fw::Vec2(5, 0));
        if (c.wakeUp) {
            auto wakeup = addWakeup(model, c.wakeUp);
            // Set for the unknown rule as well: that row falls back to a decoration with wake-up
            // code 0 and still reports sleep code 1.
            setText(wakeup, "Sleep", "kDistanceBasedSleep");
        }
        JXPObjectAssetUnit* unit = makeUnit(model);
        EXPECT_EQ(unit->getType(), 2);
        EXPECT_EQ(unit->getObjectType(), c.object);
        EXPECT_EQ(unit->getCollisionType(), c.collision);
        EXPECT_EQ(unit->getDestroyType(), c.destroy);
        EXPECT_EQ(unit->getWakeupType(), c.wakeup);
        EXPECT_EQ(unit->isLinearMovement(), c.linear);
        EXPECT_EQ(unit->getSleepType(), c.wakeUp ? 1 : 0) << "sleep is read after the fallback";
        EXPECT_EQ(unit->getLinearVelocity(), fw::Vec2(5, 0));
        // Light is blocked by the units that collide: platform, physics object, enemy and wheel
        // here. Decorations and both bullet kinds let it through.
        EXPECT_EQ(unit->blocksLight(), c.collision != 0);
    }
}

TEST_F(UnitTypes, WithoutAnIdleAnimationThereIsNoBodyAndAnEmptyRectangle)
{
    auto model = unitModel();
    // The body and the local rectangle depend on the idle animation, so taking it away leaves the
    // unit with neither.
    obstacleOf(model)->getAttribute<JXAttributeAnimation>("Idle Animation")->setValue(nullptr);
    JXPObjectAssetUnit* unit = makeUnit(model);
    EXPECT_EQ(unit->getIdleAnimation(), nullptr);
    EXPECT_EQ(unit->getBody(), nullptr);
    EXPECT_EQ(unit->getLocalRect().size.width, 0.0f);
    // An update must cope with the null body. It returns with the unit still asleep, where a unit
    // with a body and the same model would be woken.
    unit->update(kFrame);
    EXPECT_FALSE(unit->isTriggered()) << "a unit without a body is never woken";
}

// ---- motion draws -------------------------------------------------------------------------------

TEST_F(UnitTypes, MotionDrawsAreTakenInOrderAndUsedCrosswise)
{
    for (const char* movement : {"kMovementLinear", "kMovementPhysics"}) {
        SCOPED_TRACE(movement);
        auto model = unitModel("kDecorationObjectType");
        model->setMovementType(movement);
        model->setLinearVelocity(fw::Vec2(10, 20));
        // The variation is a half-width around the base value: x is drawn from 10 - 3 to 10 + 3
        // and y from 20 - 5 to 20 + 5. The two differ so that swapped axes would show.
        setVariation(model->getAttribute<JXAttributePoint>("Linear Velocity"), fw::Vec2(3, 5));
        model->getAttribute<JXAttributeFloat>("Angular Velocity")->setValue(7.0f, true);
        model->getAttribute<JXAttributeFloat>("Angular Velocity")->setVariableValue(2.0f);
        ASSERT_EQ(model->getLinearVelocityVariable(), fw::Vec2(3, 5));

        fw::srand(42);
        // The declarators are evaluated from left to right, so r1 is the first number after the
        // seed. Passing the draws as arguments of one call would leave their order open.
        const float r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw(), r5 = draw(), r6 = draw();
        // The same seed again, so the unit receives the very numbers recorded above. Nothing
        // between this line and makeUnit may take a random number.
        fw::srand(42);
        JXPObjectAssetUnit* unit = makeUnit(model);
        const bool linear = std::string(movement) == "kMovementLinear";
        // A linear mover takes three draws when it is made: spin, y, x. With r1 = 0.5 its spin
        // would be 7 + 2 * 0.5 = 8.
        if (linear) {
            EXPECT_FLOAT_EQ(unit->getAngularVelocity(), 7.0f + 2.0f * r1);
            EXPECT_FLOAT_EQ(unit->getLinearVelocity().x, 10.0f + 3.0f * r3);
            EXPECT_FLOAT_EQ(unit->getLinearVelocity().y, 20.0f + 5.0f * r2);
            continue;
        }
        // A physics mover draws y and x when it is made and leaves the spin at 0 until its launch,
        // so its numbers are shifted by one against the linear mover.
        EXPECT_EQ(unit->getAngularVelocity(), 0.0f);
        EXPECT_FLOAT_EQ(unit->getLinearVelocity().x, 10.0f + 3.0f * r2);
        EXPECT_FLOAT_EQ(unit->getLinearVelocity().y, 20.0f + 5.0f * r1);
        // Woken in its first update, a physics mover is launched at once with three further
        // draws (y, x, then the spin).
        unit->update(kFrame);
        EXPECT_TRUE(unit->isTriggered());
        EXPECT_FALSE(unit->isStartPending());
        const b2Body* body = unit->getBody();
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        // The variation counts twice for a physics mover, once when it is made and once at the
        // launch. With r2 = r4 = 1 the body's x is 10 + 3 + 3 = 16. The velocity goes to the body
        // as it is, without the factor 1.6 of linear movers.
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, unit->getLinearVelocity().x + 3.0f * r4);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, unit->getLinearVelocity().y + 5.0f * r3);
        EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 7.0f + 2.0f * r5);
        (void)r6;
    }
}

TEST_F(UnitTypes, VelocitiesThatAreNotFiniteNeverReachTheBody)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const char* movement : {"kMovementLinear", "kMovementPhysics"}) {
        SCOPED_TRACE(movement);
        auto model = unitModel("kDecorationObjectType");
        model->setMovementType(movement);
        // NaN as the variation spoils every draw made from it, whatever the random factor is,
        // since NaN times any number is NaN.
        setVariation(model->getAttribute<JXAttributePoint>("Linear Velocity"), fw::Vec2(nan, nan));
        model->getAttribute<JXAttributeFloat>("Angular Velocity")->setVariableValue(nan);
        JXPObjectAssetUnit* unit = makeUnit(model);
        // Three updates take both kinds of mover through waking, the start and one further update
        // of motion, so each place that writes a velocity has run.
        for (int i = 0; i < 3; ++i) unit->update(kFrame);
        ASSERT_TRUE(unit->isTriggered());
        const b2Body* body = unit->getBody();
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0, 0));
        EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
        // A NaN velocity would turn the position into NaN in the next world step, and Box2D has no
        // way back from that.
        EXPECT_TRUE(isFinitePoint(body->GetPosition()));
    }
}

// ---- wake-up ------------------------------------------------------------------------------------

TEST_F(UnitTypes, WakeUpDistancesAheadOfTheFocus)
{
    struct Case {
        const char* wakeUp;  // null: no wake-up component
        float distance;
        float x;
        bool awake;
    };
    // The rows lie 20 to either side of a limit: 500 from the component, 3000 when there is none.
    // A unit that waits for a collision stays asleep even 10 ahead, but one that lies 3020 behind
    // is woken without being touched.
    const Case cases[] = {
        {"kTimeBasedWakeup", 500, 520, false},  {"kTimeBasedWakeup", 500, 480, true},
        {nullptr, 0, 3020, false},              {nullptr, 0, 2980, true},
        {"kCollisionBasedWakeup", 0, 10, false}, {"kCollisionBasedWakeup", 0, -3020, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wakeUp ? c.wakeUp : "-") + " at " + std::to_string(c.x));
        auto model = unitModel("kDecorationObjectType", fw::Vec2(c.x, 0));
        if (c.wakeUp) addWakeup(model, c.wakeUp, c.distance);
        JXPObjectAssetUnit* unit = makeUnit(model);
        // A single update has to decide, as the distance is tested within it and no world step is
        // made.
        unit->update(kFrame);
        EXPECT_EQ(unit->isTriggered(), c.awake);
    }
}

TEST_F(UnitTypes, CollisionWakeUpWaitsForTheCharacterThenTheLinearMoverStarts)
{
    world.SetGravity(b2Vec2(0, -10));
    auto model = unitModel("kEnemyObjectType", fw::Vec2(0, 0), fw::Size(100, 20));
    // Replaces the enemy preset, which has destroy code 1. With "kDestroyNo" the unit survives the
    // character's touch and becomes a kinematic body once it starts.
    model->setDestroyType("kDestroyNo");
    model->setLinearVelocity(fw::Vec2(10, 0));
    addWakeup(model, "kCollisionBasedWakeup");
    JXPObjectAssetUnit* unit = makeUnit(model);
    Character* character = make(fw::Vec2(0, 60));

    int frames = 0;
    for (; frames < 120; ++frames) {
        world.Step(kFrame, 6, 6);
        // Tested right after the step and before the updates, so the loop ends with the unit woken
        // but not yet started. That is the state the checks below look at.
        if (unit->isTriggered()) break;
        unit->update(kFrame);
        character->update(kFrame);
        EXPECT_EQ(unit->getBody()->GetType(), b2_staticBody);
    }
    ASSERT_TRUE(unit->isTriggered()) << "the falling character touches it";
    // The character starts at y 60 and the unit's top is at y 10, so the fall takes a while.
    // Waking within the first frames would mean that something other than the contact did it.
    EXPECT_GT(frames, 5);
    EXPECT_EQ(unit->getBody()->GetType(), b2_staticBody);
    // The contact is reported while the world is locked, and Box2D does not allow a body's type to
    // change then. The start is therefore left pending for the next update.
    EXPECT_TRUE(unit->isStartPending());
    unit->update(kFrame);
    EXPECT_EQ(unit->getBody()->GetType(), b2_kinematicBody);
    unit->update(kFrame);
    // The start takes two updates: the first changes the body's type, the second is followed by
    // the speed check. The model's 10 becomes 10 * 1.6 = 16 metres per second.
    EXPECT_NEAR(unit->getBody()->GetLinearVelocity().x, 16.0f, 1e-4f);
}

TEST_F(UnitTypes, AWokenLinearMoverMovesAlongItsRotation)
{
    struct Case {
        const char* destroy;
        b2BodyType type;
        bool bullet;
    };
    // A unit that dies from collisions needs a dynamic body, because a kinematic one makes no
    // contacts with static or other kinematic bodies. Its bullet flag stops it from tunnelling
    // through thin bodies at speed.
    for (const Case& c : {Case{"kDestroyNo", b2_kinematicBody, false},
                          Case{"kDestroyEnemyCollision", b2_dynamicBody, true},
                          Case{"kDestroyAllCollision", b2_dynamicBody, true}}) {
        SCOPED_TRACE(c.destroy);
        auto model = unitModel("kPlatformObjectType");
        model->setDestroyType(c.destroy);
        model->setLinearVelocity(fw::Vec2(10, 0));
        model->getAttribute<JXAttributeFloat>("Rotation")->setValue(90.0f, true);
        JXPObjectAssetUnit* unit = makeUnit(model);
        unit->update(kFrame);
        unit->update(kFrame);
        const b2Body* body = unit->getBody();
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_EQ(body->IsBullet(), c.bullet);
        // Fixed rotation and a gravity scale of 0 make the dynamic bodies follow the same straight
        // path as the kinematic one.
        EXPECT_TRUE(body->IsFixedRotation());
        EXPECT_EQ(body->GetGravityScale(), 0.0f);
        // Turned clockwise on screen by 90 degrees: straight down, x 1.6 metres per second.
        EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 1e-4f);
        EXPECT_NEAR(body->GetLinearVelocity().y, -16.0f, 1e-4f);
    }
}

// ---- logic changes ------------------------------------------------------------------------------

TEST_F(UnitTypes, PendingChangesMoveTheBodyAtTheNextUpdate)
{
    auto model = unitModel("kDecorationObjectType", fw::Vec2(40, 10));
    model->setMovementType("kMovementPhysics");
    JXPObjectAssetUnit* unit = makeUnit(model);

    unit->setPendingX(100.0f, "kAdd");
    // One change is kept for each value, not a queue: x becomes 40 * 2 = 80 and not (40 + 100) * 2
    // = 280.
    unit->setPendingX(2.0f, "kMultiply");  // replaces the first
    unit->setPendingRotation(90.0f, "kAdd");
    // An unknown operation leaves y at its 10, while the changes to x and rotation made beside it
    // still take effect.
    unit->setPendingY(5.0f, "kUnknown");
    unit->update(kFrame);
    const b2Body* body = unit->getBody();
    // A point is 0.05 metres for the body, so 80 becomes 4 and y 10 becomes 0.5.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 80.0f * 0.05f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 10.0f * 0.05f);
    EXPECT_FLOAT_EQ(body->GetAngle(), -(0.0f + 90.0f) * kDegreesToRadians);
    // The first update wrote the body; the node takes its position and rotation over in this
    // second one.
    unit->update(kFrame);
    EXPECT_FLOAT_EQ(unit->getPositionX(), 80.0f) << "the node follows the body";
    EXPECT_NEAR(unit->getRotation(), 90.0f, 1e-3f);

    unit->setPendingY(-7.0f, "kReplace");
    unit->update(kFrame);
    EXPECT_FLOAT_EQ(body->GetPosition().y, -7.0f * 0.05f);

    // Values that are not finite never reach the body.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    unit->setPendingX(nan, "kReplace");
    unit->update(kFrame);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 80.0f * 0.05f);
    // The operation differs from the NaN case: here the value is finite until 90 is multiplied by
    // infinity, so the result has to be checked and not just the input's being NaN.
    unit->setPendingRotation(std::numeric_limits<float>::infinity(), "kMultiply");
    unit->update(kFrame);
    EXPECT_TRUE(std::isfinite(body->GetAngle()));
}

// ---- death --------------------------------------------------------------------------------------

TEST_F(UnitTypes, WithoutADefeatedAnimationDeathRemovesAtOnce)
{
    // The plain model has no defeated animation, so there is nothing to wait for: the dead state
    // passes on to removal inside setState, and the idle animation is detached there.
    JXPObjectAssetUnit* unit = makeUnit(unitModel());
    unit->setState(JXPObject::kStateDead);
    EXPECT_EQ(unit->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(unit->getIdleAnimation()->getParent(), nullptr);
}

TEST_F(UnitTypes, TheDefeatedAnimationShowsWithASensorAndEndsInRemoval)
{
    auto model = unitModel();
    auto defeated = animationOf(1, "Defeated");
    // A short duration keeps the loop below well under its limit of 60 updates.
    defeated->getAttribute<JXAttributeFloat>("Duration")->setValue(0.25f, true);
    obstacleOf(model)->getAttribute<JXAttributeAnimation>("Defeated Animation")->setValue(defeated);
    JXPObjectAssetUnit* unit = makeUnit(model);
    JXPAnimationObject* animation = unit->getDefeatedAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getParent(), nullptr) << "not shown while alive";

    unit->setState(JXPObject::kStateDead);
    EXPECT_EQ(unit->getState(), JXPObject::kStateDead);
    // The two animations change places in the call itself: the defeated one becomes a child of the
    // unit and the idle one is taken off, so they are not shown together.
    EXPECT_EQ(animation->getParent(), unit);
    EXPECT_TRUE(animation->isVisible());
    EXPECT_EQ(unit->getIdleAnimation()->getParent(), nullptr);

    unit->update(kFrame);
    EXPECT_FLOAT_EQ(animation->getElapsed(), kFrame) << "one step per update";
    int frames = 1;
    // The limit keeps the test from hanging if the animation never reports its end; the state
    // check after the loop would then fail.
    while (unit->getState() == JXPObject::kStateDead && frames < 60) {
        unit->update(kFrame);
        ++frames;
        if (unit->getState() == JXPObject::kStateDead) {
            // A dying unit is still displayed but must no longer block anything. This is looked at
            // while the state is still dead, so not after the update that removes it.
            EXPECT_TRUE(unit->getBody()->GetFixtureList()->IsSensor());
        }
    }
    EXPECT_EQ(unit->getState(), JXPObject::kStateRemove);
    // 15 updates of 1/60 nominally make up the 0.25 seconds; the removal comes with one more.
    EXPECT_EQ(frames, 16) << "0.25 seconds have run";
    EXPECT_EQ(animation->getParent(), nullptr);
}

// ---- display ------------------------------------------------------------------------------------

TEST_F(UnitTypes, VisibilityShowsTheAnimationOfTheState)
{
    struct Case {
        int state;
        bool spawner, stateAnimation, visible;
        bool idleShown, defeatedShown;
    };
    // In state 0 the idle animation shows unless the unit is hidden, is a spawner or has an
    // animation of its own for that state. State 4 shows the defeated animation instead, and state
    // 7 shows neither.
    const Case cases[] = {
        {0, false, false, true, true, false}, {0, false, false, false, false, false},
        {0, true, false, true, false, false}, {0, false, true, true, false, false},
        {4, false, false, true, false, true}, {7, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " spawner " << c.spawner << " state animation "
                                        << c.stateAnimation << " visible " << c.visible);
        auto model = unitModel();
        // Without a defeated animation a dying unit would be removed at once, and there would be
        // nothing to look at in the row for state 4.
        obstacleOf(model)->getAttribute<JXAttributeAnimation>("Defeated Animation")->setValue(animationOf(1));
        JXPObjectAssetUnit* unit = makeUnit(model);
        unit->setSpawnedByCharacter(c.spawner);
        if (c.stateAnimation) unit->addStateAnimation(0, JXPAnimationObject::create(animationOf(1), unit, true), nullptr);
        // The state comes before setVisible, which picks the animation by the state the unit has
        // at that moment. A new unit is already in state 0.
        if (c.state != 0) unit->setState(c.state);
        unit->setVisible(c.visible);
        EXPECT_EQ(unit->getIdleAnimation()->isVisible(), c.idleShown);
        EXPECT_EQ(unit->getDefeatedAnimation()->isVisible(), c.defeatedShown);
    }
}

TEST_F(UnitTypes, OpacityScalesTheModelOpacityOfBothAnimations)
{
    auto model = unitModel();
    model->getAttribute<JXAttributeFloat>("Opacity")->setValue(0.5f, true);
    obstacleOf(model)->getAttribute<JXAttributeAnimation>("Defeated Animation")->setValue(animationOf(1));
    JXPObjectAssetUnit* unit = makeUnit(model);
    EXPECT_FLOAT_EQ(unit->getIdleAnimation()->getOpacity(), 0.5f);
    unit->setOpacity(0.5f);
    // The unit's own factor is kept apart from the model's: getObjectOpacity returns the 0.5 just
    // set, while the animations get the product 0.5 * 0.5 = 0.25. Setting it again therefore does
    // not build on an earlier product.
    EXPECT_FLOAT_EQ(unit->getObjectOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(unit->getIdleAnimation()->getOpacity(), 0.25f);
    // The defeated animation is scaled although it is not shown yet, so it appears with the right
    // opacity when the unit dies.
    EXPECT_FLOAT_EQ(unit->getDefeatedAnimation()->getOpacity(), 0.25f);
}

TEST_F(UnitTypes, ASpawnedCopyTurnsOffTheSpawnersOfItsIdleAnimation)
{
    // The idle animation shows a spawner unit of its own.
    auto inner = unitModel("kPlatformObjectType");
    addSpawner(inner, "kPermanentSpawning", 1.0f);
    auto idle = JXModelAnimation::create();
    idle->addChild(inner);
    auto model = unitModel();
    obstacleOf(model)->setIdleAnimation(idle);
    JXPObjectAssetUnit* unit = makeUnit(model);
    // The first object of the idle animation is the inner unit. It comes back as a more general
    // type, hence the cast and the null check.
    auto* shown = dynamic_cast<JXPObjectAssetUnit*>(unit->getIdleAnimation()->getObjectNode(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isSpawnedByCharacter());
    // Setting the plain type leaves the inner spawner on, so it is the added 16 and not the call
    // to setType that turns it off. Otherwise each copy would bring a live spawner along.
    unit->setType(2);
    EXPECT_TRUE(shown->isSpawnedByCharacter());
    unit->setType(2 | 16);
    EXPECT_FALSE(shown->isSpawnedByCharacter());
}

// A unit of the character's side (its shots) hands ground contact to the characters joined to it.
TEST_F(UnitTypes, ACharacterSideUnitGroundsTheCharactersJoinedToIt)
{
    JXPObjectAssetUnit* shot = makeUnit(unitModel("kPlatformObjectType", fw::Vec2(0, 0)));
    // Type 1 puts the unit on the character's side, as in the probes of kind 1; units start with
    // type 2.
    shot->setType(1);
    Character* character = make(fw::Vec2(0, 100));
    b2WeldJointDef weld;
    // The unit finds the character through the joints of its body, so a joint is needed here and
    // nearness would not do. The anchor is given in world coordinates.
    weld.Initialize(shot->getBody(), character->getBody(), shot->getBody()->GetPosition());
    world.CreateJoint(&weld);
    // It stands 500 away and never touches the shot: the contacts are reported by hand, which lets
    // begin and end be checked one at a time.
    JXPObjectAssetUnit* enemy = makeUnit(unitModel("kEnemyObjectType", fw::Vec2(500, 0)));

    shot->beginContact(enemy, nullptr, false);
    EXPECT_TRUE(grounded(character));
    shot->endContact(enemy, nullptr);
    EXPECT_FALSE(grounded(character));
    // The block is not of kind 2, so the character stays off the ground although the joint still
    // exists.
    shot->beginContact(block(fw::Vec2(900, 0), fw::Size(10, 10), 1, 0, 1), nullptr, false);
    EXPECT_FALSE(grounded(character)) << "only units of kind 2 count";
}

// ---- one-way side -------------------------------------------------------------------------------

class UnitOneWay : public UnitWorld, public ::testing::WithParamInterface<bool> {
protected:
    // The platform and the character in the order of the parameter: Box2D makes the earlier
    // body the contact's first, so both sides of the normal's direction are walked.
    std::pair<JXPObjectAssetUnit*, Character*> pair(fw::Vec2 characterAt, bool platformFirst)
    {
        if (platformFirst) {
            JXPObjectAssetUnit* unit = platform();
            return {unit, make(characterAt)};
        }
        // Made in a statement of its own because the result lists the platform first, and a braced
        // list is evaluated from left to right. With both calls in it the platform's body would
        // come first again.
        Character* character = make(characterAt);
        return {platform(), character};
    }
    JXPObjectAssetUnit* platform()
    {
        auto model = unitModel("kPlatformObjectType", fw::Vec2(0, 0), fw::Size(200, 20));
        // The vector points to the side from which the platform is solid, here from above. With a
        // height of 20 around y 0 its top is at y 10.
        obstacleOf(model)->getCollisionShape()->setOneWayCollisionVector(fw::Vec2(0, 1));
        return makeUnit(model);
    }
    void step(JXPObjectAssetUnit* unit, Character* character)
    {
        // The step comes before the updates, so both objects react in the same frame to the
        // contacts it has reported.
        world.Step(kFrame, 6, 6);
        unit->update(kFrame);
        character->update(kFrame);
    }
};

TEST_P(UnitOneWay, LandingFromAboveCollides)
{
    auto [unit, character] = pair(fw::Vec2(0, 60), GetParam());
    // Two seconds are enough for the fall and for settling, so the checks see the character at
    // rest and not at its first touch.
    for (int i = 0; i < 120; ++i) step(unit, character);
    EXPECT_TRUE(unit->getPassThroughIds().empty());
    EXPECT_TRUE(unit->canCollide());
    EXPECT_NEAR(character->getPositionY(), 20.0f, 2.0f) << "standing on the top at y 10";
    EXPECT_TRUE(grounded(character));
}

TEST_P(UnitOneWay, ComingFromBelowPassesUntilTheEndOfContact)
{
    auto [unit, character] = pair(fw::Vec2(0, -60), GetParam());
    // Without gravity the upward speed is not eaten up on the way. 8 metres per second are 160
    // points per second, so the way from -60 to 60 takes about 45 frames if nothing slows the
    // character, well within the limit of 120.
    world.SetGravity(b2Vec2(0, 0));
    character->getBody()->SetLinearVelocity(b2Vec2(0, 8));
    // The unit remembers who may pass by the id of the model, not by a pointer to the object.
    const int id = character->getModel()->getId();

    // Records that the pass-through state was seen at least once. Without it the checks inside the
    // loop could be skipped and the test would still succeed.
    bool passed = false;
    for (int i = 0; i < 120 && character->getPositionY() < 60.0f; ++i) {
        step(unit, character);
        if (!unit->getPassThroughIds().empty()) {
            passed = true;
            EXPECT_EQ(unit->getPassThroughIds(), std::vector<int>{id});
            EXPECT_FALSE(unit->canCollide());
            EXPECT_FALSE(grounded(character)) << "the ground probe asks the one-way result";
        }
    }
    EXPECT_TRUE(passed);
    EXPECT_GE(character->getPositionY(), 60.0f) << "through the platform";
    EXPECT_TRUE(unit->getPassThroughIds().empty()) << "the end of contact removed the id";
    EXPECT_TRUE(unit->canCollide());
}

TEST_P(UnitOneWay, WithoutAContactTheOtherVelocityDecidesAndPreSolveFollowsTheIds)
{
    auto [unit, character] = pair(fw::Vec2(0, 60), GetParam());
    // A contact of the two fixtures, as Box2D makes it.
    character->getBody()->SetTransform(b2Vec2(0, 0.5f), 0.0f);
    // The character was set 0.5 metres up, which is the platform's top edge, so the shapes overlap
    // and this step creates a contact.
    world.Step(kFrame, 6, 6);
    b2Contact* contact = nullptr;
    for (b2ContactEdge* edge = character->getBody()->GetContactList(); edge; edge = edge->next) contact = edge->contact;
    ASSERT_NE(contact, nullptr);
    // The step has already reported the start of the contact. Ending it by hand clears what that
    // may have recorded, so the checks below begin with no ids.
    unit->endContact(character, contact);
    ASSERT_TRUE(unit->getPassThroughIds().empty());
    unit->preSolve(character, contact, nullptr);
    EXPECT_TRUE(contact->IsEnabled());

    // No contact normal: minus the other's velocity stands for it. Falling onto the top passes
    // the test; rising into the bottom fails it.
    character->getBody()->SetLinearVelocity(b2Vec2(0, -5));
    // Minus the velocity (0, -5) is (0, 5), which points the same way as the one-way vector (0,
    // 1), so the unit stays solid. With (0, 5) below the sign turns, and the character's id is
    // recorded.
    unit->beginContact(character, nullptr, true);
    EXPECT_TRUE(unit->canCollide());
    EXPECT_TRUE(unit->getPassThroughIds().empty());
    character->getBody()->SetLinearVelocity(b2Vec2(0, 5));
    unit->beginContact(character, nullptr, true);
    EXPECT_FALSE(unit->canCollide());
    EXPECT_EQ(unit->getPassThroughIds(), std::vector<int>{character->getModel()->getId()});
    // Box2D enables a contact anew in each step, so preSolve has to switch it off each time for as
    // long as the id is listed.
    unit->preSolve(character, contact, nullptr);
    EXPECT_FALSE(contact->IsEnabled());
    unit->endContact(character, contact);
    // The end of contact undoes all three effects: the contact is enabled, the id is gone and the
    // unit can collide again.
    EXPECT_TRUE(contact->IsEnabled());
    EXPECT_TRUE(unit->getPassThroughIds().empty());
    EXPECT_TRUE(unit->canCollide());

    // A linear mover never collides with the object it is a child of.
    character->addChild(unit);
    // No id is listed at this point, so it is the parent relation alone that disables the contact.
    unit->preSolve(character, contact, nullptr);
    EXPECT_FALSE(contact->IsEnabled());
    unit->removeFromParent();
}

INSTANTIATE_TEST_SUITE_P(BodyOrder, UnitOneWay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by what the parameter means, so a failure tells
                             // at once which body was created first.
                             return info.param ? "PlatformFirst" : "CharacterFirst";
                         });

}  // namespace
}  // namespace fieldtest
