// The player character in a real Box2D world: what it is made of, its body, its jumps, its
// movement by force and by the mouse joint, leaning, turning round and the ground probe.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXPAnimationObject.h"
#include "field2d/fixtures/CharacterWorldFixture.h"

namespace {

using fieldtest::animationOf;
using fieldtest::Block;
using fieldtest::CharacterWorld;
using fieldtest::kFrame;

using CharacterAsset = JXPObjectAssetCharacter;

// Bad input for a position and for the tuning. It compares unequal even to itself, so the tests
// look at what it left untouched and not at the value.
constexpr float kCharacterNaN = std::numeric_limits<float>::quiet_NaN();

// ---- construction and physics set-up ------------------------------------------------------------

TEST_F(CharacterWorld, IsADynamicCharacterBodyWithItsAnimationsAndTuning)
{
    // The tuning goes in before make(), which carries it from the asset into the field's settings;
    // the check on the move speed below relies on that.
    tune("Max Speed", fw::Vec2(7, 3));
    tune("Fixed Rotation", true);
    setAnimation("Default Animation", animationOf(1));
    setAnimation("Shooting Animation", animationOf(1));
    // Empty like the jump animation after it, yet this one is made: its getter is used below
    // without a null check, while the jump getter has to give null.
    setAnimation("Move Animation", animationOf(0));
    setAnimation("Jump Animation", animationOf(0));  // lists nothing: not made
    CharacterAsset* character = make(fw::Vec2(30, 60));

    EXPECT_EQ(character->getType(), 1);
    EXPECT_EQ(character->getCollisionType(), 1);
    EXPECT_EQ(character->getDestroyType(), 2);
    EXPECT_TRUE(character->isTriggered());
    EXPECT_EQ(character->getLeanFactor(), 1.0f);
    EXPECT_EQ(settings->getMoveSpeed(), fw::Vec2(7, 3)) << "the asset's tuning is the field's";

    ASSERT_NE(character->getDefaultAnimation(), nullptr);
    EXPECT_TRUE(character->getDefaultAnimation()->isVisible());
    EXPECT_FALSE(character->getShootingAnimation()->isVisible());
    EXPECT_FALSE(character->getMoveAnimation()->isVisible());
    EXPECT_EQ(character->getJumpAnimation(), nullptr);
    EXPECT_EQ(character->getDefeatedAnimation(), nullptr);
    EXPECT_EQ(character->getDefaultAnimation()->getParent(), character);

    b2Body* body = character->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    // Box2D never lets two fixtures with the same negative group collide. For other pairs the bits
    // decide: a character is in category 2 and accepts category 1, so by its bits too it would
    // refuse another character.
    const b2Filter& filter = body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 2);
    EXPECT_EQ(filter.maskBits, 1);
    EXPECT_EQ(filter.groupIndex, -1);
    EXPECT_FALSE(body->GetFixtureList()->IsSensor());
    // The target starts at the placed position even though no mouse joint exists without "Direct
    // Movement".
    EXPECT_EQ(character->getDirectTarget(), fw::Vec2(30, 60));
    EXPECT_EQ(character->getMouseJoint(), nullptr);
}

TEST_F(CharacterWorld, TwoCharactersNeverCollideButBothStandOnTheFloor)
{
    floor();
    CharacterAsset* lower = make(fw::Vec2(0, 10));
    // The lower one reaches up to 20 and the upper one begins at 25, so they start apart. If they
    // collided, the upper one would come to rest near 30 instead of 10.
    CharacterAsset* upper = make(fw::Vec2(0, 35));
    for (int i = 0; i < 90; ++i) {
        // Stepped by hand because two characters share the world: one step has to be followed by
        // an update of both, while play() takes a single character.
        world.Step(kFrame, 6, 6);
        lower->update(kFrame);
        upper->update(kFrame);
    }
    EXPECT_NEAR(lower->getPositionY(), 10.0f, 1.0f);
    EXPECT_NEAR(upper->getPositionY(), 10.0f, 1.0f) << "the upper one fell through the lower one";
}

// ---- jumps --------------------------------------------------------------------------------------

