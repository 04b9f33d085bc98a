#pragma once
// Reports where the level path is: every update, while the entity's 3D screen has a level path,
// sends the path's anchor plus the "Position" offset (points) on "Position Out" and the
// "Rotation" offset (degrees, turned about x, then y, then z) brought into the Euler form of
// quaternionToEuler on "Rotation Out". The path's own direction does not enter the rotation.
// Offsets are the last values received on the two inputs, zero until then. Main thread only.
#include "JXComponent.h"

#include "base/Vec3.h"

class JXScenePath;

class JXComponentLevelPath : public JXComponent {
public:
    void update(float dt) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;

    const fw::Vec3& getPositionOffset() const { return m_positionOffset; }
    const fw::Vec3& getRotationOffset() const { return m_rotationOffset; }

private:
    JXScenePath* findPath() const;
    fw::Vec3 outputRotation() const;

    fw::Vec3 m_positionOffset;  // points
    fw::Vec3 m_rotationOffset;  // degrees
};
