// The physics component on a headless 3D screen: the bodies of its kinds with their filter
// groups and masks, the motion state in both directions, switching kinds and the body on and
// off, the settings, "Created", non-finite numbers from scripts, and teardown.
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXComponentPhysics3D.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXMath.h"
#include "JXModelAsset.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPhysicsFilterBits.h"
#include "JXScreenScene3D.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

// Both constants stand in for what a script could hand to a setter. NaN compares false with
// itself, so the tests below check the value that was stored or std::isfinite and never compare
// with kNaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool isFinite(const fw::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds filter and pose checks to the shared headless screen. The tests build entities with
// entityWith and reach the Bullet side through bodyOf, which gives null as long as the component
// has built no body.
class PhysicsComponent : public PhysicsComponentScreen {
protected:
    // Bullet keeps the group and mask on the broadphase proxy, which a body has just while it is
    // in a world. Call this and maskOf for such bodies only: once a body is taken out, the handle
    // is null.
    static int groupOf(btRigidBody* body) { return body->getBroadphaseHandle()->m_collisionFilterGroup; }
    static int maskOf(btRigidBody* body) { return body->getBroadphaseHandle()->m_collisionFilterMask; }
    // Compares positions, not rotations. 50 node units make one Bullet unit, so a body at y = 1.5
    // belongs to a node at y = 75. The body must exist, as its transform is read without a null
    // check.
    static void expectNodeOnBody(JXEntityAssetCc* entity)
    {
        const btVector3& origin = bodyOf(entity)->getWorldTransform().getOrigin();
        const fw::Vec3 p = entity->getPosition3D();
        EXPECT_NEAR(p.x, origin.x() * 50, 1e-3f);
        EXPECT_NEAR(p.y, origin.y() * 50, 1e-3f);
        EXPECT_NEAR(p.z, origin.z() * 50, 1e-3f);
    }
};

}  // namespace