TEST_F(CharacterWorld, JumpsFollowTheCounterAndTheGroundRule)
{
    // Each row gives the two jump settings, where the character starts, how often the button is
    // pressed and how many jumps must be counted.
    struct Case {
        const char* name;
        float counter;
        bool fromGround;
        bool startOnGround;  // else it walked off a ledge: in the air without a jump
        int tries;
        int jumps;
    };
    // A counter of 2 grants two of three tries, and 0 sets no limit, so six of six count. The
    // ground rule asks for ground before the first jump only: off a ledge nothing is granted, but
    // from the floor the second jump goes through in the air.
    const Case cases[] = {
        {"counter 2, from ground, off a ledge", 2, true, false, 3, 0},
        {"counter 2, from ground, from the ground", 2, true, true, 3, 2},
        {"counter 2, anywhere, off a ledge", 2, false, false, 3, 2},
        {"counter 0, from ground, from the ground", 0, true, true, 6, 6},
        {"counter 0, anywhere, off a ledge", 0, false, false, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tune("Jump Counter", c.counter);
        tune("Jump From Ground", c.fromGround);
        if (c.startOnGround) floor();
        CharacterAsset* character = make(fw::Vec2(0, 10));
        if (c.startOnGround) {
            ASSERT_TRUE(land(character));
        } else {
            // Two frames without a floor let the ground probe run and find nothing, which is the
            // walk off a ledge without a jump.
            play(character, 2);
            ASSERT_FALSE(grounded(character));
        }
        // Press, two frames, release, two frames: each try is a press of its own. Six tries take
        // 24 frames, so the character is still in the air at the end and no landing has set the
        // count back.
        for (int i = 0; i < c.tries; ++i) {
            character->jump();
            play(character, 2);
            character->endJump();
            play(character, 2);
        }
        EXPECT_EQ(character->getJumpCount(), c.jumps);
        // Removes the floor along with the character; the next row may start off a ledge and must
        // not find it underneath.
        for (fw::Ref* object : held) object->release();
        held.clear();
    }
}

TEST_F(CharacterWorld, AJumpStartsTheHeldForceAndTheJumpState)
{
    CharacterAsset* character = make();
    character->jump();
    EXPECT_EQ(character->getJumpCount(), 1);
    EXPECT_TRUE(character->getControlFlags() & CharacterAsset::kFlagJumpHeld);
    EXPECT_EQ(character->getState(), CharacterAsset::kStateJumping);

    // A zero jump force: no jump at all, no state change.
    CharacterAsset* still = nullptr;
    // Tuning is read when a character is made, so each change in this test is followed by a new
    // one.
    tune("Jump Force", fw::Vec2(0, 0));
    still = make();
    still->jump();
    EXPECT_EQ(still->getJumpCount(), 0);
    EXPECT_EQ(still->getControlFlags(), 0);
    EXPECT_EQ(still->getState(), 0);

    // With movement disabled the jump goes without the state.
    tune("Jump Force", fw::Vec2(0, 8));
    CharacterAsset* frozen = make();
    // Disabled before the jump: the count still rises, but the state stays idle, so the state
    // alone does not tell whether a jump took place.
    frozen->setEnabled(false);
    frozen->jump();
    EXPECT_EQ(frozen->getJumpCount(), 1);
    EXPECT_EQ(frozen->getState(), 0);
}

TEST_F(CharacterWorld, HoldingJumpPastTheTimeoutEndsItAndTheCharacterFalls)
{
    tune("Jump Timeout", 0.1f);
    CharacterAsset* character = make(fw::Vec2(0, 400));
    character->jump();
    // Five frames of a sixtieth make 0.083 seconds, just under the timeout of 0.1; the sixth frame
    // reaches it. The character holds the button throughout, as endJump() is never called here.
    play(character, 5);
    EXPECT_TRUE(character->getControlFlags() & CharacterAsset::kFlagJumpHeld) << "0.083 s held";
    EXPECT_GT(velocity(character).y, 0.0f);
    play(character, 1);
    EXPECT_FALSE(character->getControlFlags() & CharacterAsset::kFlagJumpHeld) << "0.1 s: ended by itself";
    // From here the upward speed must shrink in each frame. One frame in which the held force
    // still worked would break the chain.
    float last = velocity(character).y;
    for (int i = 0; i < 120; ++i) {
        play(character);
        ASSERT_LT(velocity(character).y, last) << "gravity alone from here";
        last = velocity(character).y;
    }
    EXPECT_LT(last, 0.0f);
}

TEST_F(CharacterWorld, LandingEndsTheJumpsAndGivesTheStateOfTheMovement)
{
    floor();
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving);
        CharacterAsset* character = make(fw::Vec2(0, 200));
        if (moving) character->setMoveDirection(fw::Vec2(0.5f, 0));
        character->jump();
        character->endJump();
        // One frame in the air, then two asserts: without them the landing checks below could pass
        // on the values the character started with.
        play(character);
        ASSERT_FALSE(grounded(character));
        ASSERT_EQ(character->getState(), CharacterAsset::kStateJumping);
        ASSERT_TRUE(land(character));
        EXPECT_EQ(character->getJumpCount(), 0);
        // Landing does not simply go back to idle: a move direction that is still set leads to the
        // moving state.
        EXPECT_EQ(character->getState(), moving ? CharacterAsset::kStateMoving : CharacterAsset::kStateIdle);
    }
}

