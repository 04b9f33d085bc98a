/*
 * Advances a Bullet world by warped, sub-stepped time and answers sphere and ray queries against
 * it. The public query overloads differ in how they build a FilterForm; checkSphere, collectSphere
 * and collectRay do the work. Each of these makes a fresh callback, copies the form into it, lets
 * Bullet fill it synchronously and then reads it. The two collecting paths pass what was found
 * through addEntry, which sorts it by the record behind the object's user pointer. Queries keep no
 * state between calls, while step reads the public timeWarp and subSteps afresh each time.
 */
#include "JXDiscreteDynamicsWorld.h"

#include "CollisionCheckCallback.h"
#include "JXMath.h"
#include "JXPhysicsFilterBits.h"
#include "JXPhysicsUserData.h"
#include "MultiCollisionCallback.h"
#include "RayTestCallback.h"

#include <cmath>

// The filter values a query callback starts from.
struct JXDiscreteDynamicsWorld::FilterForm {
    int group;
    int mask;
    // Shared, so the asset stays alive for the length of the query; owner is a plain pointer the
    // caller must keep valid until the query returns.
    std::shared_ptr<JXModelAsset> asset;
    fw::Node* owner;

    static FilterForm byGroup(int group, int mask) { return {group, mask, nullptr, nullptr}; }
    static FilterForm byAsset(const std::shared_ptr<JXModelAsset>& asset)
    {
        // A null asset leaves the same four values as byGroup with this group and mask.
        return {JXPhysicsFilter::kDynamic, JXPhysicsFilter::kFiltered, asset, nullptr};
    }
    static FilterForm byOwner(fw::Node* owner)
    {
        return {JXPhysicsFilter::kDynamic, JXPhysicsFilter::kAll, nullptr, owner};
    }

    // A template because Bullet's contact and ray callbacks share no base class, though both have
    // these two filter fields. It must run before the query, as Bullet reads them while choosing
    // candidates.
    template <typename Callback>
    void applyTo(Callback& callback) const
    {
        callback.m_collisionFilterGroup = group;
        callback.m_collisionFilterMask = mask;
        callback.filterAsset = asset;
        callback.filterOwner = owner;
    }
};

namespace {

// 2^31: from here on the number of fixed steps in one frame overflows an int.
constexpr float kSubStepsBeyondInt = 2147483648.0f;

btVector3 discreteDynamicsWorldToBullet(const fw::Vec3& v) { return {v.x, v.y, v.z}; }

// A sphere of the radius at the centre, identity rotation; never added to the world.
struct SphereProbe {
    // Declared before object, which holds a bare pointer to it: members die in reverse order, so
    // the shape outlasts its user.
    btSphereShape shape;
    btPairCachingGhostObject object;

    SphereProbe(const fw::Vec3& centre, float radius) : shape(radius)
    {
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), discreteDynamicsWorldToBullet(centre)));
    }
};

// A bodies entry for an object of a physics component, a sensors entry for one of a collision
// component; other objects (the ground, the level path, objects without a record) are dropped.
void addEntry(JXSphereCollisionResult& result, const btCollisionObject* object, const fw::Vec3& point)
{
    // The cast is unchecked: an object in this world must carry a JXPhysicsUserData or null as its
    // user pointer, since anything else would be misread here.
    const auto* record = static_cast<const JXPhysicsUserData*>(object->getUserPointer());
    if (!record) {
        return;
    }
    // Physics is tested first, so a record with both pointers set is listed once, as a body.
    if (record->physics) {
        result.bodies.push_back({record->physics, point});
    } else if (record->collision) {
        result.sensors.push_back({record->collision, point});
    }
}

}  // namespace

JXDiscreteDynamicsWorld::JXDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* constraintSolver,
                                                 btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, constraintSolver, configuration)
{
    createJsObject("Physics World");
}

JXDiscreteDynamicsWorld::~JXDiscreteDynamicsWorld() { destroyJsObject(); }