// Builds one entity per row and reads back what Bullet was given. The rows share the screen and
// their bodies stay in it, but no row depends on another.
TEST_F(PhysicsComponent, BodyKindsGroupsAndMasks)
{
    // Asset 12 with a static body, 13 with a dynamic one, 14 without a physics component.
    for (const auto& [id, kind] : {std::pair{12, "kStatic"}, std::pair{13, "kDynamic"}, std::pair{14, ""}}) {
        auto asset = JXModelAsset::create();
        asset->setId(id);
        if (*kind) asset->addChild(physicsModel(kind));
        // Registering the assets comes before the table is run, because the rows "12", "13" and
        // "14" name them by id and their masks depend on the kind of body the asset has.
        JXModelController::getInstance()->addModel(asset);
    }
    // One row: the settings as the model stores them, then what the finished body must show.
    struct Case {
        const char* kind;
        const char* affected;
        const char* group;
        // The kind gives the base, 9 for dynamic and 10 for the others, and a collision group adds
        // one bit to it: "-4" gives 9 + 128 = 137, "-2" gives 9 + 32 = 41, "-3" on a static body
        // gives 10 + 64 = 74.
        int expectedGroup;
        // Naming an asset picks the bits by that asset's body. Asset 12 is static and gives 14 (8
        // + 4 + 2), which shares bit 2 with the static group 10. Asset 13 is dynamic and gives 13
        // (8 + 4 + 1), which shares bit 1 with the dynamic group 9.
        int expectedMask;
        // Bullet's collision flags: 1 is CF_STATIC_OBJECT and 2 is CF_KINEMATIC_OBJECT, so the
        // kinematic kind carries both and a dynamic body neither.
        int flags;
        int activation;
    };
    // Values that lead nowhere fall back instead of failing: asset 14 has no physics, 99 is not
    // registered and "-9" names nothing, and all three get the mask of "0", which is 7. The kind
    // "kWobbly" gets the same body as "kStatic".
    const Case cases[] = {
        {"kDynamic", "0", "0", 9, 7, 0, ACTIVE_TAG},
        {"kDynamic", "-1", "-4", 137, 20, 0, ACTIVE_TAG},
        {"kDynamic", "kAll", "-2", 41, 7, 0, ACTIVE_TAG},
        {"kDynamic", "12", "0", 9, 14, 0, ACTIVE_TAG},
        {"kDynamic", "13", "0", 9, 13, 0, ACTIVE_TAG},
        {"kDynamic", "14", "0", 9, 7, 0, ACTIVE_TAG},
        {"kDynamic", "99", "0", 9, 7, 0, ACTIVE_TAG},
        {"kDynamic", "-5", "0", 9, 14, 0, ACTIVE_TAG},
        {"kDynamic", "-9", "0", 9, 7, 0, ACTIVE_TAG},
        // Bullet puts a static body to sleep as it joins the world.
        {"kStatic", "kNone", "0", 10, 4, 1, ISLAND_SLEEPING},
        {"kStatic", "0", "-3", 74, 5, 1, ISLAND_SLEEPING},
        {"kKinematic", "0", "0", 10, 5, 3, DISABLE_DEACTIVATION},
        {"kWobbly", "0", "0", 10, 5, 1, ISLAND_SLEEPING},
    };
    for (const Case& c : cases) {
        JXEntityAssetCc* entity = entityWith(physicsModel(c.kind, c.affected), nullptr, c.group);
        btRigidBody* body = bodyOf(entity);
        // Has to be an ASSERT, since the lines after it dereference the body.
        ASSERT_NE(body, nullptr) << c.kind << " " << c.affected;
        EXPECT_TRUE(body->isInWorld());
        EXPECT_EQ(groupOf(body), c.expectedGroup) << c.kind << " " << c.affected << " " << c.group;
        EXPECT_EQ(maskOf(body), c.expectedMask) << c.kind << " " << c.affected << " " << c.group;
        EXPECT_EQ(body->getCollisionFlags(), c.flags) << c.kind;
        EXPECT_EQ(body->getActivationState(), c.activation) << c.kind;
        // The body points back at the record inside its component, the same record the contact
        // tests pass to onContactManifold. The component therefore has to outlive its body's time
        // in the world.
        EXPECT_EQ(body->getUserPointer(), &physicsOf(entity)->getUserData());
    }
    // "kAll" is stored as id 0, while an id is resolved to the registered asset's model.
    EXPECT_EQ(physicsOf(entityWith(physicsModel("kDynamic", "kAll")))->getAffectedAsset(), 0);
    EXPECT_EQ(physicsOf(entityWith(physicsModel("kDynamic", "12")))->getAffectedAssetModel()->getId(), 12);

    // "Always Active" keeps a dynamic body awake.
    auto awake = physicsModel("kDynamic");
    set<JXAttributeBool>(awake, "Always Active", true);
    EXPECT_EQ(bodyOf(entityWith(awake))->getActivationState(), DISABLE_DEACTIVATION);
}

// Collects components that have no body for different reasons and puts them all through the same
// calls: none may crash, and none may answer with a value it was just given.
TEST_F(PhysicsComponent, NoBodyWithoutKindShapeOrWorldAndEveryGetterAnswersZero)
{
    auto noShape = physicsModel("kDynamic");
    set<JXAttributeString>(noShape, "Collision Shape", "kNoSuchShape");
    auto meshWithoutMesh = physicsModel("kStatic");
    set<JXAttributeString>(meshWithoutMesh, "Collision Shape", "kMeshShape");
    // This entity gets its components initialised by hand but is never attached to the screen, so
    // its dynamic component finds no world to join. The test releases it itself at the end.
    auto* outside = JXEntityAssetCc::create(JXModelEntityAsset::create(), screen);
    auto outsideModel = physicsModel("kDynamic");
    outside->addComponent(outsideModel);
    outside->initComponents();

    // The order matters: the check after the loop picks the component with the unknown shape by
    // its index, 1.
    std::vector<JXComponentPhysics3D*> components = {physicsOf(entityWith(physicsModel("kNone"))),
                                                     physicsOf(entityWith(noShape)),
                                                     physicsOf(entityWith(meshWithoutMesh)), physicsOf(outside)};
    // The scene's own physics component has no owner entity.
    screen->addComponent(physicsModel("kDynamic"));
    components.push_back(screen->getPhysicsComponent());
    for (JXComponentPhysics3D* physics : components) {
        ASSERT_NE(physics, nullptr);
        EXPECT_EQ(physics->getRigidBody(), nullptr);
        // The values passed in are non-zero on purpose, so that the zeros expected below prove the
        // getters answer for the missing body.
        physics->setLinearVelocity(fw::Vec3(1, 2, 3));
        physics->setFriction(4);
        physics->updateBodyTransform();
        physics->rebuildShape();
        physics->clearVelocities();
        EXPECT_EQ(physics->getLinearVelocity(), fw::Vec3());
        EXPECT_EQ(physics->getAngularVelocity(), fw::Vec3());
        EXPECT_EQ(physics->getLinearFactor(), fw::Vec3());
        EXPECT_EQ(physics->getGravity(), fw::Vec3());
        EXPECT_EQ(physics->getFriction(), 0.0f);
        EXPECT_EQ(physics->getRestitution(), 0.0f);
        physics->start();
    }
    // A shape that cannot be built also switches the body off, which isBodyEnabled reports.
    EXPECT_FALSE(components[1]->isBodyEnabled());
    outside->release();
}