TEST_F(CharacterWorld, GroundContactFromOthersLandsOnceAndTheBounceTakesOver)
{
    tune("Bounce Force", fw::Vec2(0, 12));
    CharacterAsset* character = make(fw::Vec2(0, 400));
    character->jump();
    // Stands for a ground contact reported by another object. The jump is still held at this
    // point, so the call has to end the hold and the count, and note the bounce for the next
    // update.
    character->setGrounded(true);
    EXPECT_EQ(character->getJumpCount(), 0);
    // The mask keeps the two flags of interest, so the result must be the pending bounce without
    // the hold.
    EXPECT_EQ(character->getControlFlags() & (CharacterAsset::kFlagJumpHeld | CharacterAsset::kFlagBouncePending),
              CharacterAsset::kFlagBouncePending);
    character->jump();
    character->endJump();
    // The character already counts as grounded, so this second report is ignored. Had it been
    // handled as a landing, the count of the new jump would have gone back to 0.
    character->setGrounded(true);
    EXPECT_EQ(character->getJumpCount(), 1) << "already grounded: nothing more";
    play(character);
    // The bounce replaces the upward speed instead of adding to it: what the jump before left
    // behind does not show in the 12.
    EXPECT_FLOAT_EQ(velocity(character).y, 12.0f) << "bounced";
    character->setGrounded(false);
    EXPECT_FALSE(grounded(character));
}

// ---- movement -----------------------------------------------------------------------------------

TEST_F(CharacterWorld, MaxSpeedClampsOnlyTheAxesItGives)
{
    // A zero on an axis means no limit there, not a limit of zero; the jump force of 30 is there
    // to carry y well past the 5 that holds for x.
    tune("Max Speed", fw::Vec2(5, 0));
    tune("Jump Force", fw::Vec2(0, 30));
    floor();
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        CharacterAsset* character = make(fw::Vec2(0, 10));
        character->setMoveDirection(fw::Vec2(direction, 0));
        for (int i = 0; i < 60; ++i) {
            play(character);
            // Checked after each frame without any tolerance, so the speed has to be cut back
            // within the frame that raised it and not one later.
            ASSERT_LE(std::fabs(velocity(character).x), 5.0f) << "frame " << i;
        }
        EXPECT_NEAR(velocity(character).x, 5.0f * direction, 1e-4f);
        character->jump();
        play(character);
        EXPECT_GT(velocity(character).y, 5.0f) << "y is not clamped";
    }
}

TEST_F(CharacterWorld, AirDragTakesItsShareEveryUpdateInTheAir)
{
    // Without gravity, and with update() called directly instead of a world step, the drag is the
    // one thing that changes the speed.
    world.SetGravity(b2Vec2(0, 0));
    tune("Air Drag", fw::Vec2(0.9f, 1.0f));
    CharacterAsset* character = make(fw::Vec2(0, 400));
    character->getBody()->SetLinearVelocity(b2Vec2(10, 4));
    // The share is taken from the current speed each time: x goes 10, 9, 8.1 and so on to about
    // 5.9 after five updates, while a factor of 1 leaves y at 4.
    for (int i = 0; i < 5; ++i) {
        const b2Vec2 before = velocity(character);
        character->update(kFrame);
        EXPECT_NEAR(velocity(character).x, before.x * 0.9f, 1e-5f);
        EXPECT_NEAR(velocity(character).y, before.y, 1e-5f);
    }

    // On the ground there is no air drag.
    world.SetGravity(b2Vec2(0, -10));
    floor();
    CharacterAsset* walker = make(fw::Vec2(0, 10));
    ASSERT_TRUE(land(walker));
    walker->getBody()->SetLinearVelocity(b2Vec2(3, 0));
    // With the drag applied, x would be 2.7 here; on the ground it has to stay 3.
    walker->update(kFrame);
    EXPECT_FLOAT_EQ(velocity(walker).x, 3.0f);
}

