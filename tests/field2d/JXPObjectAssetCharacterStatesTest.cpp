// The player character's bullets, contacts, states and animation visibility, in a real Box2D
// world: its friction against floors and walls, the contacts it ignores, death with and without
// a defeated animation, the fall, the camera effects of the running field, and which of its
// animations shows.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXComponentHealth.h"
#include "JXModelAssetObstacle.h"
#include "JXModelComponentDamage.h"
#include "JXModelComponentHealth.h"
#include "JXModelComponentSpawner.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPInputController.h"
#include "JXPObjectAssetUnit.h"
#include "JXSound.h"
#include "base/__Array.h"
#include "field2d/fixtures/CharacterWorldFixture.h"
#include "services/fixtures/SoundTestSupport.h"

namespace {

using fieldtest::animationOf;
using fieldtest::Block;
using fieldtest::CharacterWorld;
using fieldtest::kFrame;

using Character = JXPObjectAssetCharacter;

// A static box that deals the asset base's contact damage to whatever touches it, as units do.
class Enemy : public JXPObjectAsset {
public:
    // The box is wanted as an obstacle from the first step, so the type and both collision fields
    // are set before initPhysics() builds the body. Nothing here autoreleases the object: the
    // caller takes over the reference made by new, and enemy() passes it on to held.
    static Enemy* create(fw::Vec2 position, fw::Size size, b2World* world)
    {
        auto asset = JXModelAsset::create();
        asset->addCollisionRectangle(size, fw::Vec2(0, 0));
        auto model = JXModelObjectAsset::create();
        model->setAsset(asset);
        model->getAttribute<JXAttributePoint>("Position")->setValue(position, true);
        auto* enemy = new Enemy(model);
        enemy->init();
        enemy->setType(2);
        enemy->collisionType = kCharacterCollision;
        enemy->destroyType = kDestroyCollision;
        enemy->initPhysics(world, false);
        return enemy;
    }
    // The base class handles the contact first and the damage follows, dealt from this object to
    // the one it touched. What the hit does, a kill mark or a lost health point, is decided on the
    // character's side and is what the enemy test tells apart.
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override
    {
        JXPObjectAsset::beginContact(other, contact, flag);
        applyContactDamage(this, other);
    }

private:
    // Private, so that an Enemy is made through create() and has its model, type and body by the
    // time a test sees it.
    explicit Enemy(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model)) {}
};

class CharacterStates : public CharacterWorld {
protected:
    // Writes to the asset the characters are built from, not to a living character, so the tests
    // call it before make().
    void setFloat(const char* name, float value) { asset->getAttribute<JXAttributeFloat>(name)->setValue(value, true); }
    // The new enemy joins held, the list a test releases and clears when it wants the world empty
    // again.
    Enemy* enemy(fw::Vec2 position, fw::Size size)
    {
        Enemy* made = Enemy::create(position, size, &world);
        held.push_back(made);
        return made;
    }
    // The cast serves the array's lookup, which takes a plain pointer; the callers pass a
    // character they go on using and expect no change to it.
    static bool registered(const JXPObject* character)
    {
        return JXPInputController::getInstance()->getCharacters()->containsObject(const_cast<JXPObject*>(character));
    }
    // Picks the units out of the character's children by their dynamic type; other children, such
    // as animations, give a null cast and are skipped. The pointers are borrowed from the
    // character and carry no reference of their own.
    static std::vector<JXPObjectAssetUnit*> unitsOf(const Character* character)
    {
        std::vector<JXPObjectAssetUnit*> units;
        for (fw::Node* child : character->getChildren()) {
            if (auto* unit = dynamic_cast<JXPObjectAssetUnit*>(child)) units.push_back(unit);
        }
        return units;
    }
};

// ---- bullets ------------------------------------------------------------------------------------

