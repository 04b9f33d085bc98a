// The physics component's contact record on real Bullet bodies: "Collide" when an entity starts
// and stops touching, entities that die while touching, objects that are never recorded, and the
// friction cut-off from the contact normal.
#include "JXComponentPhysics3D.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeVector3D.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

// An entity whose physics component reports "Collide" to a recording receiver of its asset.
struct Watched {
    JXEntityAssetCc* entity = nullptr;
    JXRecordingComponent* receiver = nullptr;

    // "true" / "false" per "Collide" signal, in order.
    std::vector<std::string> signals() const { return touchSignals(*receiver); }
};

class PhysicsContacts : public PhysicsComponentScreen {
protected:
    JXEntityAssetCc* entityAt(const std::shared_ptr<JXModelComponentPhysics3D>& physics, const fw::Vec3& position)
    {
        JXEntityAssetCc* entity = entityWith(physics);
        placeAt(entity, position);
        return entity;
    }
    static void placeAt(JXEntityAssetCc* entity, const fw::Vec3& position)
    {
        entity->setPosition3D(position);
        physicsOf(entity)->updateBodyTransform();
    }
    Watched watchedAt(const std::shared_ptr<JXModelComponentPhysics3D>& physics, const fw::Vec3& position)
    {
        auto receiver = JXRecordingModel::create();
        linkToNewInput(physics->getAttribute("Collide"), *receiver, "Touch");
        auto asset = JXModelAsset::create();
        asset->addChild(physics);
        asset->addChild(receiver);
        Watched watched;
        watched.entity = entityOf(asset);
        watched.receiver = dynamic_cast<JXRecordingComponent*>(watched.entity->getComponentByModel(receiver.get()));
        placeAt(watched.entity, position);
        return watched;
    }

    // The entities-update phase of a fixed step, for the physics components.
    void updatePhase()
    {
        for (JXEntityCc* entity : screen->getEntities()) {
            auto* asset = dynamic_cast<JXEntityAssetCc*>(entity);
            if (asset && physicsOf(asset)) physicsOf(asset)->update(kDt);
        }
    }
    // The physics step and the collision phase's part for bodies.
    void physicsPhase()
    {
        step();
        JXComponentPhysics3D::deliverContactManifolds(*screen->getPhysicsWorld()->getDispatcher());
    }
    void frame()
    {
        updatePhase();
        physicsPhase();
    }
    // Frames until the watched entity has received count signals; false after limit frames.
    bool framesUntil(const Watched& watched, std::size_t count, int limit = 240)
    {
        for (int i = 0; i < limit && watched.signals().size() < count; ++i) frame();
        return watched.signals().size() >= count;
    }
};

}  // namespace

TEST_F(PhysicsContacts, LandingRestingAndLeavingAnotherBody)
{
    JXEntityAssetCc* floor = entityAt(physicsModel("kStatic"), fw::Vec3(0, 0, 0));
    auto model = physicsModel("kDynamic");
    Watched box = watchedAt(model, fw::Vec3(0, 300, 0));
    JXComponentPhysics3D* physics = physicsOf(box.entity);

    // The first manifold with points sends true, in the collision phase.
    for (int i = 0; i < 240 && box.signals().empty(); ++i) {
        updatePhase();
        ASSERT_TRUE(box.signals().empty());
        physicsPhase();
    }
    ASSERT_EQ(box.signals(), (std::vector<std::string>{"true"}));
    ASSERT_EQ(physics->getContacts().count(floor), 1u);
    EXPECT_FALSE(physics->getContacts().at(floor).points.empty());

    // Resting sends nothing more.
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(box.signals(), (std::vector<std::string>{"true"}));
    EXPECT_EQ(physics->getContacts().size(), 1u);

    // Kicked up: false in the update after the first collision phase without points.
    physics->setLinearVelocity(fw::Vec3(0, 15, 0));
    for (int i = 0; i < 60 && box.signals().size() < 2; ++i) {
        physicsPhase();
        ASSERT_EQ(box.signals().size(), 1u);
        updatePhase();
    }
    EXPECT_EQ(box.signals(), (std::vector<std::string>{"true", "false"}));
    EXPECT_TRUE(physics->getContacts().empty());
    EXPECT_FALSE(floor->hasRemovalCallback(physics));
}