TEST_F(CharacterWorld, LeaningAddsItsForceOnlyInsideTheLimitsInItsOrder)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Left Lean Force", 2.0f);
    tune("Right Lean Force", 3.0f);
    tune("Rotation Drag", 0.5f);
    struct Case {
        const char* name;
        bool left;
        bool right;
        float factor;
        float before;
        float after;
    };
    // Left adds 2 unless the spin is at -5 or below, and right then takes 3 unless it is at 5 or
    // above. From 4.5, left gives 6.5 and right is refused; the other way round it would be 4.5 -
    // 3 + 2 = 3.5. With neither held, the drag halves 4 to 2.
    const Case cases[] = {
        {"left", true, false, 1, 0, 2},
        {"left at the limit", true, false, 1, -5, -5},
        {"left just inside", true, false, 1, -4.9f, -2.9f},
        {"right", false, true, 1, 0, -3},
        {"right at the limit", false, true, 1, 5, 5},
        {"both, in order", true, true, 1, 0, -1},
        {"both, right refused after left", true, true, 1, 4.5f, 6.5f},
        {"neither: the drag", false, false, 1, 4, 2},
        {"left, doubled by the lean factor", true, false, 2, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterAsset* character = make(fw::Vec2(0, 400));
        character->setLeanFactor(c.factor);
        if (c.left) character->startLeanLeft();
        if (c.right) character->startLeanRight();
        // Set after the lean has started and followed by update() without a world step, so the
        // difference to the expected value comes from the lean or the drag alone.
        character->getBody()->SetAngularVelocity(c.before);
        character->update(kFrame);
        EXPECT_NEAR(character->getBody()->GetAngularVelocity(), c.after, 1e-5f);
    }
    CharacterAsset* character = make(fw::Vec2(0, 400));
    character->startLeanLeft();
    // Each start is undone by its own stop; a flag left behind would keep turning the character.
    character->stopLeanLeft();
    character->startLeanRight();
    character->stopLeanRight();
    EXPECT_EQ(character->getControlFlags(), 0);
}

TEST_F(CharacterWorld, ImageDirectionTurnsTheCharacterPastADeadZoneAndTheFixtureFollows)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Image Direction", true);
    // A collision box standing right of the origin shows which way the fixture faces.
    asset = JXModelAssetCharacter::create();
    asset->addCollisionRectangle(fw::Size(20, 20), fw::Vec2(10, 0));
    asset->addChild(tuning);
    struct Case {
        float scaleX;
        float moveX;
        float turnedScaleX;
    };
    // A move of 0.05 to either side leaves the facing as it was, and 0.2 turns the character to
    // the side of the move. The rows with x scale -1 show that small moves keep a left-facing
    // character as it is, too.
    const Case cases[] = {
        {1, 0.05f, 1}, {1, -0.05f, 1}, {1, -0.2f, -1}, {1, 0.2f, 1},
        {-1, 0.2f, 1}, {-1, 0.05f, -1}, {-1, -0.2f, -1},
    };
    // Where the box stands from the body while the character faces right (x scale 1).
    const b2AABB& unturned = make(fw::Vec2(0, 0))->getBody()->GetFixtureList()->GetAABB(0);
    const float rightSide = (unturned.lowerBound.x + unturned.upperBound.x) * 0.5f;
    // The box centre lies 10 points off the origin, which is 0.5 metres. Its side is measured and
    // not assumed, hence the absolute value; the rows below multiply the measured sign by the
    // facing.
    ASSERT_NEAR(std::fabs(rightSide), 0.5f, 1e-3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleX) + " moving " + std::to_string(c.moveX));
        CharacterAsset* character = make(fw::Vec2(0, 0), fw::Vec2(c.scaleX, 1));
        character->setMoveDirection(fw::Vec2(c.moveX, 0));
        EXPECT_EQ(character->getScaleX(), c.turnedScaleX);
        // Fetched after the move, so these checks look at the fixture the body has once the turn
        // is done. Filter, user data and mass must be as before, or contacts would no longer find
        // the character.
        b2Fixture* fixture = character->getBody()->GetFixtureList();
        const b2AABB& box = fixture->GetAABB(0);
        const float centreX = (box.lowerBound.x + box.upperBound.x) * 0.5f;
        EXPECT_NEAR(centreX, rightSide * c.turnedScaleX, 1e-3f) << "the box stands on the facing side";
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 2) << "still a character's fixture";
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
        EXPECT_EQ(reinterpret_cast<CharacterAsset*>(fixture->GetUserData().pointer), character);
        EXPECT_GT(character->getBody()->GetMass(), 0.0f) << "the outline keeps the body's density";
    }

    // Without "Image Direction" nothing turns.
    tune("Image Direction", false);
    CharacterAsset* plain = make();
    plain->setMoveDirection(fw::Vec2(-1, 0));
    EXPECT_EQ(plain->getScaleX(), 1.0f);
}

