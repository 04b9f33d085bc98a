#pragma once
// Drives the rigid body of its asset entity: a bool signal on any port starts (true) or stops
// (false) the run and restarts the time from "Duration"; while running, every update imposes
// "Linear Velocity" on the body (turned by the entity's rotation with "Affected Direction"),
// each axis that is exactly 0 keeping the body's own velocity on that axis, and counts the time
// down; the run ends in the update where it reaches 0 (after one update for a duration of 0).
// Vector signals on "Linear Velocity" and "Angular Velocity" go straight to the body, running or
// not. Velocities are physics units and radians per second, unscaled. Without a physics
// component or a body nothing is written but the time still runs; a non-finite velocity is not
// written. The running flag is the component's active flag. Main thread only.
#include "JXComponent.h"

class JXPhysicsComponentAccess;
class btRigidBody;

class JXComponentPhysics3DMove : public JXComponent {
public:
    ~JXComponentPhysics3DMove() override;

    void update(float dt) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;

    float getRemainingTime() const { return m_remainingTime; }

private:
    // The body of the compound's physics component, looked up until one is found; null without.
    btRigidBody* findBody();
    // With "Affected Direction", the vector turned by the entity's rotation.
    fw::Vec3 directed(const fw::Vec3& vector) const;

    JXPhysicsComponentAccess* m_physics = nullptr;  // not owned: lives as long as the compound
    float m_remainingTime = 0.0f;               // seconds
};