TEST_F(CharacterStates, ABulletAnimationGivesTheCharacterOneShootingUnit)
{
    // The values 3 and 0.5 are set here so that they can be found again on the unit's own damage
    // component at the end of the check.
    auto damage = JXModelComponentDamage::create();
    damage->setDamage(3);
    damage->setDamageDelay(0.5f);
    asset->addChild(damage);
    auto bullets = animationOf(1, "Shot");
    setAnimation("Bullet Animation", bullets);
    Character* character = make();

    const std::vector<JXPObjectAssetUnit*> units = unitsOf(character);
    // An assert rather than an expectation: front() on an empty vector is undefined, so the test
    // has to stop here if there is no unit.
    ASSERT_EQ(units.size(), 1u);
    JXPObjectAssetUnit* unit = units.front();
    EXPECT_EQ(unit->getType(), 1);
    EXPECT_TRUE(unit->isSpawnedByCharacter());
    EXPECT_EQ(unit->getLocalZOrder(), character->getLocalZOrder() - 1);

    const auto model = std::dynamic_pointer_cast<JXModelObjectAssetUnit>(unit->getModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getPosition(0.0f, 0), fw::Vec2(0, 0));
    EXPECT_EQ(model->getLinearVelocity(), fw::Vec2(60, 0));
    EXPECT_EQ(model->getCollisionType(), "kNoCollision");
    EXPECT_EQ(model->getDestroyType(), "kDestroyEnemyCollision");
    EXPECT_EQ(model->getMovementType(), "kMovementLinear");
    EXPECT_EQ(model->getSpawnAction(), "kShootingSpawning");
    ASSERT_NE(model->getSpawnerComponent(), nullptr);
    EXPECT_FLOAT_EQ(model->getSpawnerComponent()->getAttribute<JXAttributeFloat>("Spawn Rate")->getValue(), 0.25f);
    EXPECT_EQ(model->getZDepth(), character->getLocalZOrder() - 1);

    const auto obstacle = model->getObstacleAsset();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->getName(), "Shot");
    EXPECT_EQ(obstacle->getIdleAnimation(), bullets);
    // The bullet's image has no sprite: a 10 x 10 box.
    ASSERT_NE(obstacle->getCollisionShape(), nullptr);
    const std::vector<fw::Vec2>& points = obstacle->getCollisionShape()->getPoints();
    ASSERT_EQ(points.size(), 4u);
    float width = 0.0f;
    // Measures from the first point, so it gives the width when that point lies on the left side:
    // x values of -5, 5, 5, -5 give differences 0, 10, 10, 0 and a width of 10. Starting on the
    // right would give 0.
    for (const fw::Vec2& point : points) width = std::max(width, point.x - points.front().x);
    EXPECT_FLOAT_EQ(width, 10.0f);
    const auto copied = obstacle->getFirstChild<JXModelComponentDamage>();
    ASSERT_NE(copied, nullptr);
    // Different pointers but equal values: the unit owns a copy, so a change to the asset's
    // component afterwards does not reach a bullet that is already set up.
    EXPECT_NE(copied, damage);
    EXPECT_EQ(copied->getName(), "Damage");
    EXPECT_EQ(copied->getDamage(), 3);
    EXPECT_FLOAT_EQ(copied->getAttribute<JXAttributeFloat>("Damage delay")->getValue(), 0.5f);

    // An empty bullet animation gives no unit; shooting still plays the shooting state.
    setAnimation("Bullet Animation", animationOf(0));
    Character* unarmed = make();
    EXPECT_TRUE(unitsOf(unarmed).empty());
    unarmed->setShooting(true);
    EXPECT_EQ(unarmed->getState(), Character::kStateShooting);
    // Masked, because other flags may be set beside this one while shooting; after the stop the
    // whole flag word has to be zero.
    EXPECT_TRUE(unarmed->getControlFlags() & Character::kFlagShooting);
    unarmed->setShooting(false);
    EXPECT_EQ(unarmed->getState(), Character::kStateIdle);
    EXPECT_EQ(unarmed->getControlFlags(), 0);
}

// ---- contacts -----------------------------------------------------------------------------------