TEST_F(CharacterWorld, TheMoveDirectionSetsTheMovingStateUnlessAPathCarriesTheCharacter)
{
    CharacterAsset* character = make();
    // A direction along y alone is enough for the moving state; x plays no special part in it.
    character->setMoveDirection(fw::Vec2(0, -1));
    EXPECT_EQ(character->getState(), CharacterAsset::kStateMoving);
    EXPECT_TRUE(character->getControlFlags() & CharacterAsset::kFlagMoving);
    character->setMoveDirection(fw::Vec2(0, 0));
    EXPECT_EQ(character->getState(), CharacterAsset::kStateIdle);
    EXPECT_EQ(character->getControlFlags(), 0);

    // With 512 in the type the direction is dropped before it is stored, so both the vector and
    // the state stay at rest.
    character->setType(1 | 512);
    character->setMoveDirection(fw::Vec2(1, 0));
    EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0, 0));
    EXPECT_EQ(character->getState(), CharacterAsset::kStateIdle);

    // The joystick adds a fraction of "Max Speed"; a power-up push sets the velocity.
    tune("Max Speed", fw::Vec2(4, 2));
    CharacterAsset* pushed = make();
    // Each call adds its share of the maximum: 0.5 * 4 and 1.0 * 2 give (2, 2), and the second
    // call adds (2, 0), which makes (4, 2).
    pushed->applyAnalogMove(0.5f, 1.0f);
    pushed->applyAnalogMove(0.5f, 0.0f);
    EXPECT_EQ(pushed->getMoveDirection(), fw::Vec2(4, 2));
    pushed->applyPowerupPush(30, 1);
    // Read before any update: the push itself writes the speed as given, even though 30 lies far
    // above the maximum of 4.
    EXPECT_EQ(velocity(pushed), b2Vec2(30, 1));
}

TEST_F(CharacterWorld, AChangedBounceForceClearsTheGroundOnce)
{
    floor();
    CharacterAsset* character = make(fw::Vec2(0, 10));
    ASSERT_TRUE(land(character));
    // Changed in the settings while the character stands. The next update notices the new value
    // and drops the ground, the probe finds the floor again one frame later, and from then on the
    // value counts as known.
    settings->setBounceForce(fw::Vec2(0, 0.5f));
    play(character);
    EXPECT_FALSE(grounded(character));
    play(character);
    EXPECT_TRUE(grounded(character));
    play(character, 2);
    EXPECT_TRUE(grounded(character)) << "once";
}