// A body's pose is in world space, so a dynamic entity created under another entity is moved to
// the screen when it is attached. The test compares its world matrix before and after the move.
TEST_F(PhysicsComponent, DynamicNodeMovesUnderTheScreenKeepingItsWorldPose)
{
    JXEntityAssetCc* parent = entityWith(nullptr);
    parent->setPosition3D(fw::Vec3(100, 50, -20));
    parent->setRotationQuat(quaternionFromEuler(0, 45, 30));
    // Uneven scale on a rotated parent still leaves a pose that position, rotation and scale can
    // express, because the child gets no rotation of its own here. With one, the world matrix
    // would contain shear and could not be kept exactly.
    parent->setScaleX(2);
    parent->setScaleY(3);
    parent->setScaleZ(2);
    auto asset = JXModelAsset::create();
    asset->addChild(physicsModel("kDynamic"));
    auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, parent, false));
    entity->setPosition3D(fw::Vec3(10, 0, 5));
    // Must be read before attaching, while the entity still hangs under its parent.
    const fw::Mat4 before = entity->getNodeToWorldTransform();
    screen->attachPendingEntityNow(entity);

    ASSERT_NE(bodyOf(entity), nullptr);
    EXPECT_EQ(entity->getParent(), screen);
    const fw::Mat4 after = entity->getNodeToWorldTransform();
    // All 16 elements are compared, so rotation and scale have to survive the move as well as
    // position.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(before.m[i], after.m[i], 1e-3f) << i;
    expectNodeOnBody(entity);
}

// A dynamic body writes its node after a step, and a kinematic body reads its node during one. The
// test runs both side by side, then turns the dynamic body into a follower and back.
TEST_F(PhysicsComponent, MotionStateInBothDirections)
{
    JXEntityAssetCc* falling = entityWith(physicsModel("kDynamic"));
    falling->setPosition3D(fw::Vec3(0, 500, 0));
    // Carries the new node position to the body. Without it the body would start from where it was
    // built, and the steps would write that pose back to the node.
    physicsOf(falling)->updateBodyTransform();
    JXEntityAssetCc* kinematic = entityWith(physicsModel("kKinematic"));
    for (int i = 0; i < 30; ++i) {
        kinematic->setPosition3D(fw::Vec3(static_cast<float>(i), 0, 100));
        step();
        expectNodeOnBody(falling);
        // The kinematic body needs no updateBodyTransform: the step fetches the node's position.
        // At i = 10 the node is at x = 10 and the body at 10 / 50 = 0.2.
        EXPECT_NEAR(bodyOf(kinematic)->getWorldTransform().getOrigin().x(), i * 0.02f, 1e-5f);
    }
    // More than one node unit of fall, 0.02 in Bullet units, shows that gravity really moved the
    // body and the loop did not compare two resting poses.
    EXPECT_LT(falling->getPositionY(), 499.0f);

    // A script moves the entity: the body jumps there and the node reads it back.
    falling->setPosition3D(fw::Vec3(25, 75, -50));
    falling->setRotationQuat(quaternionFromEuler(0, 90, 0));
    physicsOf(falling)->updateBodyTransform();
    EXPECT_NEAR(bodyOf(falling)->getWorldTransform().getOrigin().y(), 1.5f, 1e-5f);
    expectNodeOnBody(falling);

    // Inactive, the dynamic body is kinematic and follows its node.
    physicsOf(falling)->setActive(false);
    // Just the kinematic flag, 2, unlike the "kKinematic" kind, whose flags are 3.
    EXPECT_EQ(bodyOf(falling)->getCollisionFlags(), btCollisionObject::CF_KINEMATIC_OBJECT);
    falling->setPosition3D(fw::Vec3(0, 1000, 0));
    step();
    // 1000 / 50 = 20, reached by the step alone. The next check makes sure the body did not write
    // its own pose over the node.
    EXPECT_NEAR(bodyOf(falling)->getWorldTransform().getOrigin().y(), 20.0f, 1e-4f);
    EXPECT_EQ(falling->getPositionY(), 1000.0f);
    physicsOf(falling)->setActive(true);
    EXPECT_EQ(bodyOf(falling)->getCollisionFlags(), 0);
}