// Every entity that starts touching sends true; any that stops sends false, though others still
// touch; one that dies while touching sends false during its destruction, and nothing after.
TEST_F(PhysicsContacts, SeveralEntitiesOnOneBody)
{
    auto platformModel = physicsModel("kStatic");
    set<JXAttributeVector3D>(platformModel, "Scale", fw::Vec3(10, 1, 2));
    Watched platform = watchedAt(platformModel, fw::Vec3(0, 0, 0));
    JXComponentPhysics3D* physics = physicsOf(platform.entity);
    JXEntityAssetCc* left = entityAt(physicsModel("kDynamic"), fw::Vec3(-200, 150, 0));
    JXEntityAssetCc* right = entityAt(physicsModel("kDynamic"), fw::Vec3(200, 150, 0));
    ASSERT_TRUE(framesUntil(platform, 2));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(platform.signals(), (std::vector<std::string>{"true", "true"}));
    EXPECT_EQ(physics->getContacts().size(), 2u);

    physicsOf(left)->setLinearVelocity(fw::Vec3(0, 20, 0));
    ASSERT_TRUE(framesUntil(platform, 3, 60));
    EXPECT_EQ(platform.signals().back(), "false");
    EXPECT_EQ(physics->getContacts().count(right), 1u);
    fw::AutoreleasePool::getInstance().clear();
    screen->removeEntity(left, true);

    JXEntityAssetCc* third = entityAt(physicsModel("kDynamic"), fw::Vec3(0, 150, 0));
    ASSERT_TRUE(framesUntil(platform, 4));
    EXPECT_EQ(platform.signals().back(), "true");
    EXPECT_EQ(physics->getContacts().count(third), 1u);

    fw::AutoreleasePool::getInstance().clear();
    screen->removeEntity(right, true);
    EXPECT_EQ(platform.signals(), (std::vector<std::string>{"true", "true", "false", "true", "false"}));
    EXPECT_EQ(physics->getContacts().size(), 1u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(platform.signals().size(), 5u);
}

// The ground and the level path have no physics component: touching them is never recorded.
TEST_F(PhysicsContacts, GroundAndLevelPathAreNeverRecorded)
{
    btDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
    RecordOnlyBody ground(world, RecordOnlyBody::kGround, btVector3(3, 1, 3));
    RecordOnlyBody piece(world, RecordOnlyBody::kLevelPathPiece, btVector3(3, 1, 3), btVector3(20, 0, 0));

    Watched onGround = watchedAt(physicsModel("kDynamic"), fw::Vec3(0, 150, 0));
    Watched onPiece = watchedAt(physicsModel("kDynamic", "-5"), fw::Vec3(1000, 150, 0));
    for (int i = 0; i < 120; ++i) frame();
    // Both rest on their floor (the manifolds hold points), and nothing was recorded.
    EXPECT_NEAR(bodyOf(onGround.entity)->getWorldTransform().getOrigin().y(), 2.0, 0.1);
    EXPECT_NEAR(bodyOf(onPiece.entity)->getWorldTransform().getOrigin().y(), 2.0, 0.1);
    for (const Watched& watched : {onGround, onPiece}) {
        EXPECT_TRUE(watched.signals().empty());
        EXPECT_TRUE(physicsOf(watched.entity)->getContacts().empty());
    }
}

TEST_F(PhysicsContacts, DestroyedComponentLeavesNoCallbackOnWhatItTouched)
{
    JXEntityAssetCc* floor = entityAt(physicsModel("kStatic"), fw::Vec3(0, 0, 0));
    Watched box = watchedAt(physicsModel("kDynamic"), fw::Vec3(0, 150, 0));
    ASSERT_TRUE(framesUntil(box, 1));
    const void* floorKey = physicsOf(floor);
    ASSERT_TRUE(box.entity->hasRemovalCallback(floorKey));
    ASSERT_TRUE(floor->hasRemovalCallback(physicsOf(box.entity)));

    // The floor goes: its component takes its callback off the box, and the box stops touching.
    fw::AutoreleasePool::getInstance().clear();
    screen->removeEntity(floor, true);
    EXPECT_FALSE(box.entity->hasRemovalCallback(floorKey));
    EXPECT_EQ(box.signals(), (std::vector<std::string>{"true", "false"}));
    frame();
    // The box dies later with the screen and calls nothing of the floor's (AddressSanitizer).
}

// Two manifolds with one entity in one phase keep the later one's points; with "Friction Cutoff"
// the first point's normal decides the friction, the last manifold of a phase winning.
TEST_F(PhysicsContacts, LatestManifoldDecidesPointsAndFriction)
{
    auto model = physicsModel("kDynamic");
    set<JXAttributeFloat>(model, "Friction", 0.8f);
    JXEntityAssetCc* entity = entityAt(model, fw::Vec3(0, 500, 0));
    JXEntityAssetCc* other = entityAt(physicsModel("kStatic"), fw::Vec3(0, 0, 0));
    JXComponentPhysics3D* physics = physicsOf(entity);
    const JXPhysicsUserData* otherRecord = &physicsOf(other)->getUserData();
    RecordOnlyBody ground(screen->getPhysicsWorld(), RecordOnlyBody::kGround, btVector3(1, 1, 1), btVector3(0, -50, 0));

    auto manifoldWith = [&](const btVector3& normal, int points) {
        auto manifold = std::make_unique<btPersistentManifold>(bodyOf(entity), bodyOf(other), 0, 0.02, 0.02);
        for (int i = 0; i < points; ++i) {
            const btVector3 at(static_cast<btScalar>(i), 0, 0);
            manifold->addManifoldPoint(btManifoldPoint(at, at, normal, -0.01));
        }
        return manifold;
    };
    physics->onContactManifold(otherRecord, manifoldWith(btVector3(0, 1, 0), 1).get());
    physics->onContactManifold(otherRecord, manifoldWith(btVector3(0, 1, 0), 3).get());
    ASSERT_EQ(physics->getContacts().count(other), 1u);
    EXPECT_EQ(physics->getContacts().at(other).points.size(), 3u);
    physics->onContactManifold(otherRecord, manifoldWith(btVector3(0, 1, 0), 0).get());
    EXPECT_EQ(physics->getContacts().at(other).points.size(), 3u);

    const double tilt5 = 5.0 * M_PI / 180.0;
    const double tilt10 = 10.0 * M_PI / 180.0;
    struct Case {
        const char* what;
        bool cutoff;
        const JXPhysicsUserData* record;
        btVector3 normal;
        float friction;
    };
    const Case cases[] = {
        {"floor below", true, otherRecord, btVector3(0, 1, 0), 0.8f},
        {"ceiling above", true, otherRecord, btVector3(0, -1, 0), 0.8f},
        {"5 degrees", true, otherRecord, btVector3(std::sin(tilt5), std::cos(tilt5), 0), 0.8f},
        {"10 degrees", true, otherRecord, btVector3(std::sin(tilt10), std::cos(tilt10), 0), 0.0f},
        {"wall", true, otherRecord, btVector3(1, 0, 0), 0.0f},
        {"ground, never recorded", true, ground.record(), btVector3(1, 0, 0), 0.3f},
        {"cut-off off", false, otherRecord, btVector3(1, 0, 0), 0.3f},
    };
    for (const Case& c : cases) {
        physics->setFrictionCutoff(c.cutoff);
        physics->setFriction(0.3f);
        physics->onContactManifold(c.record, manifoldWith(c.normal, 2).get());
        EXPECT_FLOAT_EQ(physics->getFriction(), c.friction) << c.what;
    }
    physics->setFriction(0.3f);
    physics->setFrictionCutoff(true);
    physics->onContactManifold(otherRecord, manifoldWith(btVector3(1, 0, 0), 1).get());
    physics->onContactManifold(otherRecord, manifoldWith(btVector3(0, 1, 0), 1).get());
    EXPECT_FLOAT_EQ(physics->getFriction(), 0.8f) << "the last manifold decides";

    // The manifolds die here: the record keeps copies of their points.
    EXPECT_EQ(physics->getContacts().at(other).points.size(), 1u);
}

// The record's bookkeeping from one update to the next, with hand-made manifolds: an entity that
// no manifold met since the last update stops touching at the next one, whatever the others did
// meanwhile (met twice, or died after their manifold).
TEST_F(PhysicsContacts, EachUpdateEndsWhatNoManifoldMetSinceTheLast)
{
    Watched watched = watchedAt(physicsModel("kStatic"), fw::Vec3(0, 0, 0));
    JXComponentPhysics3D* physics = physicsOf(watched.entity);
    std::vector<JXEntityAssetCc*> others;
    for (int i = 0; i < 3; ++i) others.push_back(entityAt(physicsModel("kDynamic"), fw::Vec3(0, 500.0f + 300.0f * i, 0)));
    auto meet = [&](JXEntityAssetCc* other) {
        btPersistentManifold manifold(bodyOf(watched.entity), bodyOf(other), 0, 0.02, 0.02);
        manifold.addManifoldPoint(btManifoldPoint(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), -0.01));
        physics->onContactManifold(&physicsOf(other)->getUserData(), &manifold);
    };
    for (JXEntityAssetCc* other : others) meet(other);
    physics->update(kDt);
    EXPECT_EQ(watched.signals(), (std::vector<std::string>{"true", "true", "true"}));
    EXPECT_EQ(physics->getContacts().size(), 3u);

    meet(others[0]);
    meet(others[1]);
    meet(others[1]);
    fw::AutoreleasePool::getInstance().clear();
    screen->removeEntity(others[0], true);
    EXPECT_EQ(watched.signals().size(), 4u) << "the dying entity's false";
    physics->update(kDt);
    EXPECT_EQ(watched.signals(), (std::vector<std::string>{"true", "true", "true", "false", "false"}));
    ASSERT_EQ(physics->getContacts().size(), 1u);
    EXPECT_EQ(physics->getContacts().count(others[1]), 1u);
    EXPECT_FALSE(others[2]->hasRemovalCallback(physics));

    physics->update(kDt);
    EXPECT_TRUE(physics->getContacts().empty());
    EXPECT_EQ(watched.signals().size(), 6u);
}

// A real landing with the cut-off on: the floor's normal gives the model's friction.
TEST_F(PhysicsContacts, FrictionCutoffOnARealFloor)
{
    auto model = physicsModel("kDynamic");
    set<JXAttributeFloat>(model, "Friction", 0.8f);
    set<JXAttributeBool>(model, "Friction Cutoff", true);
    entityAt(physicsModel("kStatic"), fw::Vec3(0, 0, 0));
    Watched box = watchedAt(model, fw::Vec3(0, 150, 0));
    physicsOf(box.entity)->setFriction(0.3f);
    ASSERT_TRUE(framesUntil(box, 1));
    EXPECT_FLOAT_EQ(physicsOf(box.entity)->getFriction(), 0.8f);
}
