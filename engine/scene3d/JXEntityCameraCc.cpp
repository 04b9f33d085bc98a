/*
 * Drives a scene camera through three layers of transform. This node carries the following of a
 * path or of actors, an additional transform on it carries what scripts set, and an inner node
 * carries the model's transform with its keyframes; the projecting camera sits at the inner node's
 * origin. Each update applies the script transform, replays the keyframes, and then eases rotation
 * and position toward their follow targets. The projection is rebuilt from stored values when one
 * of them changes, unless a script has supplied its own matrix. The last part converts between
 * screen, device and world coordinates through the same camera.
 */
#include "JXEntityCameraCc.h"

#include "JXBaseAttribute.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXMath.h"
#include "JXModelCamera.h"
#include "JXModelEntityAsset.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "app/Director.h"
#include "base/Vec4.h"
#include "scene/Camera.h"

#include <sstream>

namespace {

// A follow text as a number: what a stream extracts into a long, 0 when it holds none.
int followCode(const std::string& text)
{
    // Leading digits are enough: "12abc" gives 12 and "-2" gives -2, while "None" gives 0. A
    // number too large for a long also fails the extraction and ends as 0.
    std::istringstream stream(text);
    long code = 0;
    if (!(stream >> code)) code = 0;
    return static_cast<int>(code);
}

constexpr float kLookAhead = 600.0f;  // scene points along the path for the lean without advance

}  // namespace

// The follow force, offset and threshold are copied from the model here, while the path advance
// and the leaning factor are read from it at each update. A null model leaves the member defaults
// and an orthographic camera.
JXEntityCameraCc::JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    // The model's transform goes to the inner node; this node starts at the origin unturned.
    fw::Node::setPosition3D(fw::Vec3::ZERO);
    // The calls are qualified because this class's own setPosition3D and setRotation3D only store
    // a script transform and would not move the node.
    fw::Node::setRotation3D(fw::Vec3::ZERO);
    if (model) {
        m_positionFollow = followCode(model->getPositionFollow());
        m_rotationFollow = followCode(model->getRotationFollow());
    }

    m_innerNode = fw::Node::create();
    if (model) applyInnerTransform(model->getPosition(), model->getRotation(), model->getScale());
    addChild(m_innerNode);

    if (model) {
        m_fieldOfView = model->getFieldOfView();
        m_orthoScale = model->getOrthographicScale();
        m_nearPlane = model->getNearRenderDistance();
        m_farPlane = model->getRenderDistance();
    }

    m_camera = fw::Camera::create();
    // "kCustom" in the model starts orthographic: only a script's matrix makes the custom mode.
    m_projectionMode = model && model->getProjection() == JXModelCamera::kPerspective ? kPerspectiveMode : kOrthographicMode;
    // Needs the camera, the mode and the four values above, so it comes after all of them.
    rebuildProjection();
    m_camera->setCameraFlag(fw::CameraFlag::USER1);
    m_camera->setPosition3D(fw::Vec3::ZERO);
    m_camera->setRotation3D(fw::Vec3::ZERO);
    m_innerNode->addChild(m_camera);

    if (model) {
        m_followForce = model->getFollowForce();
        m_followOffset = model->getFollowOffset();
        m_followThreshold = model->getFollowThreshold();
    }
    createJsObject("Camera");
}

// The entity is autoreleased, unlike the one from JXEntityAssetCc::create, so the caller must add
// it to a parent or retain it to keep it.
JXEntityCameraCc* JXEntityCameraCc::create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
{
    auto* entity = new JXEntityCameraCc(model, screen);
    entity->autorelease();
    return entity;
}

JXEntityCameraCc::~JXEntityCameraCc() { m_liveness.reset(); }

std::shared_ptr<JXModelCamera> JXEntityCameraCc::cameraModel() const { return modelCast<JXModelCamera>(getModel()); }

// Expects the position in model units: 2 becomes 100 scene points. Only the inner node changes, so
// following and script moves on the outer node are untouched.
void JXEntityCameraCc::applyInnerTransform(const fw::Vec3& position, const fw::Vec3& rotation, const fw::Vec3& scale)
{
    m_innerNode->setPosition3D(position * kPointsPerUnit);
    m_innerNode->setRotationQuat(quaternionFromEuler(rotation));
    m_innerNode->setScaleX(scale.x);
    m_innerNode->setScaleY(scale.y);
    m_innerNode->setScaleZ(scale.z);
}

// Projection -----------------------------------------------------------------------------------

