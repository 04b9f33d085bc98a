#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXEntityCc.h"
#include "JXMath.h"
#include "JXModelEntityAsset.h"
#include "base/AutoreleasePool.h"
#include "scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Releases the node at the end of the test (nodes start with one reference), then drains the
// autorelease pool, which no frame drains here.
struct NodeHolder {
    fw::Node* node;
    ~NodeHolder()
    {
        node->release();
        fw::AutoreleasePool::getInstance().clear();
    }
};

std::shared_ptr<JXModelEntityAsset> looped(int duration)
{
    auto model = JXModelEntityAsset::create();
    model->getAttribute<JXAttributeInt>("Duration")->setValue(duration);
    model->getAttribute<JXAttributeBool>("Looped")->setValue(true);
    return model;
}

void expectVec3Near(const fw::Vec3& actual, const fw::Vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

btVector3 basisColumn(const btTransform& t, int c) { return t.getBasis().getColumn(c); }

}  // namespace

TEST(EntityNode, ConstructorCopiesTransformAndRegistersOnce)
{
    auto model = JXModelEntityAsset::create();
    model->setPosition(fw::Vec3(1.0f, 2.0f, -3.0f));
    model->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    model->setScale(fw::Vec3(2.0f, 3.0f, 4.0f));
    model->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    {
        auto* entity = new JXEntityCc(model, nullptr);
        NodeHolder holder{entity};
        EXPECT_EQ(entity->getPosition3D(), fw::Vec3(50.0f, 100.0f, -150.0f));
        const fw::Quaternion expected = quaternionFromEuler(0.0f, 90.0f, 0.0f);
        EXPECT_NEAR(entity->getRotationQuat().y, expected.y, 1e-6f);
        EXPECT_EQ(entity->getScaleZ(), 4.0f);
        EXPECT_FALSE(entity->isVisible());
        EXPECT_FALSE(entity->isAnimated());
        EXPECT_TRUE(model->hasConsumer(entity));
        model->addConsumer(entity);  // already registered: not twice
        model->removeConsumer(entity);
        EXPECT_FALSE(model->hasConsumer(entity));
        model->addConsumer(entity);
    }
    EXPECT_FALSE(model->hasConsumer(nullptr));

    auto* bare = new JXEntityCc(nullptr, nullptr);
    NodeHolder holder{bare};
    bare->update(1.0f);
    EXPECT_EQ(bare->getPosition3D(), fw::Vec3());
    EXPECT_FALSE(bare->getModel());
}

// Duration 100 frames = 3.333... s; one subtraction per update, never a modulo.
TEST(EntityNode, LoopedReplayWrapsOnceAndAddsOffsets)
{
    auto model = looped(100);
    model->setPosition(fw::Vec3(1.0f, 0.0f, 0.0f));
    model->addPositionKeyframe(fw::Vec3(0.0f, 0.0f, 0.0f), 0.0f);
    model->addPositionKeyframe(fw::Vec3(0.0f, 2.0f, 0.0f), 1.0f);
    auto* entity = new JXEntityCc(model, nullptr);
    NodeHolder holder{entity};
    ASSERT_TRUE(entity->isAnimated());
    expectVec3Near(entity->getPosition3D(), fw::Vec3(50.0f, 0.0f, 0.0f));

    entity->update(0.5f);
    expectVec3Near(entity->getPosition3D(), fw::Vec3(50.0f, 50.0f, 0.0f));

    entity->update(2.84f);  // 3.34 s
    EXPECT_NEAR(entity->getAnimationTime(), 3.34 - 100.0 / 30.0, 1e-5);

    entity->update(7.0f);  // more than two durations: still above one after the single wrap
    EXPECT_GT(entity->getAnimationTime(), 100.0f / 30.0f);
}