void JXDiscreteDynamicsWorld::step(float dt)
{
    const float timeStep = timeWarp * dt;
    // With timeWarp 0.5, subSteps 4 and dt 0.016 the warped time is 0.008 and the fixed step
    // 0.002, so four steps fill the frame.
    const float fixedStep = subSteps > 0.0f ? timeWarp / subSteps * dt : dt;
    // Both are tested because the division can overflow alone: a warp of 1000 over 1e-38 sub-steps
    // is infinite while timeStep stays finite.
    if (!std::isfinite(timeStep) || !std::isfinite(fixedStep)) {
        return;
    }
    // A fraction is cut off here but not in fixedStep: 2.5 allows 2 steps of 0.4 of the warped
    // time each. Anything from 0 up to 1 gives 0, for which Bullet takes one step of the whole
    // time and ignores fixedStep.
    int maxSubSteps = truncateTo<int>(subSteps);
    // A dt of 0 also ends up here. The upper test is needed because subSteps is a public field
    // that can be set without the kMaxSubSteps limit.
    if (fixedStep == 0.0f || subSteps >= kSubStepsBeyondInt) {
        // A warp of 0, or so many sub-steps that the fixed step is 0 or Bullet's count of steps
        // no longer fits an int: Bullet would divide its clock by zero or convert that count
        // unchecked. One step of the whole warped time (none for a warp of 0) instead.
        maxSubSteps = 0;
    }
    // With maxSubSteps above 0, Bullet keeps time shorter than a fixed step on its clock and adds
    // it to the next call.
    stepSimulation(timeStep, maxSubSteps, fixedStep);
}

bool JXDiscreteDynamicsWorld::checkSphereCollision(const fw::Vec3& centre, float radius, int group, int mask)
{
    return checkSphere(centre, radius, FilterForm::byGroup(group, mask));
}

bool JXDiscreteDynamicsWorld::checkSphereCollision(const fw::Vec3& centre, float radius,
                                                   const std::shared_ptr<JXModelAsset>& asset)
{
    return checkSphere(centre, radius, FilterForm::byAsset(asset));
}

bool JXDiscreteDynamicsWorld::checkSphereCollision(const fw::Vec3& centre, float radius, fw::Node* owner)
{
    return checkSphere(centre, radius, FilterForm::byOwner(owner));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::getSphereCollisions(const fw::Vec3& centre, float radius, int group,
                                                                     int mask)
{
    return collectSphere(centre, radius, FilterForm::byGroup(group, mask));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::getSphereCollisions(const fw::Vec3& centre, float radius,
                                                                     const std::shared_ptr<JXModelAsset>& asset)
{
    return collectSphere(centre, radius, FilterForm::byAsset(asset));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::getSphereCollisions(const fw::Vec3& centre, float radius,
                                                                     fw::Node* owner)
{
    return collectSphere(centre, radius, FilterForm::byOwner(owner));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::rayTest(const fw::Vec3& from, const fw::Vec3& to, int group, int mask)
{
    return collectRay(from, to, FilterForm::byGroup(group, mask));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::rayTest(const fw::Vec3& from, const fw::Vec3& to,
                                                         const std::shared_ptr<JXModelAsset>& asset)
{
    return collectRay(from, to, FilterForm::byAsset(asset));
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::rayTest(const fw::Vec3& from, const fw::Vec3& to, fw::Node* owner)
{
    return collectRay(from, to, FilterForm::byOwner(owner));
}

bool JXDiscreteDynamicsWorld::checkSphere(const fw::Vec3& centre, float radius, const FilterForm& form)
{
    SphereProbe probe(centre, radius);
    CollisionCheckCallback callback;
    form.applyTo(callback);
    contactTest(&probe.object, callback);
    // The flag is returned without a pass through addEntry, so an object without a record can
    // still count as a hit.
    return callback.hit;
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::collectSphere(const fw::Vec3& centre, float radius,
                                                               const FilterForm& form)
{
    SphereProbe probe(centre, radius);
    MultiCollisionCallback callback;
    form.applyTo(callback);
    // Bullet reports a contact as a pair in which the probe may stand on either side; this tells
    // the callback which object is the query's own, so it has to be set before contactTest.
    callback.queryObject = &probe.object;
    contactTest(&probe.object, callback);

    JXSphereCollisionResult result;
    for (const btCollisionObject* object : callback.objects) {
        // The point is a default value, not a contact position; just the ray test supplies real
        // points.
        addEntry(result, object, fw::Vec3());
    }
    return result;
}

JXSphereCollisionResult JXDiscreteDynamicsWorld::collectRay(const fw::Vec3& from, const fw::Vec3& to,
                                                            const FilterForm& form)
{
    RayTestCallback callback(discreteDynamicsWorldToBullet(from), discreteDynamicsWorldToBullet(to));
    form.applyTo(callback);
    // The qualified name goes straight to Bullet's query instead of this class's own rayTest
    // overloads. The ends come from the callback, so both work on the same segment.
    btDiscreteDynamicsWorld::rayTest(callback.from, callback.to, callback);

    JXSphereCollisionResult result;
    // Hits are not sorted by distance, so the first entry need not be the nearest. Splitting them
    // into bodies and sensors also loses the order between the two lists.
    for (const RayTestCallback::Hit& hit : callback.hits) {
        addEntry(result, hit.object, fw::Vec3(hit.point.x(), hit.point.y(), hit.point.z()));
    }
    return result;
}