void JXEntityCameraCc::rebuildProjection()
{
    // The window size is read afresh at every rebuild. In custom mode neither branch runs, so the
    // script's matrix stays in place.
    const fw::Size pixels = fw::Director::getInstance()->getWinSizeInPixels();
    if (m_projectionMode == kPerspectiveMode) {
        m_camera->initPerspective(m_fieldOfView, pixels.width / pixels.height, m_nearPlane, m_farPlane);
    } else if (m_projectionMode == kOrthographicMode) {
        // The scale stretches the visible area around the centre: a window 1000 pixels wide at
        // scale 0.5 spans -250 to 250, and a larger scale shows more of the scene.
        const float s = m_orthoScale;
        m_camera->initOrthographic(-0.5f * pixels.width * s, 0.5f * pixels.width * s, -0.5f * pixels.height * s,
                                   0.5f * pixels.height * s, m_nearPlane, m_farPlane);
    }
}

std::string JXEntityCameraCc::getProjection() const
{
    if (m_projectionMode == kOrthographicMode) return "kOrthogonal";
    if (m_projectionMode == kCustomMode) return "kCustom";
    return "kPerspective";
}

// Any text other than "kOrthogonal" selects perspective, "kCustom" included. This is also the way
// out of a custom matrix.
void JXEntityCameraCc::setProjection(const std::string& projection)
{
    m_projectionMode = projection == "kOrthogonal" ? kOrthographicMode : kPerspectiveMode;
    rebuildProjection();
}

void JXEntityCameraCc::setProjectionMatrix(const fw::Mat4& matrix)
{
    m_projectionMode = kCustomMode;
    m_camera->setProjectionMatrix(matrix);
}

// The value is kept in every mode but rebuilds only the perspective one; in another mode it waits
// until perspective is chosen.
void JXEntityCameraCc::setFieldOfView(float degrees)
{
    m_fieldOfView = degrees;
    if (m_projectionMode == kPerspectiveMode) rebuildProjection();
}

void JXEntityCameraCc::setOrthoScale(float scale)
{
    m_orthoScale = scale;
    if (m_projectionMode == kOrthographicMode) rebuildProjection();
}

void JXEntityCameraCc::setNearPlane(float distance)
{
    m_nearPlane = distance;
    rebuildProjection();
}

void JXEntityCameraCc::setFarPlane(float distance)
{
    m_farPlane = distance;
    rebuildProjection();
}

// Unknown text leaves the current target unchanged. The codes are the ones followPosition reads: 0
// for none, -1 for the path, -2 for all actors. A positive code, the id of one asset, cannot be
// chosen through this method.
void JXEntityCameraCc::setPositionFollow(const std::string& follow)
{
    if (follow == "None") {
        m_positionFollow = 0;
    } else if (follow == "Game Path") {
        m_positionFollow = -1;
    } else if (follow == "Character") {
        m_positionFollow = -2;
    }
}

void JXEntityCameraCc::setWorldPosition(const fw::Vec3& position) { fw::Node::setPosition3D(position); }

// Takes an edited attribute over into the running camera. The new value is read from the model,
// not from the attribute, whose name merely selects the branch.
void JXEntityCameraCc::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    (void)changeKind;
    const auto model = cameraModel();
    if (!attribute || !model) {
        return;
    }
    const std::string& name = attribute->getName();
    if (name == "Position") {
        // Writes the resting value without a keyframe offset; an animated camera adds the offset
        // again at its next update.
        m_innerNode->setPosition3D(model->getPosition() * kPointsPerUnit);
    } else if (name == "Rotation") {
        m_innerNode->setRotationQuat(quaternionFromEuler(model->getRotation()));
    } else if (name == "Scale") {
        const fw::Vec3 scale = model->getScale();
        m_innerNode->setScaleX(scale.x);
        m_innerNode->setScaleY(scale.y);
        m_innerNode->setScaleZ(scale.z);
    } else if (name == "Field Of View") {
        setFieldOfView(model->getFieldOfView());
    } else if (name == "Orthographic Scale") {
        setOrthoScale(model->getOrthographicScale());
    } else if (name == "Near Render Distance") {
        setNearPlane(model->getNearRenderDistance());
    } else if (name == "Render Distance") {
        setFarPlane(model->getRenderDistance());
    } else if (name == "Projection") {
        // Editing the projection in the model replaces a script's custom matrix, as the mode
        // becomes perspective or orthographic here.
        m_projectionMode = model->getProjection() == JXModelCamera::kPerspective ? kPerspectiveMode : kOrthographicMode;
        rebuildProjection();
    }
}

// Script transform -----------------------------------------------------------------------------

void JXEntityCameraCc::setPosition3D(const fw::Vec3& position)
{
    m_scriptPosition = position;
    m_transformDirty = true;
}

void JXEntityCameraCc::setRotation3D(const fw::Vec3& degrees)
{
    m_scriptRotation = degrees;
    m_transformDirty = true;
}

void JXEntityCameraCc::setRotationQuat(const fw::Quaternion& rotation)
{
    m_scriptRotationQuat = rotation;
    m_transformDirty = true;
}