TEST_F(CharacterWorld, ForcedMovementPushesAlongTheGameplayDirectionAtTheGameSpeed)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Forced Movement", true);
    struct Case {
        float angle;
        b2Vec2 velocity;
    };
    // The angle runs clockwise from the positive x axis, so 90 degrees points down. A game speed
    // of 2 gives a velocity of length 2 after a single update.
    const Case cases[] = {{0, b2Vec2(2, 0)}, {90, b2Vec2(0, -2)}, {180, b2Vec2(-2, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CharacterAsset* character = make(fw::Vec2(0, 400));
        settings->setGameplayAngle(c.angle);
        settings->setGameSpeed(2.0f);
        character->update(kFrame);
        EXPECT_NEAR(velocity(character).x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(velocity(character).y, c.velocity.y, 1e-5f);
        // The settings outlive the character of this row, so the speed goes back to zero before
        // the next one is made.
        settings->setGameSpeed(0.0f);
    }
}

TEST_F(CharacterWorld, FixedRotationFollowsTheTuningAndRestoresThePlacedAngle)
{
    world.SetGravity(b2Vec2(0, 0));
    CharacterAsset* character = make(fw::Vec2(0, 400));
    auto placed = std::dynamic_pointer_cast<JXModelObjectAssetCharacter>(character->getModel());
    // The model's rotation is in clockwise degrees and Box2D's angle in counter-clockwise radians,
    // so 90 becomes minus half of pi in the check at the end.
    placed->getAttribute<JXAttributeFloat>("Rotation")->setValue(90.0f, true);
    // Turns the body away from its placed angle, so that the restoring can be seen; the rotation
    // must still be free at this point.
    character->getBody()->SetTransform(character->getBody()->GetPosition(), 0.3f);
    ASSERT_FALSE(character->getBody()->IsFixedRotation());
    settings->setFixedRotation(true);
    character->update(kFrame);
    EXPECT_TRUE(character->getBody()->IsFixedRotation());
    EXPECT_NEAR(character->getBody()->GetAngle(), -1.5707963f, 1e-5f);
}

// ---- Direct Movement ----------------------------------------------------------------------------

TEST_F(CharacterWorld, TheMouseJointPullsTheBodyToTheTarget)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Direct Movement", true);
    CharacterAsset* character = make(fw::Vec2(0, 40));
    b2MouseJoint* joint = character->getMouseJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetMaxForce(), 10000.0f);
    // In a mouse joint body B is the one that is pulled, and body A merely gives the joint
    // something to be fixed to, here a static anchor.
    EXPECT_EQ(joint->GetBodyB(), character->getBody());
    EXPECT_EQ(joint->GetBodyA()->GetType(), b2_staticBody);
    EXPECT_FALSE(joint->GetCollideConnected());
    // 40 points come out as 2 metres: 20 points to the metre, the scale behind the numbers in
    // these tests.
    EXPECT_NEAR(joint->GetTarget().y, 2.0f, 1e-6f);

    character->setDirectTarget(fw::Vec2(200, 40));
    play(character, 120);
    EXPECT_NEAR(character->getPositionX(), 200.0f, 1.0f);
    EXPECT_NEAR(character->getPositionY(), 40.0f, 1.0f);

    // Disabled, the joint is powerless; enabled again, the target starts where the node is.
    character->setEnabled(false);
    EXPECT_EQ(joint->GetMaxForce(), 0.0f);
    // Takes away what is left of the earlier pull. Otherwise the body could drift off with the
    // joint powerless, and the check on its position would say nothing about the joint.
    character->getBody()->SetLinearVelocity(b2Vec2(0, 0));
    character->setDirectTarget(fw::Vec2(-200, 40));
    play(character, 30);
    EXPECT_NEAR(character->getPositionX(), 200.0f, 1.0f);
    character->setEnabled(true);
    EXPECT_EQ(joint->GetMaxForce(), 10000.0f);
    // The target of -200 given while disabled must be forgotten; kept, it would jerk the character
    // across the field as soon as the force came back.
    EXPECT_EQ(character->getDirectTarget(), character->getPosition());
}

TEST_F(CharacterWorld, AfterItsWorldWentTheCharacterNeverTouchesTheJoint)
{
    tune("Direct Movement", true);
    // A world of the test's own, because it is deleted while the character lives on. The character
    // is therefore built by hand and not through make().
    auto* ownWorld = new b2World(b2Vec2(0.0f, 0.0f));
    auto placed = JXModelObjectAssetCharacter::create();
    placed->setAsset(asset);
    auto* character = new CharacterAsset(placed);
    character->init();
    character->initPhysics(ownWorld, false);
    ASSERT_NE(character->getMouseJoint(), nullptr);
    EXPECT_EQ(ownWorld->GetBodyCount(), 2) << "the body and the joint's anchor";
    // Must come before the delete: the world frees its bodies and joints with itself, so the
    // character has to let go of its pointers while they are still good.
    character->detachFromWorld();
    delete ownWorld;
    EXPECT_EQ(character->getMouseJoint(), nullptr);
    // These calls would each reach for the joint or the body. With the world gone they have to
    // notice that there is none, and the box comes back as four zeros.
    character->setEnabled(false);
    character->setEnabled(true);
    character->update(kFrame);
    EXPECT_EQ(character->getPhysicsBox(), (std::array<float, 4>{0, 0, 0, 0}));
    character->release();

    // In a living world the anchor goes with the character.
    CharacterAsset* living = make();
    ASSERT_EQ(world.GetBodyCount(), 2);
    // Building the physics a second time has to take away the old body and anchor first; otherwise
    // the count would rise to four.
    living->initPhysics(&world, false);
    EXPECT_EQ(world.GetBodyCount(), 2) << "built again: one body, one anchor";
    // The character is released by hand on the next line, so the list must forget it first, or it
    // would be released twice.
    held.clear();
    living->release();
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(world.GetJointCount(), 0);
}