TEST_F(CharacterStates, FloorsHaveThePlatformFrictionAndWallsNone)
{
    tune("Platform Friction", 0.7f);
    tune("Max Speed", fw::Vec2(5, 0));
    Block* ground = floor();
    // The wall covers x from 50 to 70. The character is 20 points wide and starts at 20, so its
    // right side has 20 points to go. At 5 metres a second and 20 points to the metre, a second
    // allows up to 100 points, enough to reach the wall and keep pushing against it.
    Block* wall = block(fw::Vec2(60, 50), fw::Size(20, 100));
    Character* character = make(fw::Vec2(20, 10));
    character->setMoveDirection(fw::Vec2(1, 0));
    play(character, 60);
    int floors = 0;
    int walls = 0;
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap while the shapes do not touch;
        // those must not be counted.
        if (!contact->IsTouching()) continue;
        const auto* a = reinterpret_cast<JXPObjectAsset*>(contact->GetFixtureA()->GetUserData().pointer);
        const auto* b = reinterpret_cast<JXPObjectAsset*>(contact->GetFixtureB()->GetUserData().pointer);
        // Box2D decides which fixture is A and which is B, so the character is looked for on both
        // sides. A contact without the character gives null, which equals neither the ground nor
        // the wall and is passed over.
        const JXPObjectAsset* other = a == character ? b : b == character ? a : nullptr;
        if (other == ground) {
            ++floors;
            EXPECT_FLOAT_EQ(contact->GetFriction(), 0.7f);
        } else if (other == wall) {
            ++walls;
            EXPECT_FLOAT_EQ(contact->GetFriction(), 0.0f);
        }
    }
    // Without these counts the test would also pass when the character never reached the floor or
    // the wall, since the friction checks inside the loop would not run.
    EXPECT_EQ(floors, 1);
    EXPECT_EQ(walls, 1);
}