void JXEntityCameraCc::applyScriptTransform()
{
    if (!m_transformDirty) {
        return;
    }
    m_transformDirty = false;
    // Both script rotations count: the Euler one and the quaternion are multiplied, and setting
    // one does not clear the other. A script that uses both gets the combined turn.
    const fw::Quaternion q = quaternionFromEulerNegZ(m_scriptRotation) * m_scriptRotationQuat;
    fw::Mat4 transform;
    fw::Mat4::createTranslation(m_scriptPosition, &transform);
    transform.rotate(q);
    setAdditionalTransform(&transform);
}

// Update ---------------------------------------------------------------------------------------

void JXEntityCameraCc::update(float dt)
{
    applyScriptTransform();
    replayKeyframes(dt);
    if (m_rotationFollow == -1 || m_rotationFollow == -2) {
        followPathRotation();
    } else if (m_rotationFollow == -3 || m_rotationFollow > 0) {
        followActorRotation();
    }
    if (m_positionFollow != 0) {
        followPosition();
    }
}

void JXEntityCameraCc::replayKeyframes(float dt)
{
    const auto model = cameraModel();
    if (!isAnimated() || !model) {
        return;
    }
    // The time is never wrapped: a camera's curves run on past their last key, looped or not.
    const float time = getAnimationTime() + dt;
    setAnimationTime(time);
    // The animated values are offsets added to the model's resting transform, which is read anew
    // each time, so an edited attribute keeps its effect during playback. Rotations are added as
    // Euler angles before the conversion to a quaternion.
    applyInnerTransform(model->getPosition() + model->getAnimatedPosition(time),
                        model->getRotation() + model->getAnimatedRotation(time),
                        model->getScale() + model->getAnimatedScale(time));
}

void JXEntityCameraCc::followPathRotation()
{
    JXScenePath* path = getScreen() ? getScreen()->getScenePath() : nullptr;
    const auto model = cameraModel();
    if (!path || !model) {
        return;
    }
    // Code -2 asks the path for horizontal anchors. This affects only anchors sampled at a
    // position, not the path's current anchor rotation.
    const bool horizontal = m_rotationFollow == -2;
    const float advance = model->getRotationAdvance();
    fw::Vec3 unusedPosition;
    fw::Quaternion q;
    if (advance > 0.0f) {
        // Looks ahead along the path: at path position 1000 with an advance of 200, the rotation
        // is that of the anchor at 1200.
        path->getAnchorAtPosition(path->getPathPosition() + advance, unusedPosition, q, horizontal);
    } else {
        q = path->getAnchorRotation();
    }
    const float leaning = model->getLeaningFactor();
    if (leaning > 0.0f) {
        fw::Quaternion ahead = q;
        // With an advance, q is already the rotation ahead. Without one, q is the current rotation
        // and would show no turn, so a second anchor is sampled 600 points further on.
        if (advance <= 0.0f) {
            ahead = fw::Quaternion();
            path->getAnchorAtPosition(path->getPathPosition() + kLookAhead, unusedPosition, ahead, horizontal);
        }
        // The lean comes from the turn between here and ahead: a y angle of 20 with a factor of
        // 0.5 rolls the camera by 10, and a straight stretch gives none. Multiplying on the right
        // makes the roll act about the camera's own z axis.
        const fw::Vec3 turn = quaternionToEuler(path->getAnchorRotation() * ahead.getInversed());
        q = q * quaternionFromEulerNegZ(0.0f, 0.0f, leaning * turn.y);
    }
    turnToward(q);
}

// A negative code accepts every actor without looking at its model; a positive one needs an
// entity-asset model whose asset has that id.
bool JXEntityCameraCc::actorMatches(const JXEntityCc* actor, int code)
{
    if (code < 0) {
        return true;
    }
    const auto model = modelCast<JXModelEntityAsset>(actor->getModel());
    const auto asset = model ? model->getAsset() : nullptr;
    return asset && asset->getId() == code;
}

void JXEntityCameraCc::followActorRotation()
{
    if (!getScreen()) {
        return;
    }
    // Starts as the identity. One matching actor gives its own rotation, and with none the camera
    // eases back to unturned.
    fw::Quaternion q;
    for (const JXEntityCc* actor : getScreen()->getActorEntities()) {
        if (actorMatches(actor, m_rotationFollow)) q = q * actor->getRotationQuat();
    }
    turnToward(q);
}

// Covers a fixed share of the remaining angle per update, regardless of dt: at a smoothing of 0.1,
// a gap of 90 degrees closes by 9, then by 8.1. A smoothing of 1 turns at once.
void JXEntityCameraCc::turnToward(const fw::Quaternion& target)
{
    fw::Quaternion rotation;
    fw::Quaternion::slerp(fw::Node::getRotationQuat(), target, m_rotationSmoothing, &rotation);
    fw::Node::setRotationQuat(rotation);
}