// There are two separate switches, the kind and the enabled state, and the body is in the world
// only when both allow it and a shape exists.
TEST_F(PhysicsComponent, SwitchingKindsAndTheBodyOnAndOff)
{
    JXEntityAssetCc* entity = entityWith(physicsModel("kDynamic"));
    JXComponentPhysics3D* physics = physicsOf(entity);
    // This pointer is used through all the switches below, so the component has to take the same
    // body out and put it back. Replacing it would leave the pointer dangling.
    btRigidBody* body = bodyOf(entity);

    physics->setBodyEnabled(false);
    // A disabled body reports "kNone", but the real kind is remembered and returns when the body
    // is enabled again.
    EXPECT_EQ(physics->getType(), "kNone");
    EXPECT_FALSE(body->isInWorld());
    physics->setBodyEnabled(true);
    EXPECT_EQ(physics->getType(), "kDynamic");
    EXPECT_TRUE(body->isInWorld());
    EXPECT_EQ(groupOf(body), 9);

    physics->setType("kNone");
    EXPECT_FALSE(body->isInWorld());
    // The reverse case: choosing the kind "kNone" takes the body out and leaves the enabled state
    // alone.
    EXPECT_TRUE(physics->isBodyEnabled());
    physics->setType("kDynamic");
    EXPECT_TRUE(body->isInWorld());

    // setType switches the body on again, now kinematic.
    physics->setBodyEnabled(false);
    physics->setType("kKinematic");
    EXPECT_TRUE(body->isInWorld());
    EXPECT_EQ(body->getCollisionFlags(), 3);
    // The group follows the new kind, from 9 for dynamic to 10, so the body has joined the world
    // with fresh filter values.
    EXPECT_EQ(groupOf(body), 10);

    // A shape kind that builds nothing switches the body off.
    auto model = physicsModel("kDynamic");
    JXEntityAssetCc* reshaped = entityWith(model);
    // The shape settings are read when the component joins its compound.
    set<JXAttributeString>(model, "Collision Shape", "kNoSuchShape");
    // Joining the compound reads the changed setting and rebuildShape then acts on it, so the two
    // calls have to stay in this order.
    physicsOf(reshaped)->attachToCompound(reshaped);
    physicsOf(reshaped)->rebuildShape();
    EXPECT_FALSE(physicsOf(reshaped)->isBodyEnabled());
    EXPECT_FALSE(bodyOf(reshaped)->isInWorld());
    physicsOf(reshaped)->setType("kStatic");
    physicsOf(reshaped)->setBodyEnabled(true);
    // Neither a new kind nor enabling brings back a body that has no shape, and the step after
    // this must run without it.
    EXPECT_FALSE(bodyOf(reshaped)->isInWorld());
    step();
}

// Between creation and attaching, a component takes settings but builds nothing. The model says
// "kNone", so the body that appears on attaching proves that the kind set in between is the one
// used.
TEST_F(PhysicsComponent, BeforeInitSwitchingOnBuildsNothing)
{
    auto asset = JXModelAsset::create();
    asset->addChild(physicsModel("kNone"));
    auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
    physicsOf(entity)->setType("kDynamic");
    EXPECT_TRUE(physicsOf(entity)->isBodyEnabled());
    EXPECT_EQ(bodyOf(entity), nullptr);
    screen->attachPendingEntityNow(entity);
    EXPECT_NE(bodyOf(entity), nullptr);
}