TEST_F(CharacterStates, ItsOwnBulletsAndAnimatedObjectsNeverHoldItUp)
{
    // One row for each sort of ground: kind goes to the block, animated sets its
    // spawned-by-character mark, and holds says whether the character should come to rest on it.
    // The first and last rows share kind 2, so the mark alone makes the difference between them.
    struct Case {
        const char* name;
        int kind;
        bool animated;
        bool holds;
    };
    const Case cases[] = {
        {"a unit", 2, false, true},
        {"its own bullets (kinds 1 and 2)", 3, false, false},
        {"an animated object", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block* ground = block(fw::Vec2(0, -10), fw::Size(2000, 20), 1, 0, c.kind);
        ground->setSpawnedByCharacter(c.animated);
        Character* character = make(fw::Vec2(0, 30));
        play(character, 60);
        // The ground's top is at 0 and the character is 20 points high, so it rests with its
        // centre near 10 when held up and sinks below 0 when not. The sign of its height is enough
        // to tell the two apart.
        EXPECT_EQ(character->getPositionY() > 0.0f, c.holds) << character->getPositionY();
        // The ground of this case must be gone before the next one, or it could hold up a
        // character meant to fall. Clearing the list afterwards keeps released pointers from being
        // released again.
        for (fw::Ref* object : held) object->release();
        held.clear();
    }
}

TEST_F(CharacterStates, AnEnemyKillsThroughTheHealthComponentOrTheKillMark)
{
    // Without a health component: the kill mark, acted on in the next update.
    enemy(fw::Vec2(0, -10), fw::Size(2000, 20));
    Character* character = make(fw::Vec2(0, 30));
    JXPInputController::getInstance()->addCharacter(character);
    // Stops at the first frame that changes the state, so the test does not depend on when exactly
    // the fall ends; the limit of sixty frames keeps a missing contact from looping for ever.
    for (int i = 0; i < 60 && character->getState() == 0; ++i) play(character);
    EXPECT_EQ(character->getState(), JXPObject::kStateRemove) << "no defeated animation: gone at once";
    EXPECT_FALSE(registered(character));

    // With one, the hit goes to the health component: one hit point left dies through it, three
    // survive with two.
    for (float points : {1.0f, 3.0f}) {
        SCOPED_TRACE(points);
        auto health = JXModelComponentHealth::create();
        health->getAttribute<JXAttributeFloat>("Health")->setValue(points, true);
        asset->addChild(health);
        // The two land at x 100 and 300, apart from each other and both over the enemy, which
        // reaches from -1000 to 1000.
        Character* hit = make(fw::Vec2(100 * points, 30));
        // The asset is shared by the characters made after this one. Left in place, the component
        // would be joined by a second one in the next round, and the powered character below would
        // have one as well. The character just made keeps its own.
        asset->removeChild(health);
        ASSERT_NE(hit->getHealthComponent(), nullptr);
        // Ends with the frame in which the first point is lost, so the health is compared before
        // further contact could matter. The two frames after that give the character time to act
        // on a health of zero.
        for (int i = 0; i < 60 && hit->getHealthComponent()->getHealth() == static_cast<int>(points); ++i) play(hit);
        EXPECT_EQ(hit->getHealthComponent()->getHealth(), static_cast<int>(points) - 1);
        play(hit, 2);
        EXPECT_EQ(hit->getState(), points == 1.0f ? JXPObject::kStateRemove : 0);
    }

    // Under a power-up nothing reaches it.
    Character* powered = make(fw::Vec2(200, 30));
    powered->addActivePowerup(powered);  // any object stands for the power-up
    // Sixty frames, the same limit as in the loops above, over the same enemy, which is still in
    // the world.
    play(powered, 60);
    EXPECT_EQ(powered->getState(), 0);
    EXPECT_FALSE(powered->isKillPending());
}

// ---- death --------------------------------------------------------------------------------------

TEST_F(CharacterStates, DyingWithoutADefeatedAnimationLeavesAtOnce)
{
    Character* character = make();
    JXPInputController::getInstance()->addCharacter(character);
    character->addActivePowerup(character);
    character->setState(JXPObject::kStateDead);
    EXPECT_EQ(character->getState(), 0) << "a power-up keeps it alive";
    // The refusal above depends on the list of active power-ups, so it has to be empty before the
    // real death further down.
    character->clearActivePowerups();

    // What spawns on action 8 (the character's bullets) stops when it dies.
    struct Spawner : JXPObjectAsset {
        Spawner() : JXPObjectAsset(nullptr) {}
        bool active() const { return spawnActive; }
    };
    auto* spawner = new Spawner();
    spawner->init();
    spawner->autorelease();
    JXPInputController* controller = JXPInputController::getInstance();
    // Registered first, pressed second, then asserted as active: without that proof the later
    // check that death stopped it would also pass for a spawner that never started.
    controller->addActionObject(spawner, 8);
    controller->pressAction(8, nullptr);
    ASSERT_TRUE(spawner->active());

    testing::internal::CaptureStderr();
    character->setState(JXPObject::kStateDead);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(spawner->active()) << "action 8 released";
    // The controller is one shared instance, so its list is emptied here; otherwise it would still
    // name this spawner after the test.
    controller->clearActionObjects();
    EXPECT_EQ(character->getState(), JXPObject::kStateRemove);
    EXPECT_NE(log.find("deathAnimationDidEnd --- "), std::string::npos);
    EXPECT_FALSE(registered(character));
    EXPECT_EQ(character->getMoveDirection(), fw::Vec2(0, 0));
    // Removal is final: idle, moving and even a second death are refused, so code that sets a
    // state late cannot bring the character back.
    for (int state : {0, 1, 4}) {
        character->setState(state);
        EXPECT_EQ(character->getState(), JXPObject::kStateRemove) << "nothing after 7";
    }
}

TEST_F(CharacterStates, WithADefeatedAnimationItStaysDeadShowingIt)
{
    setAnimation("Default Animation", animationOf(1));
    setAnimation("Defeated Animation", animationOf(1));
    asset->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(true, true);
    Character* character = make();
    JXPInputController::getInstance()->addCharacter(character);
    EXPECT_TRUE(character->blocksLight());
    character->setState(JXPObject::kStateDead);
    EXPECT_EQ(character->getState(), JXPObject::kStateDead);
    // Unlike the death without an animation, the character stays with the controller while it
    // shows its defeat. It is taken out on the step to the remove state, as the last check shows.
    EXPECT_TRUE(registered(character));
    EXPECT_FALSE(character->blocksLight()) << "the dead cast no shadow";
    ASSERT_NE(character->getDefeatedAnimation(), nullptr);
    EXPECT_EQ(character->getDefeatedAnimation()->getParent(), character);
    EXPECT_TRUE(character->getDefeatedAnimation()->isVisible());
    EXPECT_FALSE(character->getDefaultAnimation()->isVisible());

    for (int state : {0, 1, 2, 3}) {
        character->setState(state);
        EXPECT_EQ(character->getState(), JXPObject::kStateDead) << "only 7 follows 4";
    }
    character->setState(JXPObject::kStateRemove);
    EXPECT_FALSE(registered(character));
}

TEST_F(CharacterStates, AFallAttributeLaunchesTheDeadUpThroughEverything)
{
    setAnimation("Defeated Animation", animationOf(1));
    setFloat("Fall Attribute", 3.0f);
    floor();
    Character* character = make(fw::Vec2(0, 10));
    // A second body hangs on the character by a weld, to show that the fall reaches joined bodies
    // too. It is a plain Box2D body without an object behind it, so the code that walks the joints
    // has to cope with that.
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* carried = world.CreateBody(&definition);
    b2PolygonShape square;
    square.SetAsBox(0.2f, 0.2f);
    carried->CreateFixture(&square, 1.0f);
    b2WeldJointDef weld;
    // The anchor is in metres: 0.5 is the character's centre at 10 points. Both bodies must exist
    // by now, since Initialize() records how they lie to each other. A joint keeps its two bodies
    // from colliding unless told otherwise, so they do not push each other apart.
    weld.Initialize(character->getBody(), carried, b2Vec2(0, 0.5f));
    world.CreateJoint(&weld);
    ASSERT_TRUE(land(character));

    // The state change only marks the fall; the next update gives the speed and turns the fixtures
    // into sensors. That is why the mark is checked on both sides of the update.
    character->setState(JXPObject::kStateDead);
    EXPECT_TRUE(character->isFallPending());
    character->update(kFrame);
    EXPECT_FALSE(character->isFallPending());
    EXPECT_EQ(velocity(character), b2Vec2(0, 60));
    EXPECT_TRUE(character->getBody()->GetFixtureList()->IsSensor());
    EXPECT_TRUE(carried->GetFixtureList()->IsSensor());
    // Thrown up at 60 metres a second against a pull of 100, the body is back at its start after
    // about 2 * 60 / 100 = 1.2 seconds, inside the 2 seconds played below.
    world.SetGravity(b2Vec2(0, -100));  // back down within the test
    play(character, 120);
    EXPECT_LT(character->getPositionY(), 0.0f) << "fell through the floor";
}

TEST_F(CharacterStates, DeathOnTheRunningFieldFlashesAndShakesIt)
{
    setFloat("Camera Flash", 0.5f);
    setFloat("Camera Shake", 0.25f);
    ASSERT_NE(run(), nullptr);
    Character* character = make();
    // The capture begins after the character is made, so the log holds what its death wrote and
    // nothing from the set-up.
    testing::internal::CaptureStderr();
    character->setState(JXPObject::kStateDead);
    const std::string log = testing::internal::GetCapturedStderr();
    // Both numbers are printed with six decimals; 0.5 and 0.25 are exact as floats, so the text is
    // the same on any platform.
    EXPECT_NE(log.find("[JXPScreenScene] - flash: 0.500000"), std::string::npos) << log;
    EXPECT_NE(log.find("[JXPScreenScene] - shake: 0.250000"), std::string::npos) << log;
}

// ---- visibility ---------------------------------------------------------------------------------

TEST_F(CharacterStates, TheStateAndFlagsChooseTheOneAnimationShown)
{
    using Getter = JXPAnimationObject* (Character::*)() const;
    // Each row brings a fresh character into a state through steps and names the getter of the
    // animation that must then show. emptyMove takes the content out of the move animation, which
    // shifts the choice to another one.
    struct Case {
        const char* name;
        bool emptyMove;
        std::function<void(Character*)> steps;
        Getter shown;  // null: none of the five
    };
    const Case cases[] = {
        {"idle", false, [](Character*) {}, &Character::getDefaultAnimation},
        {"moving", false, [](Character* c) { c->setMoveDirection(fw::Vec2(1, 0)); }, &Character::getMoveAnimation},
        {"moving without move content", true, [](Character* c) { c->setMoveDirection(fw::Vec2(1, 0)); },
         &Character::getDefaultAnimation},
        {"shooting while moving", false,
         [](Character* c) {
             c->setMoveDirection(fw::Vec2(1, 0));
             // Between the two steps the character is put on show once, so the shooting starts
             // while the move animation is already chosen, and it must not push that one aside.
             c->setVisible(true);
             c->setShooting(true);
         },
         &Character::getMoveAnimation},
        {"shooting while moving without move content", true,
         [](Character* c) {
             c->setMoveDirection(fw::Vec2(1, 0));
             c->setVisible(true);
             c->setShooting(true);
         },
         &Character::getShootingAnimation},
        {"jumping", false, [](Character* c) { c->jump(); }, &Character::getJumpAnimation},
        {"airborne with the jump animation shown", false,
         [](Character* c) {
             c->jump();
             c->setVisible(true);
             // Ends a shooting that never began. The call must leave the jump animation alone
             // instead of falling back to the default.
             c->setShooting(false);
         },
         &Character::getJumpAnimation},
        {"landed after a jump", false,
         [](Character* c) {
             c->jump();
             c->setVisible(true);
             c->endJump();
             // No floor exists in this test, so the landing is reported by hand; endJump() goes
             // first, as when the button is let go before the ground is reached.
             c->setGrounded(true);
         },
         &Character::getDefaultAnimation},
        {"a current state animation", false,
         [](Character* c) { c->addStateAnimation(1, JXPAnimationObject::create(animationOf(1), nullptr, true), nullptr); },
         nullptr},
    };
    setAnimation("Default Animation", animationOf(1));
    setAnimation("Shooting Animation", animationOf(1));
    setAnimation("Jump Animation", animationOf(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row because the asset is shared. With 0 the animation has no content
        // but still exists, as the null check below demands; an empty jump animation, in contrast,
        // is not made.
        setAnimation("Move Animation", animationOf(c.emptyMove ? 0 : 1));
        Character* character = make(fw::Vec2(0, 400));
        c.steps(character);
        character->setVisible(true);
        const Getter all[] = {&Character::getDefaultAnimation, &Character::getShootingAnimation,
                              &Character::getJumpAnimation, &Character::getMoveAnimation};
        for (Getter getter : all) {
            JXPAnimationObject* animation = (character->*getter)();
            ASSERT_NE(animation, nullptr);
            // Compares the pointers to member functions themselves. A null entry in the row equals
            // none of them, so there all four must be hidden.
            EXPECT_EQ(animation->isVisible(), getter == c.shown);
        }
        // Hiding the character hides them all.
        character->setVisible(false);
        for (Getter getter : all) EXPECT_FALSE((character->*getter)()->isVisible());
    }
}

TEST_F(CharacterStates, TheJumpAnimationHandsBackToTheDefaultOnlyWhenJumpsNeedNoGround)
{
    setAnimation("Default Animation", animationOf(1));
    setAnimation("Jump Animation", animationOf(1));
    auto shoot = JXModelSound::create();
    asset->getAttribute<JXAttributeSound>("Shoot Sound")->setValue(shoot);
    for (bool fromGround : {false, true}) {
        SCOPED_TRACE(fromGround);
        tune("Jump From Ground", fromGround);
        Character* character = make();
        ASSERT_NE(character->getShootSound(), nullptr);
        EXPECT_EQ(character->getShootSound()->getKind(), 1);
        EXPECT_EQ(character->getShootSound()->getModel(), shoot);
        JXPAnimationObject* jump = character->getJumpAnimation();
        ASSERT_NE(jump, nullptr);
        // When a jump needs the ground, no callback is set and the std::function is empty. Calling
        // an empty one throws, so the block below runs for the other case alone.
        EXPECT_EQ(static_cast<bool>(jump->animationEndedCallback), !fromGround);
        if (!fromGround) {
            // Puts the pair into the picture of a running jump and then calls the callback by
            // hand, so the test need not play the animation to its end.
            jump->setVisible(true);
            character->getDefaultAnimation()->setVisible(false);
            jump->animationEndedCallback();
            EXPECT_FALSE(jump->isVisible());
            EXPECT_TRUE(character->getDefaultAnimation()->isVisible());
        }
    }
}

// The sounds of the character: tones in a data folder of their own, effects not muted.
class CharacterSounds : public CharacterStates {
protected:
    void SetUp() override
    {
        // The base class comes first; the tone folder is added once the world and the settings
        // stand.
        CharacterStates::SetUp();
        tones.emplace();
    }
    void TearDown() override
    {
        // The base class tears down first, so the folder with the tones is still there while the
        // characters and their sounds go.
        CharacterStates::TearDown();
        tones.reset();
    }
    // The asset's sound attribute gets a one-second tone of its own.
    std::shared_ptr<JXModelSound> sound(const char* name, int id)
    {
        auto model = tones->tone(id);
        asset->getAttribute<JXAttributeSound>(name)->setValue(model, true);
        // The model is handed back because playing() looks up the running sounds by it.
        return model;
    }
    static std::vector<int> playing(const std::shared_ptr<JXModelSound>& model)
    {
        return soundtest::ToneFolder::playingKinds(model);
    }

    // Optional, so that the folder begins in SetUp() and ends in TearDown(), at chosen points
    // between the steps of the base class.
    std::optional<soundtest::ToneFolder> tones;
};

TEST_F(CharacterSounds, JumpLandingShootingAndDeathEachPlayTheirSound)
{
    const auto jump = sound("Jump Sound", 9001);
    const auto ground = sound("Ground Collision", 9002);
    const auto shoot = sound("Shoot Sound", 9003);
    const auto defeated = sound("Defeated Sound", 9004);
    floor();
    Character* character = make(fw::Vec2(0, 200));

    // Changes the running settings instead of the asset, so the same character can first be
    // refused a jump and then be given one.
    settings->setUpForce(fw::Vec2(0, 0));
    character->jump();
    EXPECT_TRUE(playing(jump).empty()) << "no jump force, no sound";
    settings->setUpForce(fw::Vec2(0, 8));
    character->jump();
    // Compares the whole list: exactly one sound of this model is running, and it is of kind 0.
    // Landing and shooting give kind 1 and the defeat gives kind 2.
    EXPECT_EQ(playing(jump), std::vector<int>{0});
    character->endJump();

    ASSERT_TRUE(land(character));
    EXPECT_EQ(playing(ground), std::vector<int>{1});

    character->setShooting(true);
    ASSERT_EQ(playing(shoot), std::vector<int>{1});
    EXPECT_TRUE(character->getShootSound()->isLooping());
    character->setShooting(false);
    EXPECT_FALSE(character->getShootSound()->isLooping()) << "the current pass plays out";

    // Shooting starts again so that there is a loop for the death to end; after the release above
    // the check would hold in any case.
    character->setShooting(true);
    character->setState(JXPObject::kStateDead);
    EXPECT_EQ(playing(defeated), std::vector<int>{2});
    EXPECT_FALSE(character->getShootSound()->isLooping());
}

}  // namespace
