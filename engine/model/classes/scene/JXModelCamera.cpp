/*
 * Holds the camera's projection, follow and clipping settings as attributes and hands them to the
 * runtime. Loading runs the base pass first and then turns older follow texts into the integer
 * texts. The getters return stored values, except that follow offset and threshold are converted
 * from model units to scene points.
 */
#include "JXModelCamera.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

namespace {

using JXModelCameraRow = JXAttributeRow<JXModelCamera>;

// Position and rotation need separate tables because the same text maps to different numbers:
// "kCharacter" is "-2" here but "-3" for rotation, where "-2" means the horizontal path.
constexpr JXTextMigration kPositionFollowMigrations[] = {{"kNone", "0"}, {"kPath", "-1"}, {"kCharacter", "-2"}};
constexpr JXTextMigration kRotationFollowMigrations[] = {
    {"kNone", "0"}, {"kPath", "-1"}, {"kPathHorizontal", "-2"}, {"kCharacter", "-3"}};

}  // namespace

// Where a row has three numbers they are the default, the minimum and the maximum: "Field Of View"
// starts at 60 and ranges from 10 to 175.
constinit const JXModelCameraRow JXModelCamera::kAttributes[] = {
    JXModelCameraRow::of<&JXModelCamera::m_projection>("Projection"),
    JXModelCameraRow::of<&JXModelCamera::m_positionFollow>("Position Follow"),
    JXModelCameraRow::of<&JXModelCamera::m_rotationFollow>("Rotation Follow"),
    JXModelCameraRow::of<&JXModelCamera::m_rotationAdvance>("Rotation Advance"),
    JXModelCameraRow::of<&JXModelCamera::m_leaningFactor>("Leaning Factor"),
    JXModelCameraRow::of<&JXModelCamera::m_followForce>("Follow Force", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelCameraRow::of<&JXModelCamera::m_followThreshold>("Follow Threshold"),
    JXModelCameraRow::of<&JXModelCamera::m_followOffset>("Follow Offset"),
    JXModelCameraRow::of<&JXModelCamera::m_fieldOfView>("Field Of View", 60.0f, 10.0f, 175.0f),
    JXModelCameraRow::of<&JXModelCamera::m_orthographicScale>("Orthographic Scale", 1.0f, 0.01f, 100.0f),
    JXModelCameraRow::of<&JXModelCamera::m_renderDistance>("Render Distance", 4000.0f, 100.0f, 100000.0f),
    JXModelCameraRow::of<&JXModelCamera::m_nearRenderDistance>("Near Render Distance", 1.0f, 0.0f, 5000.0f),
};

JXModelCamera::JXModelCamera(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
}

JXModelCamera::JXModelCamera(const JXModelCamera& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
}

void JXModelCamera::unpack(const JXMessagePackMap& map)
{
    JXModelEntity::unpack(map);
    // This has to follow the base call, which puts the loaded texts into the attributes; run
    // earlier, it would see only the values from before the load.
    migrateText(m_positionFollow, kPositionFollowMigrations);
    migrateText(m_rotationFollow, kRotationFollowMigrations);
}

std::string JXModelCamera::getProjection() const { return attributeValue(m_projection); }

void JXModelCamera::setProjection(const std::string& projection)
{
    // Without a bound attribute the call does nothing.
    if (m_projection) {
        m_projection->setValue(projection);
    }
}

std::string JXModelCamera::getPositionFollow() const { return attributeValue(m_positionFollow); }
std::string JXModelCamera::getRotationFollow() const { return attributeValue(m_rotationFollow); }
fw::Vec3 JXModelCamera::getFollowForce() const { return attributeValue(m_followForce); }
// Each axis is multiplied by 50, so a stored offset of (0, 2, -4) comes back as (0, 100, -200).
// Callers must not scale it again, while getFollowForce above returns its value unscaled.
fw::Vec3 JXModelCamera::getFollowOffset() const { return attributeValue(m_followOffset) * kPointsPerUnit; }
fw::Vec3 JXModelCamera::getFollowThreshold() const { return attributeValue(m_followThreshold) * kPointsPerUnit; }
float JXModelCamera::getFieldOfView() const { return attributeValue(m_fieldOfView); }
float JXModelCamera::getOrthographicScale() const { return attributeValue(m_orthographicScale); }

void JXModelCamera::setOrthographicScale(float scale)
{
    if (m_orthographicScale) {
        // The attribute's own range from the table does the clamping: 0 is stored as 0.01 and 250
        // as 100.
        m_orthographicScale->setValue(scale);
    }
}

float JXModelCamera::getRenderDistance() const { return attributeValue(m_renderDistance); }
float JXModelCamera::getNearRenderDistance() const { return attributeValue(m_nearRenderDistance); }
float JXModelCamera::getRotationAdvance() const { return attributeValue(m_rotationAdvance); }
float JXModelCamera::getLeaningFactor() const { return attributeValue(m_leaningFactor); }