TEST_F(PhysicsComponent, Settings)
{
    JXEntityAssetCc* entity = entityWith(physicsModel("kDynamic"));
    JXComponentPhysics3D* physics = physicsOf(entity);
    btRigidBody* body = bodyOf(entity);
    // Negative and NaN masses are stored as 0. The valid 4 comes last because the body is checked
    // after the loop: its inverse mass must be 1 / 4 = 0.25, which also shows that a mass of 0 is
    // not final.
    for (const auto& [given, stored] : {std::pair{-3.0f, 0.0f}, std::pair{kNaN, 0.0f}, std::pair{4.0f, 4.0f}}) {
        physics->setMass(given);
        EXPECT_EQ(physics->getMass(), stored);
    }
    EXPECT_FLOAT_EQ(body->getInvMass(), 0.25f);
    // Damping is held between 0 and 1, with NaN stored as 0. Again the valid value comes last, for
    // the check on the body itself.
    for (const auto& [given, stored] : {std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}, std::pair{kNaN, 0.0f},
                                        std::pair{0.5f, 0.5f}}) {
        physics->setLinearDamping(given);
        physics->setAngularDamping(given);
        EXPECT_EQ(physics->getLinearDamping(), stored);
        EXPECT_EQ(physics->getAngularDamping(), stored);
    }
    EXPECT_EQ(body->getLinearDamping(), 0.5f);

    physics->setAffectedAsset(std::string("kPath"));
    // Changing the filter must leave the body in the world, and maskOf needs it there.
    EXPECT_TRUE(body->isInWorld());
    EXPECT_EQ(maskOf(body), 14);
    EXPECT_EQ(physics->getAffectedAssetName(), "kPath");
    physics->setAffectedAsset(std::string("kNobody"));
    // An unknown name counts as "kNone", whose mask is 4, and does not keep the previous choice.
    EXPECT_EQ(maskOf(body), 4);
    EXPECT_EQ(physics->getAffectedAssetName(), "kNone");
    physics->setCollisionGroup("kCoin");
    EXPECT_EQ(groupOf(body), 9 | 64);
    physics->setCollisionGroup("kCion");
    // The misspelt name resets the group to 0, so the bit 64 that "kCoin" added disappears from
    // the body as well.
    EXPECT_EQ(physics->getCollisionGroup(), 0);
    EXPECT_EQ(physics->getCollisionGroupName(), "kNone");
    EXPECT_EQ(groupOf(body), 9);

    physics->setMesh("no mesh has this name");
    EXPECT_EQ(physics->getCollisionMesh(), nullptr);
    physics->setFrictionCutoff(true);
    EXPECT_TRUE(physics->isFrictionCutoff());
    physics->setFriction(0.25f);
    EXPECT_EQ(physics->getFriction(), 0.25f);
    physics->setLinearFactor(fw::Vec3(1, 0, 1));
    EXPECT_EQ(physics->getLinearFactor(), fw::Vec3(1, 0, 1));

    // Damping stored without a body is the body's damping once it is built.
    auto asset = JXModelAsset::create();
    asset->addChild(physicsModel("kDynamic"));
    auto* later = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
    // Set while the entity is still pending and has no body, so the component has to keep the
    // value and apply it when attaching builds one.
    physicsOf(later)->setLinearDamping(0.3f);
    screen->attachPendingEntityNow(later);
    EXPECT_FLOAT_EQ(bodyOf(later)->getLinearDamping(), 0.3f);
}

TEST_F(PhysicsComponent, StartAnnouncesCreatedOnce)
{
    auto physics = physicsModel("kDynamic");
    auto receiver = JXRecordingModel::create();
    // The link is made between the models, before any entity exists, so that the components
    // created from them are already connected when "Created" is sent.
    linkToNewInput(physics->getAttribute("Created"), *receiver, "Started");
    auto asset = JXModelAsset::create();
    asset->addChild(physics);
    asset->addChild(receiver);
    auto* entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, nullptr, true));
    screen->attachPendingEntityNow(entity);
    const auto& calls =
        dynamic_cast<JXRecordingComponent*>(entity->getComponentByModel(receiver.get()))->getRecordedCalls();
    // Counting for exactly 1 catches both a missing announcement and a repeated one. Other
    // recorded calls do not matter.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "bool Started true"), 1);
}

