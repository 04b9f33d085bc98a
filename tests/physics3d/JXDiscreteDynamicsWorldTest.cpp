// The 3D physics world: its step with time warp and sub-steps (non-finite steps refused), the
// sphere queries and the ray test in their three filter forms, bad query input, and the script
// wrapper outliving the world.
#include "fixtures/JXPhysicsTestWorld.h"

#include "JXAllModelClasses.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXEntityAssetCc.h"
#include "JXEntityGroundCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXModelAsset.h"
#include "JXModelComponentCollision.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPhysicsFilterBits.h"
#include "JXScreenScene3D.h"
#include "base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace JXPhysicsFilter;

// NaN compares unequal to everything, itself included, so code that checks for it has to go
// through isnan or isfinite.
constexpr float kWorldNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kWorldInf = std::numeric_limits<float>::infinity();

// One bad component is enough to fail the vector, so a pose with only its x poisoned is caught
// too.
bool isFiniteVector(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The fixture's ticks list gives the length of each internal step, so a case checks both how many
// steps one call makes and how long each is.
TEST(PhysicsWorldStep, TimeWarpAndSubStepsMakeBulletsInternalSteps)
{
    struct Case {
        float timeWarp;
        float subSteps;
        std::vector<btScalar> ticks;
    };
    const float dt = 1.0f / 60.0f;
    // The warp scales the frame time, and a count above one divides it. With warp 1 and count 2.5
    // the fixed step is dt / 2.5 = 1/150 s: two fit into 1/60 s and the remaining half step is not
    // ticked. With warp 0.5 and count 0.5 there is still one step of the whole warped time, dt /
    // 2, not a longer one.
    const Case cases[] = {
        {1.0f, 1.0f, {dt}},
        {1.0f, 4.0f, {dt / 4, dt / 4, dt / 4, dt / 4}},
        {0.5f, 1.0f, {dt / 2}},
        {0.5f, 0.0f, {dt / 2}},
        {0.5f, 0.5f, {dt / 2}},
        {1.0f, 2.5f, {dt / 2.5f, dt / 2.5f}},
        {0.5f, kWorldNaN, {dt / 2}},
        {0.5f, kWorldInf, {dt / 2}},
        // A count of fixed steps beyond an int: one step, as for infinitely many.
        {1.0f, 3e9f, {dt}},
        // Refused: Bullet would poison every pose or its own clock.
        {kWorldNaN, 1.0f, {}},
        {kWorldNaN, 0.0f, {}},
        {kWorldInf, 1.0f, {}},
        {-kWorldInf, 0.0f, {}},
        // Nothing to step (Bullet would divide its clock by a zero fixed step).
        {0.0f, 1.0f, {}},
    };
    for (const Case& c : cases) {
        // A new world for each case, because time left over from a case such as count 2.5 would
        // otherwise add to the next one's steps.
        JXPhysicsTestWorld w;
        w.world.timeWarp = c.timeWarp;
        w.world.subSteps = c.subSteps;
        w.world.step(dt);
        // This must stop the test on a mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(w.ticks.size(), c.ticks.size()) << c.timeWarp << " " << c.subSteps;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(w.ticks[i], c.ticks[i], 1e-7f);
        // The step must leave the caller's warp as it was set, even when it refuses it. A NaN warp
        // needs its own check because NaN == NaN is false.
        EXPECT_TRUE(std::isnan(c.timeWarp) ? std::isnan(w.world.timeWarp) : w.world.timeWarp == c.timeWarp);
    }
}

TEST(PhysicsWorldStep, FallingBodyKeepsFallingAfterANonFiniteWarp)
{
    for (float warp : {kWorldNaN, kWorldInf}) {
        for (float subSteps : {0.0f, 1.0f}) {
            JXPhysicsTestWorld w;
            btRigidBody* body = w.addBox({0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, kDynamic, kAll, {});
            w.world.subSteps = subSteps;
            // One good step first, so the refused step meets a body that is already moving.
            w.world.step(1.0f / 60.0f);
            w.world.timeWarp = warp;
            w.world.step(1.0f / 60.0f);
            // The bad warp stays set until it is replaced; without this line the ten steps below
            // would be refused as well.
            w.world.timeWarp = 1.0f;
            // Read after the refused step, so the ten good steps alone must lower it. A NaN height
            // here would fail the EXPECT_LT below, as comparisons with NaN are false.
            const btScalar before = body->getWorldTransform().getOrigin().y();
            for (int i = 0; i < 10; ++i) w.world.step(1.0f / 60.0f);
            const btVector3 after = body->getWorldTransform().getOrigin();
            EXPECT_TRUE(isFiniteVector(after) && isFiniteVector(body->getLinearVelocity())) << warp << " " << subSteps;
            EXPECT_LT(after.y(), before) << warp << " " << subSteps;
            EXPECT_TRUE(body->isActive());
        }
    }
}

// Two asset entities (assets A and B, a physics component each), a collision component of the
// first, and bodies placed by hand with the records the components will give them: A's and B's
// dynamic boxes, A's sensor, the ground and a level-path piece, all within reach of a sphere of
// radius 3 at the origin.
class PhysicsWorldQueryTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the component pointers are ready. The
    // slots of a record are, in order: sensor, physics component, level-path piece, ground. From
    // the origin the nearest faces are 0.5 away for the two dynamic boxes, 1 for the sensor and
    // 1.5 for the ground and the piece.
    PhysicsWorldQueryTest()
    {
        bodyA = w.addBox({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, kDynamic | kFiltered | kEnemy, kAll, {nullptr, physicsA});
        bodyB = w.addBox({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, kDynamic | kFiltered | kCoin, kAll, {nullptr, physicsB});
        w.addSensor({0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, kSensor, kDynamic | kStatic, {sensorA});
        w.addBox({0, -2, 0}, {10, 0.5f, 10}, 0, kStatic, kDynamic | kSensor, {nullptr, nullptr, nullptr, ground});
        w.addBox({0, 0, -2}, {0.5f, 0.5f, 0.5f}, 0, kStatic, kDynamic | kSensor, {nullptr, nullptr, piece});
    }
    // The entities are released before the screen they were created on. The world w is a member,
    // so it is destroyed only after this body has finished.
    ~PhysicsWorldQueryTest() override
    {
        entityA->release();
        entityB->release();
        screen->release();
        // What the screen autoreleased (its key listener) goes as at the end of a frame.
        fw::AutoreleasePool::getInstance().clear();
    }

    // The asset gets its component models before the entity is created from it, because the member
    // initialisers ask the new entity for its components at once. It reads screen, which must
    // therefore be initialised earlier.
    JXEntityAssetCc* entityOf(const std::shared_ptr<JXModelAsset>& asset, bool withSensor)
    {
        asset->addChild(JXModelComponentPhysics3D::create());
        if (withSensor) asset->addChild(JXModelComponentCollision::create());
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        return JXEntityAssetCc::create(model, screen);
    }
    // Returns the first collision component, or null when the entity has none; the sphere query
    // test asserts that A's was found.
    static JXComponentCollision* sensorOf(JXEntityAssetCc* entity)
    {
        for (JXComponent* component : entity->getComponents()) {
            if (auto* sensor = dynamic_cast<JXComponentCollision*>(component)) return sensor;
        }
        return nullptr;
    }
    // Reduces body or sensor entries to sorted addresses, so tests don't depend on the order in
    // which Bullet reports contacts. Duplicates are kept: a component listed twice does not match
    // an expected list that names it once.
    template <typename Entry>
    static std::vector<const void*> componentsOf(const std::vector<Entry>& entries)
    {
        std::vector<const void*> components;
        for (const Entry& entry : entries) components.push_back(entry.component);
        std::sort(components.begin(), components.end());
        return components;
    }
    // Takes its list by value so that a braced list can be passed and sorted in place.
    static std::vector<const void*> sorted(std::vector<const void*> pointers)
    {
        std::sort(pointers.begin(), pointers.end());
        return pointers;
    }

    // The order of these members matters, as C++ initialises them in declaration order: the screen
    // needs the scene model, entityOf needs the screen and an asset, and the component pointers
    // need the entities. Moving one above what it reads would use an uninitialised value.
    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    JXScreenScene3D* screen = JXScreenScene3D::create(sceneModel);
    std::shared_ptr<JXModelAsset> assetA = JXModelAsset::create();
    std::shared_ptr<JXModelAsset> assetB = JXModelAsset::create();
    JXEntityAssetCc* entityA = entityOf(assetA, true);
    JXEntityAssetCc* entityB = entityOf(assetB, false);
    JXComponentPhysics3D* physicsA = entityA->getPhysicsComponent();
    JXComponentPhysics3D* physicsB = entityB->getPhysicsComponent();
    JXComponentCollision* sensorA = sensorOf(entityA);
    // Stand for the ground entity and a level-path piece: only compared, never called.
    JXEntityGroundCc* ground = reinterpret_cast<JXEntityGroundCc*>(&sceneModel);
    JXLevelPathShapeCc* piece = reinterpret_cast<JXLevelPathShapeCc*>(&assetA);
    JXPhysicsTestWorld w;
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;
};

TEST_F(PhysicsWorldQueryTest, SphereQueriesInTheThreeFilterForms)
{
    // Checked first because a null component would make the expected lists below meaningless.
    ASSERT_TRUE(physicsA && physicsB && sensorA);
    const fw::Vec3 centre(0, 0, 0);
    struct Case {
        const char* what;
        JXSphereCollisionResult result;
        std::vector<const void*> bodies;
        std::vector<const void*> sensors;
    };
    // The queries run while this table is built, before any step, so all objects are still where
    // the fixture placed them.
    const Case cases[] = {
        {"asset A: only A's objects, whatever their groups", w.world.getSphereCollisions(centre, 3, assetA),
         {physicsA}, {sensorA}},
        {"asset B", w.world.getSphereCollisions(centre, 3, assetB), {physicsB}, {}},
        {"an asset no entity places", w.world.getSphereCollisions(centre, 3, JXModelAsset::create()), {}, {}},
        {"owner A: its body and its sensor", w.world.getSphereCollisions(centre, 3, entityA), {physicsA}, {sensorA}},
        {"owner B", w.world.getSphereCollisions(centre, 3, entityB), {physicsB}, {}},
        {"group and mask 7: no ground, no level path", w.world.getSphereCollisions(centre, 3, 7, 7),
         {physicsA, physicsB}, {sensorA}},
        {"group and mask: sensors only", w.world.getSphereCollisions(centre, 3, kDynamic, kSensor), {}, {sensorA}},
        {"group and mask: ground and path only", w.world.getSphereCollisions(centre, 3, kDynamic, kStatic), {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(componentsOf(c.result.bodies), sorted(c.bodies)) << c.what;
        EXPECT_EQ(componentsOf(c.result.sensors), sorted(c.sensors)) << c.what;
        // The entry's point is not the contact on the box: for A that would be near (-0.5, 0, 0),
        // its face closest to the centre.
        for (const auto& entry : c.result.bodies) EXPECT_EQ(entry.point, fw::Vec3(0, 0, 0)) << c.what;
    }

    // The ground and the level path count for the check although they are never listed.
    EXPECT_TRUE(w.world.checkSphereCollision(centre, 3, kDynamic, kStatic));
    // The small sphere lies wholly inside the ground box (y -2.5 to -1.5), so touching a face is
    // not required.
    EXPECT_TRUE(w.world.checkSphereCollision({0, -2, 0}, 0.1f, 7, 7));
    EXPECT_TRUE(w.world.checkSphereCollision(centre, 3, assetB));
    // The sphere covers x 0.8 to 1.2, inside B's box (0.5 to 1.5) and well clear of A's, which
    // ends at -0.5. The asset and owner filters must therefore tell A from B here.
    EXPECT_FALSE(w.world.checkSphereCollision({1, 0, 0}, 0.2f, assetA));
    EXPECT_TRUE(w.world.checkSphereCollision({1, 0, 0}, 0.2f, entityB));
    EXPECT_FALSE(w.world.checkSphereCollision({1, 0, 0}, 0.2f, entityA));
    // The filter lets everything through, so only distance can make this miss: the sphere's lowest
    // point is y 19 and the sensor's top is y 2.
    EXPECT_FALSE(w.world.checkSphereCollision({0, 20, 0}, 1, kAll, kAll));
}

TEST_F(PhysicsWorldQueryTest, SleepingBodiesAreFoundAndRepeatedContactsListedEachTime)
{
    // Sleep is forced by hand, as the body has not been stepped.
    bodyB->setActivationState(ISLAND_SLEEPING);
    EXPECT_EQ(w.world.getSphereCollisions({1, 0, 0}, 0.2f, 7, 7).bodies.size(), 1u);
    EXPECT_TRUE(w.world.checkSphereCollision({1, 0, 0}, 0.2f, assetB));

    // A compound of two boxes touches the sphere at one point of each.
    auto compound = std::make_unique<btCompoundShape>();
    btBoxShape box({0.5f, 0.5f, 0.5f});
    // This box spans z -1.05 to -0.05 and the next one 0.05 to 1.05. A sphere of radius 0.2 at z 0
    // bridges the gap of 0.1 and overlaps both by 0.15.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {5, 0, -0.55f}), &box);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), {5, 0, 0.55f}), &box);
    // The compound is recorded under physicsB, whose own box is far away at x 0.5 to 1.5, so both
    // entries found below come from the compound.
    w.addBody(w.keep(std::move(compound)), {0, 0, 0}, 0, kStatic, kAll, {nullptr, physicsB});
    const JXSphereCollisionResult result = w.world.getSphereCollisions({5, 0, 0}, 0.2f, 7, 7);
    ASSERT_EQ(result.bodies.size(), 2u);
    EXPECT_EQ(result.bodies[0].component, physicsB);
    EXPECT_EQ(result.bodies[1].component, physicsB);
}

TEST(PhysicsWorldQuery, EmptyWorldFindsNothing)
{
    JXPhysicsTestWorld w;
    // With the widest filter and a large radius, an empty result can only mean that there is
    // nothing to find.
    EXPECT_FALSE(w.world.checkSphereCollision({0, 0, 0}, 100, kAll, kAll));
    const JXSphereCollisionResult spheres = w.world.getSphereCollisions({0, 0, 0}, 100, kAll, kAll);
    const JXSphereCollisionResult rays = w.world.rayTest({0, 0, 0}, {100, 0, 0}, kAll, kAll);
    EXPECT_TRUE(spheres.bodies.empty() && spheres.sensors.empty() && rays.bodies.empty() && rays.sensors.empty());
}

TEST_F(PhysicsWorldQueryTest, RayListsEveryBodyOnTheSegmentWithItsHitPoint)
{
    // A's box at x 1.5..2.5 (y -1..0) and B's at x 4.5..5.5 (y -2.5..-1.5); the ray passes
    // through the top of the ground (y -1.5) too.
    bodyA->getWorldTransform().setOrigin({2, -0.5f, 0});
    bodyB->getWorldTransform().setOrigin({5, -2, 0});
    // The bodies were moved by hand, and the broadphase still holds their old bounds. Without this
    // refresh the ray could pass them by.
    w.world.updateAabbs();
    const fw::Vec3 from(0, 0, 0);
    // The ray follows y = -0.4x. It meets A's left face at (1.5, -0.6), crosses the ground's top
    // at x 3.75 and meets B's left face at (4.5, -1.8).
    const fw::Vec3 to(10, -4, 0);

    const JXSphereCollisionResult result = w.world.rayTest(from, to, 7, 7);
    ASSERT_EQ(componentsOf(result.bodies), sorted({physicsA, physicsB}));
    EXPECT_TRUE(result.sensors.empty());
    for (const auto& hit : result.bodies) {
        // The fraction along the ray, worked out from x alone: 0.15 for A and 0.45 for B. The y
        // and z checks then prove that the point lies on the ray.
        const float t = (hit.point.x - from.x) / (to.x - from.x);
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        EXPECT_NEAR(hit.point.y, from.y + (to.y - from.y) * t, 1e-5f);
        EXPECT_NEAR(hit.point.z, 0.0f, 1e-5f);
        // Each box is entered through its left face.
        EXPECT_NEAR(hit.point.x, hit.component == physicsA ? 1.5f : 4.5f, 1e-4f);
    }

    EXPECT_EQ(componentsOf(w.world.rayTest(from, to, assetB).bodies), sorted({physicsB}));
    EXPECT_EQ(componentsOf(w.world.rayTest(from, to, entityA).bodies), sorted({physicsA}));
    // Starting inside A's box: whatever Bullet reports for A, B is still found.
    const JXSphereCollisionResult inside = w.world.rayTest({2, -0.5f, 0}, {5, -2, 0}, 7, 7);
    // Exactly one entry for B: it is neither hidden by the box the ray starts in nor listed twice.
    // The ray ends at B's centre, so it enters that box without leaving it.
    EXPECT_EQ(std::count_if(inside.bodies.begin(), inside.bodies.end(),
                            [&](const auto& hit) { return hit.component == physicsB; }),
              1);
}

// The answers of the bad queries are ignored. What counts is that they return and that the world
// still steps to finite values afterwards.
TEST_F(PhysicsWorldQueryTest, NonFiniteQueriesNeitherFailNorPoisonTheWorld)
{
    const fw::Vec3 nanPoint(kWorldNaN, 0, 0);
    const fw::Vec3 infPoint(kWorldInf, -kWorldInf, 0);
    // The finite centre is included so that the bad radii are also tried on their own.
    for (const fw::Vec3& centre : {nanPoint, infPoint, fw::Vec3(0, 0, 0)}) {
        for (float radius : {kWorldNaN, kWorldInf, -1.0f, 0.0f, 1.0f}) {
            w.world.checkSphereCollision(centre, radius, 7, 7);
            w.world.getSphereCollisions(centre, radius, assetA);
            w.world.getSphereCollisions(centre, radius, entityA);
        }
        // The non-finite point is used as the end, as the start and as both. For the centre at the
        // origin these are rays of zero length.
        w.world.rayTest(fw::Vec3(0, 0, 0), centre, 7, 7);
        w.world.rayTest(centre, fw::Vec3(0, 0, 0), assetA);
        w.world.rayTest(centre, centre, entityA);
    }
    // Half a second of steps, so that damage left behind by a query has time to spread into the
    // poses and velocities.
    for (int i = 0; i < 30; ++i) w.world.step(1.0f / 60.0f);
    EXPECT_TRUE(isFiniteVector(bodyA->getWorldTransform().getOrigin()));
    EXPECT_TRUE(isFiniteVector(bodyB->getLinearVelocity()));
}

}  // namespace
