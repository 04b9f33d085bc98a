// The asset object base over a real Box2D world: the body it builds (and refuses to build), the
// steps of its update (wake-up, sleep, movement, the velocity scale, values that are not finite),
// the idle sound, state animations with their fixtures, callbacks, contact damage and destruction.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXComponentHealth.h"
#include "JXPObjectAssetCharacter.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetPowerup.h"
#include "JXModelComponentDamage.h"
#include "JXModelComponentHealth.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPContactListener.h"
#include "JXPInputController.h"
#include "JXSound.h"
#include "base/Clock.h"
#include "field2d/fixtures/AssetObjectFixture.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "services/fixtures/SoundTestSupport.h"

namespace {

using fieldtest::kFrame;
using fieldtest::TestAsset;

// Stands in below for a broken position, scale and velocity. NaN compares unequal even to itself,
// so the tests look at the body or call isfinite instead of comparing with it.
constexpr float kAssetNaN = std::numeric_limits<float>::quiet_NaN();

// Points go in as given, with no check on their number or layout, so the same helper also makes
// the collinear and two-point outlines that yield no shape.
std::shared_ptr<JXModelPolygon> outline(const std::vector<fw::Vec2>& points)
{
    auto polygon = JXModelPolygon::create();
    for (const fw::Vec2& point : points) polygon->addPoint(point, true);
    return polygon;
}

// A square outline of side 2 x half around the origin.
std::shared_ptr<JXModelPolygon> square(float half)
{
    return outline({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
}

// A placed asset of that outline (none for null) at the transform.
std::shared_ptr<JXModelObjectAsset> placedAsset(const std::shared_ptr<JXModelPolygon>& shape,
                                                fw::Vec2 position = fw::Vec2(100, 40), float rotation = 0.0f,
                                                fw::Vec2 scale = fw::Vec2(1, 1),
                                                std::shared_ptr<JXModelAsset> asset = JXModelAsset::create())
{
    // The default asset argument is evaluated at each call, so placements that pass none don't
    // share an asset. One that is passed in is changed here if there is a shape, and otherwise
    // keeps its outline attribute as it was.
    if (shape) asset->getAttribute<JXAttributeShape>("Collision Shape")->setValue(shape, true);
    auto model = JXModelObjectAsset::create();
    model->setAsset(asset);
    model->getAttribute<JXAttributePoint>("Position")->setValue(position, true);
    model->getAttribute<JXAttributeFloat>("Rotation")->setValue(rotation, true);
    model->getAttribute<JXAttributePoint>("Scale")->setValue(scale, true);
    return model;
}

// Half the width of the polygon of the body's first fixture, in metres; 0 without one.
float fixtureHalfWidth(const b2Body* body)
{
    // The fixture list starts with the fixture made last. Vertices are in the body's own frame, so
    // its position and angle don't matter, but the largest |x| is half the width only for an
    // outline centred on the origin. At 20 points to the metre, square(40) gives 40 / 20 = 2.
    const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    if (!fixture || fixture->GetType() != b2Shape::e_polygon) return 0.0f;
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    float half = 0.0f;
    for (int i = 0; i < polygon->m_count; ++i) half = std::max(half, std::fabs(polygon->m_vertices[i].x));
    return half;
}

// A health component of that many hit points, owned by the object.
JXComponentHealth* addHealth(JXPObjectAsset* object, float points)
{
    // The hit points are written to the model before initWithModel, and the component gets its
    // node before it is handed over.
    auto model = JXModelComponentHealth::create();
    model->getAttribute<JXAttributeFloat>("Health")->setValue(points, true);
    auto health = std::make_unique<JXComponentHealth>();
    health->initWithModel(model);
    health->setNode(object);
    // Taken before the move, which leaves the unique_ptr empty. The object owns the component from
    // then on, so the pointer is good only as long as the object keeps it.
    JXComponentHealth* component = health.get();
    object->addComponent(std::move(health));
    return component;
}

// The wall clock stands still, moved only by the test, while the scope lives.
struct FakeWallClock {
    // 1.8e18 nanoseconds fit in a signed 64-bit integer, which ends near 9.2e18; the LL suffixes
    // keep the product from being computed in a narrower type.
    FakeWallClock() { fw::Clock::setFake(0, 1'800'000'000LL * 1'000'000'000LL); }
    // As a destructor this also runs when an ASSERT leaves the test early, so the standing clock
    // can't leak into whatever runs next.
    ~FakeWallClock() { fw::Clock::useSystem(); }
    // Half a second becomes 500,000,000 ns; the cast drops any fraction of a nanosecond.
    void advanceSeconds(double seconds) { fw::Clock::advance(static_cast<std::int64_t>(seconds * 1e9)); }
};

// The world has no gravity, and just the contact test at the end steps it. Elsewhere a body's
// position and velocity change through the test's own writes and the object's update, which is why
// exact velocities can be expected after update(kFrame).
class AssetObject : public fieldtest::GameFieldTest {
protected:
    // The constructor body runs after both members exist, so the listener's address is good here,
    // and it is in place before the first body is made.
    AssetObject() : world(b2Vec2(0.0f, 0.0f)) { world.SetContactListener(&listener); }
    void SetUp() override
    {
        GameFieldTest::SetUp();
        // At 1 the scale leaves velocities as they are. Update multiplies by it each time, so any
        // other value would alter the numbers in the movement and sleep tests.
        settings->setVelocityScale(1.0f);
    }
    void TearDown() override
    {
        // Done before the base's TearDown, because settings comes from that base fixture.
        settings->setVelocityScale(0.0f);
        GameFieldTest::TearDown();
    }

    // An object of the model with those rules, with physics built in the test's world.
    TestAsset* object(const std::shared_ptr<JXModelObjectAsset>& model, int collision = 1, int destroy = 0,
                      bool allowSkip = false)
    {
        // The rules have to be set before initPhysics, which reads the collision type to decide
        // whether to build a body and whether its fixture is a sensor. The retain keeps the object
        // alive for the whole test and is paired with the release in the destructor.
        TestAsset* made = TestAsset::create(model);
        made->setRules(collision, destroy);
        made->initPhysics(&world, allowSkip);
        held.push_back(made);
        made->retain();
        return made;
    }
    // The destructor body runs before the members are destroyed, so the objects go while the world
    // that holds their bodies is still there. Releasing them after the world would have them
    // destroy bodies in freed memory.
    ~AssetObject() override
    {
        for (TestAsset* made : held) made->release();
    }

    b2World world;
    JXPContactListener listener;
    std::vector<TestAsset*> held;
};

// Each case builds one object, compares its body with the expected one, builds again and releases
// it. The world is therefore empty between cases, and the body counts of 1 and 0 hold for each.
TEST_F(AssetObject, InitPhysicsBuildsAStaticBodyOnlyFromAUsableFiniteShape)
{
    struct Case {
        const char* name;
        std::shared_ptr<JXModelPolygon> shape;
        fw::Vec2 position;
        fw::Vec2 scale;
        int collision;
        bool linear;
        bool allowSkip;
        bool body;
        bool sensor;
    };
    // Points become metres by dividing by 20: (100, 40) is expected at (5, 2).
    const fw::Vec2 at(100, 40);
    const fw::Vec2 one(1, 1);
    // Collision type 0 makes a decoration. With linear movement and the skip allowed it gets no
    // body; without the skip, or when physics moves it, it gets a sensor. The other refusals have
    // type 1 and no skip, so the shape, scale or position alone is the cause.
    const Case cases[] = {
        {"colliding", square(10), at, one, 1, false, true, true, false},
        {"scale x 0", square(10), at, fw::Vec2(0, 1), 1, false, false, false, false},
        {"decoration, skip allowed", square(10), at, one, 0, true, true, false, false},
        {"decoration, no skip", square(10), at, one, 0, true, false, true, true},
        {"no collision, physics movement", square(10), at, one, 0, false, true, true, true},
        {"no outline", nullptr, at, one, 1, false, false, false, false},
        {"collinear outline", outline({{0, 0}, {10, 0}, {20, 0}}), at, one, 1, false, false, false, false},
        {"two points", outline({{0, 0}, {10, 10}}), at, one, 1, false, false, false, false},
        {"NaN position", square(10), fw::Vec2(kAssetNaN, 40), one, 1, false, false, false, false},
        {"NaN scale", square(10), at, fw::Vec2(1, kAssetNaN), 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument false leaves the test owning the reference, so the release at the
        // end of the case destroys the object at once, not at some later drain of the pool.
        TestAsset* made = TestAsset::create(placedAsset(c.shape, c.position, 30.0f, c.scale), false);
        made->setRules(c.collision, 0);
        made->setLinearMovement(c.linear);
        made->initPhysics(&world, c.allowSkip);
        // The world is remembered even when no body was built.
        EXPECT_EQ(made->getWorld(), &world);
        b2Body* body = made->getBody();
        EXPECT_EQ(body != nullptr, c.body);
        if (!body) {
            made->release();
            continue;
        }
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5f);
        EXPECT_NEAR(body->GetPosition().y, 2.0f, 1e-5f);
        // The sign flips between node and body: 30 degrees on the node is about -0.5236 radians on
        // the body.
        EXPECT_NEAR(body->GetAngle(), -30.0f * 0.017453292f, 1e-6f);
        EXPECT_FALSE(body->IsSleepingAllowed());
        // Both the body and its fixture must lead back to the object, so that code holding either
        // one can find it.
        EXPECT_EQ(gameObjectOf(body), made);
        const b2Fixture* fixture = body->GetFixtureList();
        EXPECT_EQ(gameObjectOf(const_cast<b2Fixture*>(fixture)), made);
        EXPECT_EQ(fixture->IsSensor(), c.sensor);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), settings->getFriction());
        made->initPhysics(&world, c.allowSkip);
        EXPECT_EQ(world.GetBodyCount(), 1) << "built again, the old body goes";
        made->release();  // destroys the body through the world
        EXPECT_EQ(world.GetBodyCount(), 0);
    }
}

// The first half moves the body by hand and expects the node to follow; the second takes an object
// whose x scale of 0 gave it no body.
TEST_F(AssetObject, TheNodeFollowsTheBodyAndWithoutABodyEveryPhysicsStepIsSkipped)
{
    TestAsset* made = object(placedAsset(square(10)));
    b2Body* body = made->getBody();
    // The expected node values are the reverse conversion: 2 m x 20 = 40, 3 m x 20 = 60, and 0.5
    // rad becomes about -28.65 degrees.
    body->SetTransform(b2Vec2(2.0f, 3.0f), 0.5f);
    made->update(kFrame);
    EXPECT_NEAR(made->getPositionX(), 40.0f, 1e-3f);
    EXPECT_NEAR(made->getPositionY(), 60.0f, 1e-3f);
    EXPECT_NEAR(made->getRotation(), -0.5f * 57.29578f, 1e-3f);

    TestAsset* flat = object(placedAsset(square(10), fw::Vec2(100, 40), 0.0f, fw::Vec2(0, 1)));
    ASSERT_EQ(flat->getBody(), nullptr);
    flat->markForDeath();
    flat->update(kFrame);
    EXPECT_EQ(flat->getState(), 0) << "the kill mark is a step of the body's update";
    EXPECT_EQ(flat->getPosition(), fw::Vec2(100, 40));
}

TEST_F(AssetObject, ObjectsWakeWithinTheWakeupDistanceAheadOfTheFocusOrAnywhereBehindIt)
{
    // The x values of the cases are read as distances from the focus, which holds only while the
    // focus is at 0. The controller is a shared instance, so this is checked first.
    ASSERT_EQ(JXPInputController::getInstance()->getFocusPoint(), fw::Vec2(0, 0));
    struct Case {
        float x;
        bool awake;
    };
    // 999 and 1001 bracket a wake-up distance of 1000 ahead of the focus, while -5000 shows that
    // no such limit applies behind it.
    for (const Case& c : {Case{999, true}, Case{1001, false}, Case{-5000, true}, Case{0, true}}) {
        SCOPED_TRACE(c.x);
        TestAsset* made = object(placedAsset(square(10), fw::Vec2(c.x, 0)));
        made->update(kFrame);
        EXPECT_EQ(made->isTriggered(), c.awake);
    }
}

// One unit of linear velocity is 32 points a second, or 32 / 20 = 1.6 m/s. Turned by the node's 90
// degrees, (1, 0) comes out as (0, -1.6) on the body.
TEST_F(AssetObject, LinearMoversDriveTheirBodyInTheRotatedFrameAndTheVelocityScaleActsEveryFrame)
{
    ASSERT_EQ(JXPInputController::getInstance()->getFocusPoint(), fw::Vec2(0, 0));
    TestAsset* mover = object(placedAsset(square(10), fw::Vec2(0, 0), 90.0f));
    mover->setLinearMovement(true);
    mover->setLinearVelocity(fw::Vec2(1, 0));
    // Box2D ignores a velocity written to a static body, and initPhysics builds static ones, so
    // the type must change first. The second object skips this step and stays at rest.
    mover->getBody()->SetType(b2_kinematicBody);
    mover->update(kFrame);
    EXPECT_NEAR(mover->getBody()->GetLinearVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(mover->getBody()->GetLinearVelocity().y, -1.6f, 1e-5f);
    EXPECT_NEAR(mover->getTravelledDistance(), 32.0f * kFrame, 1e-4f);

    TestAsset* fixed = object(placedAsset(square(10), fw::Vec2(0, 0), 90.0f));
    fixed->setLinearMovement(true);
    fixed->setLinearVelocity(fw::Vec2(1, 0));
    fixed->update(kFrame);
    EXPECT_EQ(fixed->getBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f)) << "a static body ignores the write";

    // A velocity that is not finite leaves the body as it was.
    mover->setLinearVelocity(fw::Vec2(kAssetNaN, 0));
    // The earlier -1.6 must survive, and the node's position must stay finite: a NaN let through
    // once would spread to each later position.
    mover->update(kFrame);
    EXPECT_NEAR(mover->getBody()->GetLinearVelocity().y, -1.6f, 1e-5f);
    EXPECT_TRUE(std::isfinite(mover->getPositionX()));

    // The scale multiplies what is already on the body, so it compounds with each update: 4 x 0.5
    // = 2, then 2 x 0.5 = 1. The world isn't stepped, so nothing else changes the velocity.
    settings->setVelocityScale(0.5f);
    TestAsset* falling = object(placedAsset(square(10), fw::Vec2(0, 0)));
    falling->getBody()->SetType(b2_dynamicBody);
    falling->getBody()->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    falling->update(kFrame);
    EXPECT_FLOAT_EQ(falling->getBody()->GetLinearVelocity().x, 2.0f);
    falling->update(kFrame);
    EXPECT_FLOAT_EQ(falling->getBody()->GetLinearVelocity().x, 1.0f);
}

// The first update just records the distance moved, 1 m/s x 20 points x one frame. The second
// finds that distance, puts the object to sleep and clears both the linear and the angular
// velocity.
TEST_F(AssetObject, ADistanceSleeperFallsAsleepInTheUpdateAfterItMovedAndItsBodyStops)
{
    TestAsset* made = object(placedAsset(square(10), fw::Vec2(0, 0)));
    made->setSleepType(JXPObjectAsset::kDistanceBasedSleep);
    // The type comes before the velocities, since a static body would drop them.
    made->getBody()->SetType(b2_dynamicBody);
    made->getBody()->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    made->getBody()->SetAngularVelocity(2.0f);
    made->update(kFrame);
    EXPECT_FALSE(made->isAsleep());
    EXPECT_NEAR(made->getTravelledDistance(), 20.0f * kFrame, 1e-4f);
    made->update(kFrame);
    EXPECT_TRUE(made->isAsleep());
    EXPECT_EQ(made->getBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(made->getBody()->GetAngularVelocity(), 0.0f);
}

TEST_F(AssetObject, TheIdleSoundFollowsTheDistanceToTheViewAndFadesOnceNoCharacterLives)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // A looping tone in a data folder of its own, effects not muted.
    soundtest::MuteChoices mutes;
    JXSoundMuteSettings::install(&mutes);
    audiotest::TempFolder dir;
    // Copied before the temporary folder is added, so that Restore can put back the exact list.
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
    auto sound = JXModelSound::create();
    // The sound's path may lie in subfolders, and writing the file would fail if they did not
    // exist.
    std::filesystem::create_directories(std::filesystem::path(dir.file(sound->getPath())).parent_path());
    audiotest::writeToneWav(dir.file(sound->getPath()), 1.0);
    // Declared after the mute settings and the folder, so it is destroyed before them: sounds stop
    // and the engine closes while the tone file is still there, and the mute pointer is cleared
    // before its object dies. It also runs when an ASSERT ends the test early.
    struct Restore {
        std::vector<std::string> paths;
        ~Restore()
        {
            JXSound::stopAll(JXSound::kAllKinds, false);
            fw::AudioEngine::end();
            fw::FileUtils::getInstance()->setSearchPaths(paths);
            JXSoundMuteSettings::install(nullptr);
        }
    } restore{searchPaths};
    auto asset = JXModelAssetPowerup::create();
    asset->getAttribute<JXAttributeSound>("Idle Sound")->setValue(sound, true);
    // The view's centre (568, 320) is turned into layer coordinates by taking off the layer's
    // position. With the layer at x -200, the centre would be at x 768.
    const fw::Vec2 layer = field->getGameLayer()->getPosition();
    const fw::Vec2 centre(568.0f - layer.x, 320.0f - layer.y);
    // Half the view's width plus 300 points gives 868. Volume falls in a straight line over it:
    // 434 points to either side gives 0.5, and at 878 the sound is not playing.
    const float range = 568.0f + 300.0f;

    struct Case {
        float offset;
        int state;
        bool playing;
        float volume;
    };
    // The last case sits at the centre like the first but in state 1, so its silence comes from
    // the state and not the distance.
    for (const Case& c : {Case{0, 0, true, 1.0f}, Case{range / 2, 0, true, 0.5f}, Case{-range / 2, 0, true, 0.5f},
                          Case{range + 10, 0, false, 0.0f}, Case{0, 1, false, 0.0f}}) {
        SCOPED_TRACE(c.offset);
        auto model = JXModelObjectAssetPowerup::create();
        model->setAsset(asset);
        TestAsset* made = TestAsset::create(model);
        field->getGameLayer()->addChild(made);
        made->setGameLayer(field->getGameLayer());
        made->setPosition(centre + fw::Vec2(c.offset, 0));
        made->setState(c.state);
        ASSERT_NE(made->getIdleSound(), nullptr);
        made->updateLoopSoundVolume(kFrame);
        EXPECT_EQ(made->getIdleSound()->getState() == JXSound::kStatePlaying, c.playing);
        // The volume of a silent sound is not compared, so the 0.0 in those cases has no effect.
        if (c.playing) {
            EXPECT_NEAR(made->getIdleSound()->getVolume(), c.volume, 1e-4f);
        }
        made->removeFromParent();
    }

    auto model = JXModelObjectAssetPowerup::create();
    model->setAsset(asset);
    TestAsset* made = TestAsset::create(model);
    field->getGameLayer()->addChild(made);
    made->setGameLayer(field->getGameLayer());
    made->setPosition(centre);
    made->updateLoopSoundVolume(kFrame);
    // Without this check a sound that never started would skip the loop below and show up merely
    // as too few steps.
    ASSERT_EQ(made->getIdleSound()->getState(), JXSound::kStatePlaying);
    // The registered character is dead, so none is alive and the fade begins.
    fieldtest::registerCharacter(JXPInputController::getInstance(), fw::Vec2(0, 0), JXPObject::kStateDead);
    int steps = 0;
    // The limit of 120 steps makes a sound that doesn't stop fail the check below instead of
    // hanging the test.
    while (made->getIdleSound()->getState() == JXSound::kStatePlaying && steps < 120) {
        made->updateLoopSoundVolume(kFrame);
        ++steps;
    }
    EXPECT_LE(steps, 61) << "faded out within one second";
    EXPECT_GE(steps, 59);
}

// Entries are a key, an animation and an optional outline, and removal names all three, so the
// outlines are kept in variables. The blocks build on each other: what one leaves in the list and
// on the body is the starting point of the next.
TEST_F(AssetObject, StateAnimationsShowTheLowestKeyAndSwapTheFixture)
{
    TestAsset* made = object(placedAsset(square(10)), 0);  // a sensor body of its own 10-point square
    b2Body* body = made->getBody();
    ASSERT_NE(body, nullptr);
    auto node = [] { return JXPAnimationObject::create(JXModelAnimation::create(), nullptr, true); };
    JXPAnimationObject* moving = node();
    JXPAnimationObject* hit = node();
    const auto wide = square(40);
    const auto narrow = square(20);

    // 40 points / 20 = 2 m replaces the body's own 0.5 m. The new fixture is solid although the
    // object has collision type 0.
    made->addStateAnimation(4, moving, wide);
    EXPECT_EQ(made->getCurrentStateAnimation(), moving);
    EXPECT_NEAR(fixtureHalfWidth(body), 2.0f, 1e-4f);
    EXPECT_FALSE(body->GetFixtureList()->IsSensor()) << "the definition's sensor flag";

    // Key 0 is below 4 and takes over at once: its node is shown, the other hidden, and the
    // fixture shrinks to 20 / 20 = 1 m.
    made->addStateAnimation(0, hit, narrow);
    EXPECT_EQ(made->getCurrentStateAnimation(), hit);
    EXPECT_TRUE(hit->isVisible());
    EXPECT_FALSE(moving->isVisible());
    EXPECT_NEAR(fixtureHalfWidth(body), 1.0f, 1e-4f);

    // Removing the current entry falls back to the one left, with its visibility and its fixture.
    made->removeStateAnimation(0, hit, narrow);
    EXPECT_EQ(made->getCurrentStateAnimation(), moving);
    EXPECT_TRUE(moving->isVisible());
    EXPECT_NEAR(fixtureHalfWidth(body), 2.0f, 1e-4f);

    // Key 3 never restarts; an outline that makes no shape leaves the fixture.
    JXPAnimationObject* mapped = node();
    // Advanced by half a second first, so that a restart on becoming current would be seen as a
    // changed elapsed time.
    mapped->update(0.5f);
    const float mappedTime = mapped->getElapsed();
    const auto flatLine = outline({{0, 0}, {10, 0}, {20, 0}});
    made->addStateAnimation(3, mapped, flatLine);
    EXPECT_EQ(made->getCurrentStateAnimation(), mapped);
    EXPECT_FLOAT_EQ(mapped->getElapsed(), mappedTime);
    EXPECT_NEAR(fixtureHalfWidth(body), 2.0f, 1e-4f);
    JXPAnimationObject* jump = node();
    const auto twoPoints = outline({{0, 0}, {10, 10}});
    // Key 2 beats 3 and 4, so the animation changes, but two points make no shape and the 2 m
    // fixture stays.
    made->addStateAnimation(2, jump, twoPoints);
    EXPECT_EQ(made->getCurrentStateAnimation(), jump);
    EXPECT_NEAR(fixtureHalfWidth(body), 2.0f, 1e-4f);

    // The current entry goes while only key-0 entries would be left to pick: none is current.
    JXPAnimationObject* first0 = node();
    JXPAnimationObject* second0 = node();
    // A null outline is allowed: the animation takes over and the fixture stays as it is.
    made->addStateAnimation(0, first0, nullptr);
    made->addStateAnimation(0, second0, nullptr);
    EXPECT_EQ(made->getCurrentStateAnimation(), second0) << "the newest among equal keys";
    // These three are not current, so removing them changes nothing visible. After second0 goes as
    // well, first0 is still in the list although it isn't picked; the next block relies on that.
    made->removeStateAnimation(3, mapped, flatLine);
    made->removeStateAnimation(2, jump, twoPoints);
    made->removeStateAnimation(4, moving, wide);
    made->removeStateAnimation(0, second0, nullptr);
    EXPECT_EQ(made->getCurrentStateAnimation(), nullptr);

    // The last entry goes while current: the asset's own shape comes back.
    JXPAnimationObject* third0 = node();
    // The body still has the 2 m fixture from the wide outline, though that entry is gone. It is
    // replaced only when the list becomes empty, by the asset's 10 / 20 = 0.5 m square.
    made->addStateAnimation(0, third0, nullptr);
    made->removeStateAnimation(0, first0, nullptr);
    EXPECT_NEAR(fixtureHalfWidth(body), 2.0f, 1e-4f) << "a removed entry that was not current changes nothing";
    made->removeStateAnimation(0, third0, nullptr);
    EXPECT_NEAR(fixtureHalfWidth(body), 0.5f, 1e-4f) << "the asset's own shape again";
    EXPECT_TRUE(body->GetFixtureList()->IsSensor()) << "collision type 0";
}

TEST_F(AssetObject, CallbacksRunOnContactAndOnceOnRemoval)
{
    TestAsset* made = TestAsset::create();
    TestAsset* other = TestAsset::create();
    std::vector<std::string> calls;
    // The log is captured by reference and the name as a pointer, which is fine because the names
    // are string literals. Each entry shows whether the second object was null.
    auto record = [&calls](const char* name) {
        return [&calls, name](JXPObjectAsset* self, JXPObjectAsset* second) {
            calls.push_back(std::string(name) + (second ? " other" : " null") + (self ? "" : " no self"));
        };
    };
    // Ids count up across both events, 1 to 3, and are not counted for each event separately.
    EXPECT_EQ(made->addEventCallback(JXPObjectAsset::kRemovalEvent, other, record("first")), 1);
    EXPECT_EQ(made->addEventCallback(JXPObjectAsset::kCollisionEvent, made, record("hit")), 2);
    EXPECT_EQ(made->addEventCallback(JXPObjectAsset::kRemovalEvent, other, record("second")), 3);
    // The collision callback was registered with made as its owner, yet it receives other: the
    // second argument is the object touched, not the owner.
    made->beginContact(other, nullptr, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit other"}));

    calls.clear();
    made->removeEventCallback(other);  // the first registration only
    // The repeated call must not run the callback again, so one entry is expected. On removal the
    // second argument is null.
    made->setState(JXPObject::kStateRemove);
    made->setState(JXPObject::kStateRemove);
    EXPECT_EQ(calls, (std::vector<std::string>{"second null"}));
}

TEST_F(AssetObject, ContactDamageFollowsTheDestroyRulesAndTheKindOfTheOther)
{
    struct Case {
        int selfRule;
        int otherKind;
        int otherRule;
        bool hit;
    };
    // In these rows rule 0 hits nothing, rules 1 and 2 spare an object with the same rule, rule 2
    // also spares kind 1, and rule 3 hits kinds 1 and 2 but not 4.
    const Case cases[] = {
        {0, 1, 0, false}, {0, 2, 1, false}, {1, 1, 0, true},  {1, 2, 2, true},  {1, 2, 1, false},
        {2, 2, 1, true},  {2, 2, 2, false}, {2, 1, 1, false}, {3, 1, 0, true},  {3, 2, 0, true},
        {3, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selfRule) + " on kind " + std::to_string(c.otherKind) + " rule " +
                     std::to_string(c.otherRule));
        // Neither object has a body: the rules are applied from the types alone. With no health
        // component on the other, a hit shows as the kill mark.
        TestAsset* self = TestAsset::create(placedAsset(nullptr));
        self->setRules(1, c.selfRule);
        TestAsset* other = TestAsset::create();
        other->setType(c.otherKind);
        other->setRules(1, c.otherRule);
        JXPObjectAsset::applyContactDamage(self, other);
        EXPECT_EQ(other->isKillPending(), c.hit);
    }

    // The kill mark becomes state 4 in the next update of a body.
    TestAsset* unit = object(placedAsset(square(10)));
    // The mark alone doesn't change the state. The update turns it into the dead state and clears
    // it, so it is not applied twice.
    unit->markForDeath();
    unit->update(kFrame);
    EXPECT_EQ(unit->getState(), JXPObject::kStateDead);
    EXPECT_FALSE(unit->isKillPending());
}

TEST_F(AssetObject, HitsGoToTheHealthComponentWithTheDamageComponentsAmount)
{
    auto asset = JXModelAsset::create();
    auto damage = JXModelComponentDamage::create();
    // The fraction is cut, not rounded: 2.9 takes 2 points, so 10 becomes 8, where rounding would
    // leave 7.
    damage->getAttribute<JXAttributeFloat>("Damage")->setValue(2.9f);
    damage->setDamageDelay(0.5f);
    asset->addChild(damage);
    TestAsset* self = TestAsset::create(placedAsset(nullptr, fw::Vec2(0, 0), 0.0f, fw::Vec2(1, 1), asset));
    self->setRules(1, JXPObjectAsset::kDestroyAllCollision);
    TestAsset* other = TestAsset::create();
    other->setType(1);
    JXComponentHealth* healthComponent = addHealth(other, 10);
    // Must stand before the hit, because the invulnerable time is measured on this clock. Standing
    // still, it keeps the 0.5 seconds from running out by chance.
    FakeWallClock clock;
    JXPObjectAsset::applyContactDamage(self, other);
    EXPECT_FALSE(other->isKillPending());
    EXPECT_EQ(healthComponent->getHealth(), 8);
    EXPECT_FALSE(healthComponent->damage(1, 0.0f)) << "invulnerable for the damage delay";
    clock.advanceSeconds(0.5);
    // A hit of 0 points is accepted without changing the health, so 8 still holds below. It
    // carries no delay, so the refusals that follow don't come from invulnerability.
    EXPECT_TRUE(healthComponent->damage(0, 0.0f)) << "and no longer";

    // Animated objects and dead hitters do nothing.
    self->setSpawnedByCharacter(true);
    JXPObjectAsset::applyContactDamage(self, other);
    // Cleared again so that the dead state alone stops the second attempt.
    self->setSpawnedByCharacter(false);
    self->setState(JXPObject::kStateDead);
    JXPObjectAsset::applyContactDamage(self, other);
    EXPECT_EQ(healthComponent->getHealth(), 8);
}

// The character with its destroy rule set by the test.
class TestCharacter : public JXPObjectAssetCharacter {
public:
    // Built without an outline, since damage needs no body. It is kind 1 and autoreleased, so a
    // caller can pass it straight into a call.
    static TestCharacter* create(bool powered, int rule)
    {
        auto* made = new TestCharacter(
            placedAsset(nullptr, fw::Vec2(0, 0), 0.0f, fw::Vec2(1, 1), JXModelAssetCharacter::create()));
        made->init();
        made->autorelease();
        made->setType(1);
        if (powered) made->addActivePowerup(made);  // any object stands for the power-up
        made->destroyType = rule;
        return made;
    }

private:
    using JXPObjectAssetCharacter::JXPObjectAssetCharacter;
};

TEST_F(AssetObject, ACharacterUnderPowerupsIsNeverHitAndHitsForNinetyNine)
{
    // The enemy's rule hits kind 1, as the plain character shows. The powered one differs only by
    // its power-up, so that is what spares it.
    TestAsset* enemy = TestAsset::create(placedAsset(nullptr));
    enemy->setType(2);
    enemy->setRules(1, JXPObjectAsset::kDestroyAllCollision);
    TestCharacter* powered = TestCharacter::create(true, 0);
    JXPObjectAsset::applyContactDamage(enemy, powered);
    EXPECT_FALSE(powered->isKillPending()) << "never hit";
    TestCharacter* plain = TestCharacter::create(false, 0);
    JXPObjectAsset::applyContactDamage(enemy, plain);
    EXPECT_TRUE(plain->isKillPending());

    // As the hitter: 99 with power-ups, nothing without.
    JXComponentHealth* healthComponent = addHealth(enemy, 200);
    JXPObjectAsset::applyContactDamage(TestCharacter::create(false, JXPObjectAsset::kDestroyAllCollision), enemy);
    EXPECT_EQ(healthComponent->getHealth(), 200);
    JXPObjectAsset::applyContactDamage(TestCharacter::create(true, JXPObjectAsset::kDestroyAllCollision), enemy);
    EXPECT_EQ(healthComponent->getHealth(), 101);
}

TEST_F(AssetObject, DestroyingATouchingObjectEndsTheContactOnBothSidesAndLeavesNoBody)
{
    std::vector<std::string> ends;
    // Logs the end of each contact under the object's name. The collision type is set in the
    // constructor, before initPhysics reads it.
    struct Recorder : JXPObjectAsset {
        Recorder(std::shared_ptr<JXBaseModelObject> model, const char* name, std::vector<std::string>* log)
            : JXPObjectAsset(std::move(model)), name(name), log(log)
        {
            init();
            collisionType = kCharacterCollision;
        }
        void endContact(JXPObjectAsset* other, b2Contact*) override
        {
            log->push_back(std::string(name) + (other ? " with other" : ""));
        }
        const char* name;
        std::vector<std::string>* log;
    };
    // Created with new and never pooled, so the test holds the one reference and decides when each
    // dies. The squares are 20 points wide and 5 apart, so they overlap.
    auto* dying = new Recorder(placedAsset(square(10), fw::Vec2(0, 0)), "dying", &ends);
    auto* staying = new Recorder(placedAsset(square(10), fw::Vec2(0, 5)), "staying", &ends);
    dying->initPhysics(&world, false);
    staying->initPhysics(&world, false);
    ASSERT_TRUE(dying->getBody() && staying->getBody());
    // Box2D makes no contact between two static bodies, so one has to be dynamic. The step then
    // creates the contact that the release will end.
    dying->getBody()->SetType(b2_dynamicBody);
    world.Step(kFrame, 6, 6);
    ASSERT_GT(world.GetContactCount(), 0);

    // The body is destroyed from the base's destructor, when the Recorder part is already gone, so
    // the virtual call on the dying side reaches the base handler and logs nothing.
    dying->release();
    EXPECT_EQ(ends, (std::vector<std::string>{"staying with other"})) << "the dying one's handler is the base's";
    EXPECT_EQ(world.GetBodyCount(), 1);

    // The field's world goes first: the object forgets it and never touches it again.
    auto* orphanWorld = new b2World(b2Vec2(0.0f, 0.0f));
    auto* orphan = new Recorder(placedAsset(square(10)), "orphan", &ends);
    orphan->initPhysics(orphanWorld, false);
    ASSERT_NE(orphan->getBody(), nullptr);
    // Must come before the world is deleted. Otherwise the release below would try to destroy a
    // body in a world that no longer exists.
    orphan->detachFromWorld();
    EXPECT_EQ(orphan->getBody(), nullptr);
    delete orphanWorld;
    orphan->release();
    // Not in the fixture's held list, so it is released by hand while the fixture's world still
    // lives.
    staying->release();
    EXPECT_EQ(world.GetBodyCount(), 0);
}

}  // namespace