// Bad values are refused at the setters and on both ways from node to body. The steps near the end
// then show that nothing non-finite got through to any other entity.
TEST_F(PhysicsComponent, NonFiniteNumbersNeverReachBulletOrTheNodes)
{
    JXEntityAssetCc* a = entityWith(physicsModel("kDynamic"));
    JXEntityAssetCc* b = entityWith(physicsModel("kDynamic"));
    // 40 node units are 0.8 Bullet units, close enough for the two bodies to overlap. A NaN in one
    // could spread to the other through their contact.
    b->setPosition3D(fw::Vec3(0, 40, 0));
    physicsOf(b)->updateBodyTransform();
    entityWith(physicsModel("kStatic"))->setPosition3D(fw::Vec3(0, -60, 0));
    JXComponentPhysics3D* physics = physicsOf(a);
    // A valid velocity goes in first, so the checks can tell a refused value, which leaves (1, 2,
    // 3), from one that is reset to zero.
    physics->setLinearVelocity(fw::Vec3(1, 2, 3));
    const fw::Vec3 gravity = physics->getGravity();
    // Each vector also has a finite component or mixes two kinds of bad number: one bad component
    // is enough to refuse the whole vector.
    for (const fw::Vec3& bad : {fw::Vec3(kNaN, 0, 0), fw::Vec3(kInf, 0, 0), fw::Vec3(0, -kInf, kNaN)}) {
        physics->setLinearVelocity(bad);
        physics->setAngularVelocity(bad);
        physics->setGravity(bad);
        physics->setLinearFactor(bad);
        physics->setAngularFactor(bad);
        // The third vector has x = 0, so friction and restitution receive a valid number in that
        // round. That is why they are checked for being finite and not for a fixed value.
        physics->setFriction(bad.x);
        physics->setRestitution(bad.x);
        EXPECT_EQ(physics->getLinearVelocity(), fw::Vec3(1, 2, 3));
        EXPECT_EQ(physics->getGravity(), gravity);
        EXPECT_EQ(physics->getLinearFactor(), fw::Vec3(1, 1, 1));
        EXPECT_EQ(physics->getAngularVelocity(), fw::Vec3());
        EXPECT_TRUE(std::isfinite(physics->getFriction()) && std::isfinite(physics->getRestitution()));
    }
    physics->setLinearDamping(kNaN);
    physics->setAngularDamping(kNaN);
    physics->setMass(kInf);
    physics->setMass(2.0f);

    // A kinematic body stays where it was while its node is at NaN.
    JXEntityAssetCc* kinematic = entityWith(physicsModel("kKinematic"));
    kinematic->setPosition3D(fw::Vec3(5, 5, 5));
    // Puts the body at 5 / 50 = 0.1 while the node is still valid. This is the pose it must keep
    // below.
    step();
    kinematic->setPosition3D(fw::Vec3(kNaN, 0, 0));
    step(120);
    EXPECT_NEAR(bodyOf(kinematic)->getWorldTransform().getOrigin().x(), 0.1f, 1e-5f);
    // The steps tested the motion state's reading of the node; this tests the direct push, which
    // must refuse the NaN too.
    physicsOf(kinematic)->updateBodyTransform();
    EXPECT_NEAR(bodyOf(kinematic)->getWorldTransform().getOrigin().x(), 0.1f, 1e-5f);
    for (JXEntityCc* entity : screen->getEntities()) {
        auto* asset = dynamic_cast<JXEntityAssetCc*>(entity);
        // The kinematic entity is left out because the test itself put its node at NaN. Entities
        // without a component or body have nothing to compare.
        if (asset == kinematic || !asset || !physicsOf(asset) || !bodyOf(asset)) continue;
        EXPECT_TRUE(isFinite(asset->getPosition3D()));
        const btVector3& origin = bodyOf(asset)->getWorldTransform().getOrigin();
        EXPECT_TRUE(std::isfinite(origin.x()) && std::isfinite(origin.y()) && std::isfinite(origin.z()));
    }
}

