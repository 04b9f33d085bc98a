#pragma once
// Places its asset entity at an offset from where it stood at init, given by the last "Position"
// (points) and "Rotation" (degrees, about x, then y, then z) signals: the offset is added to the
// initial position, or with "Affected Direction" taken in the initial transform's own axes and
// scale. Every update either sets the node directly (no physics component, no body, or a
// kinematic body) or steers a dynamic or static body towards the target: linear velocity
// (target x 0.02 - body origin) x "Force", angular velocity half the Euler angles (degrees) of
// the rotation still to make. Later moves by others are overwritten or fought. Main thread only.
#include "JXComponent.h"

#include "base/Mat4.h"
#include "base/Vec3.h"

class JXPhysicsComponentAccess;

class JXComponentMove3D : public JXComponent {
public:
    ~JXComponentMove3D() override;

    void update(float dt) override;
    void init() override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;

private:
    // Where the node should stand (parent space, points).
    fw::Vec3 targetPosition() const;
    fw::Quaternion targetRotation() const;

    JXPhysicsComponentAccess* m_physics = nullptr;  // not owned: lives as long as the compound
    fw::Mat4 m_initialTransform;                // the node-to-parent transform at init
    fw::Vec3 m_position;                        // points
    fw::Vec3 m_rotation;                        // degrees
};
