#pragma once
// The rigid-body world of one 3D game screen: a Bullet discrete dynamics world that scripts see
// as "Physics World", stepped once per fixed update with the scene's time warp and sub-step
// count, and queried by sphere and by ray.
//
// Units: one physics unit is one model unit; query centres, radii, ray ends and hit points are
// physics units. The screen owns the dispatcher, broadphase, solver and configuration and frees
// them after the world. Main thread only.
#include "JXJsObject.h"
#include "JXSphereCollisionResult.h"
#include "base/Vec3.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

class JXModelAsset;

namespace fw {
class Node;
}

class JXDiscreteDynamicsWorld : public btDiscreteDynamicsWorld, public JXJsObject {
public:
    // Makes the "Physics World" wrapper in the application's script context.
    JXDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                            btConstraintSolver* constraintSolver, btCollisionConfiguration* configuration);
    // The wrapper loses the world first (a script that kept it finds no engine object), then
    // the Bullet world goes.
    ~JXDiscreteDynamicsWorld() override;

    // One stepSimulation of timeWarp x dt (seconds): at most subSteps (truncated toward zero)
    // internal steps of timeWarp / subSteps x dt when subSteps > 0, else one step of the whole
    // warped time. Nothing happens when the warped time or the fixed step is not finite: Bullet
    // would turn every body's pose, or its own clock, into NaN for good.
    void step(float dt);

    // The sphere queries and the ray test, each in three filter forms: by Bullet group and mask;
    // by asset model (only objects of entities placing that very asset); by owner node (only the
    // objects of that entity's components). Objects of other kinds (the ground, the level path)
    // count for checkSphereCollision but are never listed.
    bool checkSphereCollision(const fw::Vec3& centre, float radius, int group, int mask);
    bool checkSphereCollision(const fw::Vec3& centre, float radius, const std::shared_ptr<JXModelAsset>& asset);
    bool checkSphereCollision(const fw::Vec3& centre, float radius, fw::Node* owner);
    JXSphereCollisionResult getSphereCollisions(const fw::Vec3& centre, float radius, int group, int mask);
    JXSphereCollisionResult getSphereCollisions(const fw::Vec3& centre, float radius,
                                                const std::shared_ptr<JXModelAsset>& asset);
    JXSphereCollisionResult getSphereCollisions(const fw::Vec3& centre, float radius, fw::Node* owner);
    // Every hit along the segment, in Bullet's order, each with its point on the segment.
    JXSphereCollisionResult rayTest(const fw::Vec3& from, const fw::Vec3& to, int group, int mask);
    JXSphereCollisionResult rayTest(const fw::Vec3& from, const fw::Vec3& to, const std::shared_ptr<JXModelAsset>& asset);
    JXSphereCollisionResult rayTest(const fw::Vec3& from, const fw::Vec3& to, fw::Node* owner);
    using btDiscreteDynamicsWorld::rayTest;

    // The most sub-steps a script may set (setSubSteps keeps a value within 0 to this): every
    // sub-step is a whole step of the simulation, and a billion of them keep a frame from ending.
    static constexpr float kMaxSubSteps = 100.0f;

    float timeWarp = 1.0f;  // factor on the frame's time step
    float subSteps = 1.0f;  // equal sub-steps per frame; scripts may store a fraction
    // Which ends of 0 to kMaxSubSteps a script's setSubSteps was kept at and logged (bit 0: 0, bit 1:
    // the most), so that a script that sets the same value every frame is named once.
    unsigned keptSubStepsLogged = 0;

private:
    struct FilterForm;

    bool checkSphere(const fw::Vec3& centre, float radius, const FilterForm& form);
    JXSphereCollisionResult collectSphere(const fw::Vec3& centre, float radius, const FilterForm& form);
    JXSphereCollisionResult collectRay(const fw::Vec3& from, const fw::Vec3& to, const FilterForm& form);
};