TEST_F(PhysicsComponent, TeardownTakesBodiesOutAndTouchesNoDeadWorld)
{
    JXEntityAssetCc* entity = entityWith(physicsModel("kDynamic"));
    entityWith(physicsModel("kStatic"));
    // An entity that outlives its screen: its body's world is gone by then.
    JXEntityAssetCc* survivor = entityWith(physicsModel("kDynamic"));
    // Drops the references still waiting in the pool, so that removeEntity below destroys the
    // entity at once and not at some later clear. The survivor is retained right after for the
    // opposite reason.
    fw::AutoreleasePool::getInstance().clear();
    survivor->retain();

    btDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
    const int objects = world->getNumCollisionObjects();
    screen->removeEntity(entity, true);
    // Exactly one object fewer: the dead entity's body is out and the others stayed. The step that
    // follows would run into a body left behind.
    EXPECT_EQ(world->getNumCollisionObjects(), objects - 1);
    step();

    screen->release();
    screen = nullptr;
    // The last reference goes after the world has gone, so the component's destructor has to cope
    // without taking its body out of that world.
    survivor->release();
}

// A mover whose mask names an asset (or the level path) meets, through the screen's overlap
// filter, exactly the bodies the rule lets through; every body overlaps every other.
TEST_F(PhysicsComponent, OverlapFilterOnRealBodies)
{
    auto staticAsset = [](int id) {
        auto asset = JXModelAsset::create();
        asset->setId(id);
        asset->addChild(physicsModel("kStatic"));
        JXModelController::getInstance()->addModel(asset);
        return asset;
    };
    auto* ofTarget = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(staticAsset(23), nullptr, true));
    auto* ofOther = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(staticAsset(24), nullptr, true));
    screen->attachPendingEntityNow(ofTarget);
    screen->attachPendingEntityNow(ofOther);
    // Asset 23 is static, so by the table in BodyKindsGroupsAndMasks this mover and the "-5" one
    // both get group 9 and mask 14. The mask cannot tell them apart, so the screen's filter has to
    // look at what each one names.
    JXEntityAssetCc* towardsTarget = entityWith(physicsModel("kDynamic", "23"));
    JXEntityAssetCc* towardsPath = entityWith(physicsModel("kDynamic", "-5"));

    // The ground and a level-path piece, as their entities will place them.
    JXDiscreteDynamicsWorld* world = screen->getPhysicsWorld();
    // Both are placed at the origin like the entities, and must stay in scope until the pairs have
    // been checked.
    RecordOnlyBody groundBody(world, RecordOnlyBody::kGround, btVector3(1, 1, 1));
    RecordOnlyBody pieceBody(world, RecordOnlyBody::kLevelPathPiece, btVector3(1, 1, 1));
    btRigidBody* ground = groundBody.body();
    btRigidBody* piece = pieceBody.body();
    // Fills the pair cache without a step, so nothing moves and all the bodies still overlap when
    // the pairs are looked up.
    world->performDiscreteCollisionDetection();

    // With every body overlapping, a pair missing from the cache means that the filter refused it.
    // The order of the two bodies makes no difference to findPair.
    auto meet = [&](btRigidBody* a, btRigidBody* b) {
        return world->getPairCache()->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle()) != nullptr;
    };
    struct Case {
        const char* what;
        btRigidBody* a;
        btRigidBody* b;
        bool meet;
    };
    const Case cases[] = {
        {"asset id: its entity", bodyOf(towardsTarget), bodyOf(ofTarget), true},
        {"asset id: another asset's entity", bodyOf(towardsTarget), bodyOf(ofOther), false},
        {"asset id: never the level path", bodyOf(towardsTarget), piece, false},
        {"asset id: always the ground", bodyOf(towardsTarget), ground, true},
        {"kPath: the level path", bodyOf(towardsPath), piece, true},
        {"kPath: the ground", bodyOf(towardsPath), ground, true},
        {"kPath: no physics body", bodyOf(towardsPath), bodyOf(ofTarget), false},
    };
    for (const Case& c : cases) EXPECT_EQ(meet(c.a, c.b), c.meet) << c.what;
}
