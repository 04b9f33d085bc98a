#pragma once
// Camera entity: projection, clipping distances and how the camera follows the level path or a
// target. The follow texts hold integers: "Position Follow" "0" none, "-1" level path, "-2"
// character; "Rotation Follow" "0" none, "-1" level path, "-2" level path horizontally, "-3"
// character; a positive value is the id of an asset model whose scene entity is followed. Older
// data names them with texts, rewritten when the camera is loaded.
#include "JXModelEntity.h"

#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelCamera : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelCamera, JXModelEntity)
    JX_MODEL_CLONE(JXModelCamera)

public:
    // "Projection": the runtime treats every text but kPerspective as orthographic.
    static constexpr const char* kPerspective = "kPerspective";
    static constexpr const char* kOrthogonal = "kOrthogonal";
    // Model units to scene points.
    static constexpr float kPointsPerUnit = 50.0f;

    static std::shared_ptr<JXModelCamera> create() { return makeModel<JXModelCamera>(""); }

    // Reads the attributes, then rewrites older follow texts silently.
    void unpack(const JXMessagePackMap& map) override;

    std::string getProjection() const;
    // Stored and reported only when it differs.
    void setProjection(const std::string& projection);
    std::string getPositionFollow() const;
    std::string getRotationFollow() const;
    // As stored.
    fw::Vec3 getFollowForce() const;
    // In scene points (the stored model units x 50).
    fw::Vec3 getFollowOffset() const;
    fw::Vec3 getFollowThreshold() const;
    float getFieldOfView() const;
    float getOrthographicScale() const;
    // Clamped to 0.01 to 100; stored and reported only when the result differs.
    void setOrthographicScale(float scale);
    float getRenderDistance() const;
    float getNearRenderDistance() const;
    float getRotationAdvance() const;
    float getLeaningFactor() const;

protected:
    explicit JXModelCamera(const std::string& name);
    JXModelCamera(const JXModelCamera& source);

private:
    static const JXAttributeRow<JXModelCamera> kAttributes[];

    JXAttributeStringList* m_projection = nullptr;
    JXAttributeStringList* m_positionFollow = nullptr;
    JXAttributeStringList* m_rotationFollow = nullptr;
    JXAttributeFloat* m_fieldOfView = nullptr;
    JXAttributeFloat* m_orthographicScale = nullptr;
    JXAttributeFloat* m_renderDistance = nullptr;
    JXAttributeFloat* m_nearRenderDistance = nullptr;
    JXAttributeFloat* m_rotationAdvance = nullptr;
    JXAttributeFloat* m_leaningFactor = nullptr;
    JXAttributeVector3D* m_followForce = nullptr;
    JXAttributeVector3D* m_followThreshold = nullptr;
    JXAttributeVector3D* m_followOffset = nullptr;
};