void JXEntityCameraCc::followPosition()
{
    fw::Vec3 target;
    if (m_positionFollow == -1) {
        JXScenePath* path = getScreen() ? getScreen()->getScenePath() : nullptr;
        if (!path) {
            return;
        }
        target = path->getAnchorPosition();
    } else if (m_positionFollow == -2 || m_positionFollow > 0) {
        if (!getScreen()) {
            return;
        }
        int count = 0;
        for (const JXEntityCc* actor : getScreen()->getActorEntities()) {
            if (actorMatches(actor, m_positionFollow)) {
                target += actor->getPosition3D();
                ++count;
            }
        }
        // The target is the mean of the matching actors: x at 100 and 300 gives 200. The test
        // avoids dividing by zero when no actor matches.
        if (count > 0) target = target / static_cast<float>(count);
    }
    target += m_followOffset;

    // Per axis: still while the target is inside the dead zone, otherwise the share F of the gap
    // to the zone's edge.
    const fw::Vec3 c = fw::Node::getPosition3D();
    // With current 0, target 100, threshold 20 and force 0.25, the goal is 80 and the result 20;
    // the next update gives 35, and so on toward 80. Force 1 lands on the zone's edge at once, and
    // force 0 never moves.
    auto follow = [](float current, float goalCentre, float threshold, float force) {
        const float d = goalCentre - current;
        float goal = current;
        if (d > threshold) {
            goal = goalCentre - threshold;
        } else if (d < -threshold) {
            goal = goalCentre + threshold;
        }
        return (1.0f - force) * current + force * goal;
    };
    setPositionX(follow(c.x, target.x, m_followThreshold.x, m_followForce.x));
    setPositionY(follow(c.y, target.y, m_followThreshold.y, m_followForce.y));
    setPositionZ(follow(c.z, target.z, m_followThreshold.z, m_followForce.z));
}

// Rays and conversions -------------------------------------------------------------------------

namespace {

// Mirrors y within the window height: with a height of 600, 100 becomes 500. Mirroring twice
// restores the value, so the same helper serves both directions of conversion.
float flipped(float y, bool flipY) { return flipY ? fw::Director::getInstance()->getWinSize().height - y : y; }

fw::Ray rayBetween(const fw::Vec3& nearPoint, const fw::Vec3& farPoint)
{
    fw::Vec3 direction = farPoint - nearPoint;
    direction.normalize();
    return fw::Ray(nearPoint, direction);
}

}  // namespace

// Unprojects the point at depths 0 and 1, the near and far ends, and joins them. The origin stays
// in scene points, without the division that screenToWorld makes.
fw::Ray JXEntityCameraCc::screenPointToRay(const fw::Vec2& point, bool flipY) const
{
    const float y = flipped(point.y, flipY);
    return rayBetween(m_camera->unprojectGL(fw::Vec3(point.x, y, 0.0f)), m_camera->unprojectGL(fw::Vec3(point.x, y, 1.0f)));
}

// The point comes in model units and is scaled to scene points before projecting. The flip applies
// to the result, whereas screenToWorld flips its input.
fw::Vec2 JXEntityCameraCc::worldToScreen(const fw::Vec3& point, bool flipY) const
{
    fw::Vec2 screen = m_camera->projectGL(point * kPointsPerUnit);
    screen.y = flipped(screen.y, flipY);
    return screen;
}

// The z of the point is its depth between the near end (0) and the far end (1), not a distance.
fw::Vec3 JXEntityCameraCc::screenToWorld(const fw::Vec3& point, bool flipY) const
{
    return m_camera->unprojectGL(fw::Vec3(point.x, flipped(point.y, flipY), point.z)) / kPointsPerUnit;
}

fw::Ray JXEntityCameraCc::ndcPointToRay(const fw::Vec2& point) const
{
    // Normalised device coordinates as they are (z not remapped from 0..1 as unprojectGL does).
    const fw::Mat4 inverse = m_camera->getViewProjectionMatrix().getInversed();
    auto unproject = [&inverse](float x, float y, float z) {
        fw::Vec4 v = inverse * fw::Vec4(x, y, z, 1.0f);
        // The perspective divide turns the homogeneous result into a point; with w at 0 the
        // division is skipped and the coordinates stay undivided.
        if (v.w != 0.0f) {
            v.x /= v.w;
            v.y /= v.w;
            v.z /= v.w;
        }
        return fw::Vec3(v.x, v.y, v.z);
    };
    return rayBetween(unproject(point.x, point.y, 0.0f), unproject(point.x, point.y, 1.0f));
}

fw::Mat4 JXEntityCameraCc::getViewMatrix() const { return m_camera->getViewMatrix(); }
