#pragma once
// The entity node of a camera model. Transform chain: this node (moved by the position follow,
// turned by the rotation follow, plus the script's position and rotation as its additional
// transform) -> an inner node (the model's "Position" x 50, "Rotation", "Scale" and keyframes, so
// the model's position is an offset from the followed point) -> the framework camera (flag USER1)
// at the inner node's origin.
//
// Follow codes ("Position Follow", "Rotation Follow", decimal texts): 0 none; -1 the level path's
// anchor (position) or rotation; -2 the mean position of the actor entities, or the path's
// horizontal rotation; -3 the product of the actors' rotations (rotation) or the offset alone
// (position); n > 0 the actor entities whose asset has id n. A camera without a 3D screen or a
// scene without a level path does no path or actor following.
//
// Projection modes: 0 perspective, 1 orthographic, 2 a matrix set by a script. Main thread only.
#include "JXEntityCc.h"
#include "JXLivenessToken.h"

#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "base/Ray.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <memory>
#include <string>

class JXModelCamera;

class JXEntityCameraCc : public JXEntityCc {
public:
    enum ProjectionMode { kPerspectiveMode = 0, kOrthographicMode = 1, kCustomMode = 2 };

    // screen is not owned; null for a UI screen's camera.
    JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);
    // Autoreleased.
    static JXEntityCameraCc* create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);
    // Expires the weak handles first, so that a script object made from one finds no camera
    // while the node is torn down.
    ~JXEntityCameraCc() override;

    // The projection of the mode over the window's size in pixels; nothing in the custom mode.
    void rebuildProjection();

    // Script operations. The field of view rebuilds only in the perspective mode, the
    // orthographic scale only in the orthographic mode; the planes always (no effect in the custom
    // mode until the mode changes).
    std::string getProjection() const;
    // "kOrthogonal" orthographic, any other text perspective.
    void setProjection(const std::string& projection);
    void setProjectionMatrix(const fw::Mat4& matrix);
    void setFieldOfView(float degrees);
    void setOrthoScale(float scale);
    void setNearPlane(float distance);
    void setFarPlane(float distance);
    // "None", "Game Path", "Character"; other texts leave the code as it is.
    void setPositionFollow(const std::string& follow);
    // Moves this node itself (scene points); the position follow may move it again.
    void setWorldPosition(const fw::Vec3& position);

    // The ray (scene points) through a window point in points; flipY measures y from the top.
    fw::Ray screenPointToRay(const fw::Vec2& point, bool flipY) const;
    // The window point of a point in model units; only x and y.
    fw::Vec2 worldToScreen(const fw::Vec3& point, bool flipY) const;
    // The point in model units at a window point and a depth (0 near plane, 1 far plane).
    fw::Vec3 screenToWorld(const fw::Vec3& point, bool flipY) const;
    // The ray through a point in normalised device coordinates, from its normalised depth 0.
    fw::Ray ndcPointToRay(const fw::Vec2& point) const;
    fw::Mat4 getViewMatrix() const;

    // The script transform: stored, applied at the next update as the additional transform, and
    // answered by the getters instead of the node's own position and rotation.
    void setPosition3D(const fw::Vec3& position) override;
    fw::Vec3 getPosition3D() const override { return m_scriptPosition; }
    void setRotation3D(const fw::Vec3& degrees) override;
    const fw::Vec3& getRotation3D() const override { return m_scriptRotation; }
    void setRotationQuat(const fw::Quaternion& rotation) override;

    // Script transform, keyframes, rotation follow, position follow (in this order); dt in seconds.
    void update(float dt) override;
    // Replaces the entity node's reactions: "Hidden" does nothing on a camera.
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    // A child of the inner node; lives as long as this node.
    fw::Camera* getCamera() const { return m_camera; }
    fw::Node* getInnerNode() const { return m_innerNode; }
    int getProjectionMode() const { return m_projectionMode; }
    float getOrthoScale() const { return m_orthoScale; }
    int getPositionFollowCode() const { return m_positionFollow; }
    int getRotationFollowCode() const { return m_rotationFollow; }
    float getFieldOfView() const { return m_fieldOfView; }
    float getNearPlane() const { return m_nearPlane; }
    float getFarPlane() const { return m_farPlane; }

    // Follow tuning as the update reads it: the slerp factor of the rotation follow, and per axis
    // the share of the gap closed, the offset and the dead-zone half-width (scene points).
    float getRotationSmoothing() const { return m_rotationSmoothing; }
    void setRotationSmoothing(float factor) { m_rotationSmoothing = factor; }
    const fw::Vec3& getFollowForce() const { return m_followForce; }
    void setFollowForce(const fw::Vec3& force) { m_followForce = force; }
    const fw::Vec3& getFollowOffset() const { return m_followOffset; }
    void setFollowOffset(const fw::Vec3& offset) { m_followOffset = offset; }
    const fw::Vec3& getFollowThreshold() const { return m_followThreshold; }
    void setFollowThreshold(const fw::Vec3& threshold) { m_followThreshold = threshold; }

    // A weak handle to this node for script objects that do not own it (they are not its own
    // wrapper); it expires when the node is destroyed.
    std::weak_ptr<JXEntityCameraCc> getLivenessHandle() const { return m_liveness.getHandle(); }

private:
    std::shared_ptr<JXModelCamera> cameraModel() const;
    void applyScriptTransform();
    void replayKeyframes(float dt);
    void followPathRotation();
    void followActorRotation();
    void turnToward(const fw::Quaternion& target);
    void followPosition();
    // The inner node takes the model's transform plus the keyframe offsets at time (0: none).
    void applyInnerTransform(const fw::Vec3& position, const fw::Vec3& rotation, const fw::Vec3& scale);
    // Whether the actor entity follows the code: every actor for the negative codes, those whose
    // asset has the id for positive ones.
    static bool actorMatches(const JXEntityCc* actor, int code);

    int m_projectionMode = kPerspectiveMode;
    fw::Node* m_innerNode = nullptr;  // a child of this node
    fw::Camera* m_camera = nullptr;   // a child of the inner node
    int m_positionFollow = 0;
    int m_rotationFollow = 0;
    float m_rotationSmoothing = 0.03f;  // slerp factor per update
    float m_fieldOfView = 60.0f;        // degrees
    float m_orthoScale = 1.0f;
    float m_nearPlane = 1.0f;
    float m_farPlane = 4000.0f;
    fw::Vec3 m_followForce{1.0f, 1.0f, 1.0f};  // per-axis share of the gap closed per update
    fw::Vec3 m_followOffset;                   // scene points
    fw::Vec3 m_followThreshold;                // scene points, half-width of the dead zone
    fw::Vec3 m_scriptPosition;
    fw::Vec3 m_scriptRotation;  // Euler degrees
    fw::Quaternion m_scriptRotationQuat;
    bool m_transformDirty = true;
    JXLivenessToken<JXEntityCameraCc> m_liveness{this};
};