TEST_F(CharacterWorld, ThePhysicsBoxStandsWhereTheCharacterIsPulled)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Direct Movement", true);
    CharacterAsset* character = make(fw::Vec2(0, 40));
    character->setDirectTarget(fw::Vec2(100, 40));
    character->update(kFrame);  // the joint's target moves; the body not yet
    // The body still stands at x 0, as no step has run. The box is expected around the joint's
    // target instead: 100 points are 5 metres, 40 points are 2.
    const std::array<float, 4> box = character->getPhysicsBox();
    EXPECT_NEAR((box[0] + box[2]) * 0.5f, 5.0f, 1e-4f);
    EXPECT_NEAR((box[1] + box[3]) * 0.5f, 2.0f, 1e-4f);
    // 20 points are 1 metre, and Box2D adds a skin of 0.01 to each side of a polygon.
    EXPECT_NEAR(box[2] - box[0], 1.02f, 1e-4f) << "the fixture's own box with its skin";

    // A disabled body has no proxies in Box2D, so its fixture has no box to ask for; the answer
    // has to be zeros without asking.
    character->getBody()->SetEnabled(false);
    EXPECT_EQ(character->getPhysicsBox(), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(CharacterWorld, AutoTiltTurnsTheBodyTowardsTheSmoothedTilt)
{
    world.SetGravity(b2Vec2(0, 0));
    tune("Direct Movement", true);
    asset->getAttribute<JXAttributeBool>("Auto Tilt")->setValue(true, true);
    CharacterAsset* character = make(fw::Vec2(0, 40));
    character->getBody()->SetLinearVelocity(b2Vec2(30, 0));  // clamped to 20
    character->update(kFrame);
    // Full speed gives a target tilt of minus half of pi, and one update takes 0.6 of the way from
    // the old tilt of 0: about -0.942. The body is then spun at 20 times the angle still missing.
    const float tilt = -1.57079632679f * 0.6f;
    EXPECT_NEAR(character->getTiltAngle(), tilt, 1e-5f);
    EXPECT_NEAR(character->getBody()->GetAngularVelocity(), (tilt - character->getBody()->GetAngle()) * 20.0f, 1e-4f);
    character->getBody()->SetLinearVelocity(b2Vec2(-10, 0));
    character->update(kFrame);
    // Half speed to the other side has a target of about +0.785. The old tilt counts with 0.4 and
    // the target with 0.6: -0.377 + 0.471 = 0.094. The odd constant is 1 - 0.6 in float
    // arithmetic.
    EXPECT_NEAR(character->getTiltAngle(), tilt * 0.39999998f + 0.5f * 1.57079632679f * 0.6f, 1e-5f);
}

TEST_F(CharacterWorld, PlacingTheBodyMovesEveryJoinedBodyByTheSameOffset)
{
    world.SetGravity(b2Vec2(0, 0));
    CharacterAsset* character = make(fw::Vec2(0, 40));
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(3, 2);
    definition.angle = 0.7f;
    b2Body* trailer = world.CreateBody(&definition);
    b2RevoluteJointDef joint;
    joint.Initialize(character->getBody(), trailer, b2Vec2(1, 2));
    world.CreateJoint(&joint);
    world.CreateJoint(&joint);  // a second joint to the same body moves it once

    character->setBodyPosition(fw::Vec2(100, 20));
    // From (0, 2) to (5, 1) the offset is (5, -1), so the trailer goes from (3, 2) to (8, 1) and
    // keeps its angle. Moved once for each joint, it would end at (13, 0).
    EXPECT_NEAR(character->getBody()->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(character->getBody()->GetPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(trailer->GetPosition().x, 8.0f, 1e-5f);
    EXPECT_NEAR(trailer->GetPosition().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(trailer->GetAngle(), 0.7f);

    // One bad coordinate is enough to refuse the whole move, since a body placed there would spoil
    // the simulation.
    character->setBodyPosition(fw::Vec2(kCharacterNaN, 0));
    EXPECT_NEAR(character->getBody()->GetPosition().x, 5.0f, 1e-5f) << "not finite: not moved";
}

// ---- ground probe -------------------------------------------------------------------------------

TEST_F(CharacterWorld, TheGroundProbeGroundsOnlyOnSomethingToStandOn)
{
    world.SetGravity(b2Vec2(0, 0));
    // collision, destroy, kind and type go to the block as they are; below leaves it out
    // altogether, and grounded is what the probe must conclude.
    struct Case {
        const char* name;
        bool below;
        int collision;
        int destroy;
        int kind;
        int type;
        bool grounded;
    };
    const Case cases[] = {
        {"a platform", true, 1, 0, 2, 0, true},
        {"a sensor", true, 0, 0, 2, 0, false},
        {"something destroyed on contact", true, 1, 1, 1, 0, false},
        {"something that destroys everything", true, 1, 3, 2, 0, false},
        {"a decoration", true, 1, 0, 2, 3, false},
        {"nothing: in the air", false, 1, 0, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int touched = 0;
        if (c.below) {
            // Its top at 10 points; the character's bottom 0.5 points above, in reach of the rays.
            Block* object = block(fw::Vec2(0, 0), fw::Size(100, 20), c.collision, c.destroy, c.kind, c.type);
            object->addEventCallback(JXPObjectAsset::kCollisionEvent, object,
                                     [&touched](JXPObjectAsset*, JXPObjectAsset* other) {
                                         if (dynamic_cast<CharacterAsset*>(other)) ++touched;
                                     });
        }
        CharacterAsset* character = make(fw::Vec2(0, 20.5f));
        // An update without a world step: Box2D has made no contacts yet, so an event that arrives
        // here was sent by the ground probe.
        character->update(kFrame);
        EXPECT_EQ(grounded(character), c.grounded);
        // Being told of the touch and giving ground are separate matters: the decoration is solid
        // and has destroy 0, so it is told once, yet it does not ground the character. The sensor
        // and the blocks with destroy 1 and 3 are not told at all.
        const bool reported = c.below && c.collision == 1 && (c.destroy == 0 || c.destroy == 2);
        EXPECT_EQ(touched, reported ? 1 : 0) << "the object reported is told first";
        for (fw::Ref* object : held) object->release();
        held.clear();
    }
}

TEST_F(CharacterWorld, ATuningThatIsNotFiniteNeverReachesBox2D)
{
    floor();
    // Gives the settings a good jump force beforehand. The bad one from the asset must be turned
    // down and leave this 8 in place.
    settings->setUpForce(fw::Vec2(0, 8));
    // The model keeps its lowest value for a threshold that is not a number: a ray whose length
    // overflows. The jump force never leaves the settings.
    tune("Ground Threshold", kCharacterNaN);
    tune("Jump Force", fw::Vec2(0, kCharacterNaN));
    // Started before make(), so that warnings written during the set-up are in the log along with
    // those of the thirty frames.
    testing::internal::CaptureStderr();
    CharacterAsset* character = make(fw::Vec2(0, 10));
    play(character, 30);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Jump Force is not a finite number"), std::string::npos) << log;
    EXPECT_NE(log.find("ground probe skipped"), std::string::npos);
    // Ground in the sense of the character comes from the probe, while the floor's contact is
    // Box2D's own work; without a probe the one is missing and the other still carries it.
    EXPECT_FALSE(grounded(character)) << "no probe, no ground";
    EXPECT_NEAR(character->getPositionY(), 10.0f, 1.0f) << "it stands on the floor all the same";

    character->jump();
    play(character);
    // 8 from the held force and 8 from the push make 16, which shows that the jump worked with the
    // value kept in the settings.
    EXPECT_FLOAT_EQ(velocity(character).y, 16.0f) << "the held force and the push of the settings' jump";

    // A finite threshold again: the probe works.
    settings->setGroundThreshold(0.05f);
    // Ends the hold first, so that the character comes down; land() then succeeds only if the
    // probe finds ground again.
    character->endJump();
    ASSERT_TRUE(land(character));
}

}  // namespace
