/*
 * Asks JXOverlapFilterCallback directly whether pairs of bodies may collide, without building a
 * Bullet world. A fixture creates the entities, the components and the user data records that
 * point to them. Each table row picks two records and two masks. The test hangs each record on a
 * collision object, wraps that in a broadphase proxy, and expects the same answer with the proxies
 * in either order. A last check covers a proxy that has no collision object.
 */
#include "JXAllModelClasses.h"
#include "JXEntityAssetCc.h"
#include "JXLevelPathShapeCc.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXOverlapFilterCallback.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"
#include "JXScreenScene3D.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kFiltered = JXPhysicsFilter::kFiltered;
// The proxies' bounds, which the filter never reads (btVector3() leaves its values unset).
const btVector3 kOverlapFilterProxyBounds(0, 0, 0);

// Asset entities of assets 12 and 13 (each with a physics component), a bare physics component of
// no entity, collision components of the values 12 and -5, and the records of their bodies.
struct Bodies {
    // Members initialise in declaration order: the screen needs the scene model, entityOfAsset()
    // reads the screen, and the records below copy pointers from the entities and components, so
    // reordering them would read unset values.
    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    JXScreenScene3D* screen = JXScreenScene3D::create(sceneModel);
    JXEntityAssetCc* entity12 = entityOfAsset(12);
    JXEntityAssetCc* entity13 = entityOfAsset(13);
    JXComponentPhysics3D* orphan = new JXComponentPhysics3D();
    JXComponentCollision* collision12 = collisionOf(12);
    JXComponentCollision* collisionPath = collisionOf(JXComponentPhysics3D::kAffectedPath);

    JXPhysicsUserData body12{nullptr, entity12->getPhysicsComponent(), nullptr, nullptr};
    JXPhysicsUserData body13{nullptr, entity13->getPhysicsComponent(), nullptr, nullptr};
    JXPhysicsUserData orphanBody{nullptr, orphan, nullptr, nullptr};
    // This address stands in for a path shape and just has to be non-null; it points to a Bodies,
    // so it must not be read through as a shape.
    JXPhysicsUserData piece{nullptr, nullptr, reinterpret_cast<JXLevelPathShapeCc*>(this), nullptr};
    JXPhysicsUserData plain{};
    JXPhysicsUserData sensor12{collision12, nullptr, nullptr, nullptr};
    JXPhysicsUserData sensorPath{collisionPath, nullptr, nullptr, nullptr};
    // Shares its physics component with body12, so a value set through one record shows in the
    // other.
    JXPhysicsUserData mover12{nullptr, entity12->getPhysicsComponent(), nullptr, nullptr};

    ~Bodies()
    {
        // The screen goes last because the entities were created with it; sceneModel, a member, is
        // destroyed after this body has run.
        for (fw::Ref* ref : std::initializer_list<fw::Ref*>{entity12, entity13, orphan, collision12, collisionPath, screen}) {
            ref->release();
        }
    }

    JXEntityAssetCc* entityOfAsset(int id)
    {
        auto asset = JXModelAsset::create();
        asset->setId(id);
        // Gives the entity the physics component that the records take from getPhysicsComponent().
        asset->addChild(JXModelComponentPhysics3D::create());
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        return JXEntityAssetCc::create(model, screen);
    }
    static JXComponentCollision* collisionOf(int value)
    {
        auto* component = new JXComponentCollision();
        component->setAffectedAsset(value);
        return component;
    }
};

// Member pointers let the table name records without an instance; the loop resolves them against
// its own Bodies.
struct Case {
    const char* name;
    JXPhysicsUserData Bodies::*a;
    int maskA;
    JXPhysicsUserData Bodies::*b;
    int maskB;
    bool collide;
};

}  // namespace