TEST(EntityNode, TransformSetFromOutsideStaysWithoutKeyframes)
{
    auto model = looped(100);
    auto* entity = new JXEntityCc(model, nullptr);
    NodeHolder holder{entity};
    entity->setPosition3D(fw::Vec3(7.0f, 8.0f, 9.0f));
    entity->update(1.0f / 60.0f);
    EXPECT_EQ(entity->getPosition3D(), fw::Vec3(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(entity->getAnimationTime(), 0.0f);
}

TEST(EntityNode, AttributeChangesSnapToBaseUntilNextUpdate)
{
    auto model = looped(100);
    model->addPositionKeyframe(fw::Vec3(0.0f, 1.0f, 0.0f), 0.0f);
    auto* entity = new JXEntityCc(model, nullptr);
    NodeHolder holder{entity};
    expectVec3Near(entity->getPosition3D(), fw::Vec3(0.0f, 50.0f, 0.0f));

    model->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));
    expectVec3Near(entity->getPosition3D(), fw::Vec3(100.0f, 0.0f, 0.0f));
    entity->update(0.0f);
    expectVec3Near(entity->getPosition3D(), fw::Vec3(100.0f, 50.0f, 0.0f));

    auto* hidden = model->getAttribute<JXAttributeBool>("Hidden");
    hidden->setValue(true);
    EXPECT_FALSE(entity->isVisible());
    hidden->setValue(false);
    EXPECT_TRUE(entity->isVisible());

    model->setScale(fw::Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(entity->getScaleY(), 2.0f);
}

// Only the origin counts: a large entity whose origin is just outside is not in view.
TEST(EntityNode, FrustumTestUsesTheOriginOnly)
{
    fw::Camera* camera = fw::Camera::createPerspective(60.0f, 1.0f, 1.0f, 1000.0f);
    camera->retain();
    NodeHolder cameraHolder{camera};
    auto model = JXModelEntityAsset::create();
    model->setScale(fw::Vec3(100.0f, 100.0f, 100.0f));
    auto* entity = new JXEntityCc(model, nullptr);
    NodeHolder holder{entity};
    // Half of the 60 degree view at 100 points in front is 57.7 points wide.
    entity->setPosition3D(fw::Vec3(60.0f, 0.0f, -100.0f));
    EXPECT_FALSE(entity->isVisibleInFrustum(camera));
    entity->setPosition3D(fw::Vec3(50.0f, 0.0f, -100.0f));
    EXPECT_TRUE(entity->isVisibleInFrustum(camera));
    EXPECT_FALSE(entity->isVisibleInFrustum(nullptr));
}

TEST(EntityNode, PhysicsTransform)
{
    fw::Node* parent = fw::Node::create();
    parent->retain();
    NodeHolder parentHolder{parent};
    parent->setPosition3D(fw::Vec3(100.0f, 0.0f, 0.0f));
    parent->setRotationQuat(quaternionFromEuler(0.0f, 0.0f, 90.0f));
    auto model = JXModelEntityAsset::create();
    model->setRotation(fw::Vec3(30.0f, 0.0f, 0.0f));
    model->setPosition(fw::Vec3(0.0f, 1.0f, 0.0f));
    auto* entity = new JXEntityCc(model, nullptr);
    NodeHolder holder{entity};
    parent->addChild(entity);

    const fw::Mat4 world = entity->getNodeToWorldTransform();
    const btTransform identity = entity->getPhysicsTransform(true);
    EXPECT_NEAR(identity.getOrigin().x(), world.m[12] * 0.02, 1e-5);
    EXPECT_NEAR(identity.getOrigin().y(), world.m[13] * 0.02, 1e-5);
    EXPECT_TRUE(identity.getBasis() == btMatrix3x3::getIdentity());

    // X scale 0: the node's own rotation, the parent's ignored.
    entity->setScaleX(0.0f);
    const btTransform own = entity->getPhysicsTransform(false);
    btMatrix3x3 expected;
    const fw::Quaternion q = entity->getRotationQuat();
    expected.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR((basisColumn(own, c) - expected.getColumn(c)).length(), 0.0, 1e-6) << c;
    }

    // Sheared parent: an orthonormal basis whose first axis is the node's world x axis.
    entity->setScaleX(1.0f);
    fw::Mat4 shear;
    shear.m[4] = 0.7f;  // x += 0.7 y
    parent->setAdditionalTransform(&shear);
    const fw::Mat4 sheared = entity->getNodeToWorldTransform();
    const btTransform basis = entity->getPhysicsTransform(false);
    const btVector3 x = btVector3(sheared.m[0], sheared.m[1], sheared.m[2]).normalized();
    EXPECT_NEAR((basisColumn(basis, 0) - x).length(), 0.0, 1e-5);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(basisColumn(basis, a).length(), 1.0, 1e-5);
        for (int b = a + 1; b < 3; ++b) EXPECT_NEAR(basisColumn(basis, a).dot(basisColumn(basis, b)), 0.0, 1e-5);
    }
}

TEST(EntityNode, LinkedEntitiesRemoveEveryOccurrence)
{
    auto* entity = new JXEntityCc(nullptr, nullptr);
    NodeHolder holder{entity};
    JXEntityCc* a = entity;  // any pointer serves: the list never dereferences them
    auto* b = reinterpret_cast<JXEntityCc*>(&holder);
    entity->addLinkedEntity(a);
    entity->addLinkedEntity(b);
    entity->addLinkedEntity(a);
    entity->removeLinkedEntity(a);
    EXPECT_EQ(entity->getLinkedEntities(), std::list<JXEntityCc*>{b});
}

// The first registration of a subscriber wins; callbacks run in ascending subscriber order; one
// registered while the entity dies is dropped; an empty callable is refused.
TEST(EntityNode, RemovalCallbacks)
{
    std::vector<std::string> calls;
    int keys[3] = {};
    auto* entity = new JXEntityCc(nullptr, nullptr);
    EXPECT_TRUE(entity->addRemovalCallback(&keys[2], [&](const JXEntityCc* e) {
        EXPECT_EQ(e, entity);
        calls.push_back("2");
        const_cast<JXEntityCc*>(e)->addRemovalCallback(&keys[0], [&](const JXEntityCc*) { calls.push_back("late"); });
    }));
    EXPECT_TRUE(entity->addRemovalCallback(&keys[1], [&](const JXEntityCc*) { calls.push_back("1 first"); }));
    entity->addRemovalCallback(&keys[1], [&](const JXEntityCc*) { calls.push_back("1 second"); });
    EXPECT_FALSE(entity->addRemovalCallback(&keys[0], JXEntityCc::RemovalCallback()));
    EXPECT_FALSE(entity->hasRemovalCallback(&keys[0]));
    entity->addRemovalCallback(&calls, [&](const JXEntityCc*) { calls.push_back("removed"); });
    entity->removeRemovalCallbacks(&calls);
    entity->release();
    EXPECT_EQ(calls, (std::vector<std::string>{"1 first", "2"}));
}
