#pragma once
// The answer of a many-object query of the 3D world: the physics-component bodies and the
// collision-component sensors found, each as often and in the order Bullet reported it.
#include "base/Vec3.h"

#include <vector>

class JXComponentCollision;
class JXComponentPhysics3D;

struct JXSphereCollisionResult {
    template <typename Component>
    struct Entry {
        Component* component;  // not owned
        fw::Vec3 point;        // the hit point of a ray, in physics units; (0, 0, 0) for a sphere
    };

    std::vector<Entry<JXComponentPhysics3D>> bodies;
    std::vector<Entry<JXComponentCollision>> sensors;
};