TEST(OverlapFilter, AffectedAssetTable)
{
    Bodies bodies;
    // A null here would make body12 look like the plain record, and mover12 holds the same
    // pointer, which is dereferenced below.
    ASSERT_NE(bodies.body12.physics, nullptr);
    // The orphan carries 12 itself, yet its row expects no collision with sensor12: a matching
    // value does not replace an entity of asset 12.
    bodies.orphan->setAffectedAsset(12);
    bodies.mover12.physics->setAffectedAsset(12);
    const int all = JXPhysicsFilter::kAll;
    // The filter bit in either mask brings the affected asset into play: sensor12 and body13
    // collide when both masks lack it, and no longer do when both have it.
    const Case cases[] = {
        {"group and mask do not match", &Bodies::sensor12, 2, &Bodies::body12, 4, false},
        {"no filter bit: group and mask decide", &Bodies::sensor12, all & ~kFiltered, &Bodies::body13, all & ~kFiltered, true},
        {"12 meets asset 12", &Bodies::sensor12, all, &Bodies::body12, all, true},
        {"12 meets asset 12, bit on the other side", &Bodies::body12, all & ~kFiltered, &Bodies::sensor12, all, true},
        {"12 misses asset 13", &Bodies::sensor12, all, &Bodies::body13, all, false},
        {"12 misses a level-path piece", &Bodies::sensor12, all, &Bodies::piece, all, false},
        {"-5 meets a level-path piece", &Bodies::sensorPath, all, &Bodies::piece, all, true},
        {"-5 meets a body without physics", &Bodies::sensorPath, all, &Bodies::plain, all, true},
        {"-5 misses an asset entity", &Bodies::sensorPath, all, &Bodies::body12, all, false},
        {"physics branch: 12 meets asset 12", &Bodies::mover12, all, &Bodies::body12, all, true},
        {"physics branch: 12 misses asset 13", &Bodies::mover12, all, &Bodies::body13, all, false},
        {"no component on either side", &Bodies::plain, all, &Bodies::piece, all, true},
        {"physics of no entity differs from every value", &Bodies::sensor12, all, &Bodies::orphanBody, all, false},
    };
    JXOverlapFilterCallback filter;
    for (const Case& c : cases) {
        btCollisionObject objectA, objectB;
        objectA.setUserPointer(&(bodies.*c.a));
        objectB.setUserPointer(&(bodies.*c.b));
        // Both groups contain kFiltered, even in the row named for having no filter bit, so there
        // it is the masks that differ.
        btBroadphaseProxy proxyA(kOverlapFilterProxyBounds, kOverlapFilterProxyBounds, &objectA, JXPhysicsFilter::kDynamic | JXPhysicsFilter::kStatic | kFiltered, c.maskA);
        btBroadphaseProxy proxyB(kOverlapFilterProxyBounds, kOverlapFilterProxyBounds, &objectB, JXPhysicsFilter::kDynamic | JXPhysicsFilter::kSensor | kFiltered, c.maskB);
        if (c.maskA == 2) {  // the group and mask case: neither sees the other's group
            // With group 1 on both sides, 2 & 1 and 4 & 1 are both 0, so the pair is refused
            // although sensor12 and body12 match by asset.
            proxyA.m_collisionFilterGroup = 1;
            proxyB.m_collisionFilterGroup = 1;
        }
        EXPECT_EQ(filter.needBroadphaseCollision(&proxyA, &proxyB), c.collide) << c.name;
        EXPECT_EQ(filter.needBroadphaseCollision(&proxyB, &proxyA), c.collide) << c.name << " (swapped)";
    }

    // Unlike the plain record, which is an object with empty user data, the second proxy here has
    // a null client object; the pair must collide even though sensor12 asks for asset 12.
    btCollisionObject object;
    object.setUserPointer(&bodies.sensor12);
    btBroadphaseProxy withObject(kOverlapFilterProxyBounds, kOverlapFilterProxyBounds, &object, all, all);
    btBroadphaseProxy withoutObject(kOverlapFilterProxyBounds, kOverlapFilterProxyBounds, nullptr, all, all);
    EXPECT_TRUE(filter.needBroadphaseCollision(&withObject, &withoutObject));
}
