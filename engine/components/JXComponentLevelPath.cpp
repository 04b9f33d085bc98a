/*
 * Stores the offsets that arrive by signal and combines them with the scene path's anchor on each
 * update. Signals send nothing themselves, so several changes between two updates show up as one
 * output.
 */
#include "JXComponentLevelPath.h"

#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXMath.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

// Looked up on each update instead of being kept, so a path that appears or goes away is noticed;
// a missing entity or screen gives null.
JXScenePath* JXComponentLevelPath::findPath() const
{
    const JXEntityAssetCc* entity = getEntity();
    JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    return screen ? screen->getScenePath() : nullptr;
}

void JXComponentLevelPath::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    if (isAttributeNamed(port, "Position")) {
        m_positionOffset = value;
    } else if (isAttributeNamed(port, "Rotation")) {
        m_rotationOffset = value;
    }
}

// Builds one matrix from the three turns, with 90 degrees passed as about 1.5708 radians, and
// reads it back through a quaternion. The angles sent can therefore differ from those received
// while describing the same orientation.
fw::Vec3 JXComponentLevelPath::outputRotation() const
{
    fw::Mat4 turn;
    turn.rotateX(m_rotationOffset.x * kRadiansPerDegree);
    turn.rotateY(m_rotationOffset.y * kRadiansPerDegree);
    turn.rotateZ(m_rotationOffset.z * kRadiansPerDegree);
    fw::Quaternion rotation;
    turn.getRotation(&rotation);
    return quaternionToEuler(rotation);
}

void JXComponentLevelPath::update(float)
{
    JXScenePath* path = findPath();
    JXCompound* compound = getCompound();
    if (!path || !compound) {
        return;
    }
    compound->emitSignalVec3(this, getAttribute("Position Out"), path->getAnchorPosition() + m_positionOffset);
    compound->emitSignalVec3(this, getAttribute("Rotation Out"), outputRotation());
}
