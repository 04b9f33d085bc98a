#pragma once
// Base of every 3D scene entity model: a transform of three vectors in model units (one unit is
// 50 scene points), visibility, a global drawing order and a keyframe animation of the transform.
// The keyframes are offsets added to the stored vectors: one curve per axis under animation key
// 0, whose time axis is the entity's animation time in seconds; "Duration" counts frames at 30
// per second. The 3D runtime replays them each frame: position = (getPosition +
// getAnimatedPosition(t)) x 50, and the same sum for rotation and scale, with t advanced by the
// frame time and wrapped by wrapAnimationTime.
#include "JXModelCompound.h"

#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeInt;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelEntity : public JXModelCompound {
    JX_MODEL_IDENTITY(JXModelEntity, JXModelCompound)
    JX_MODEL_CLONE(JXModelEntity)

public:
    // The animation key entities keep their curves under.
    static constexpr int kAnimationKey = 0;
    // Frames per second of "Duration".
    static constexpr float kFramesPerSecond = 30.0f;

    // The stored vectors, unscaled.
    virtual fw::Vec3 getPosition() const;
    // Per axis the curve under key 0 at the time (seconds); 0 for an axis without one.
    virtual fw::Vec3 getAnimatedPosition(float time) const;
    virtual fw::Vec3 getRotation() const;
    virtual fw::Vec3 getAnimatedRotation(float time) const;
    virtual fw::Vec3 getScale() const;
    virtual fw::Vec3 getAnimatedScale(float time) const;
    // True when any axis of the three vectors holds a curve under any key.
    virtual bool isAnimated() const;
    // Each axis clamped to the attribute's range; stored and reported only when it differs.
    virtual void setPosition(const fw::Vec3& position);
    // Appends a key point at the time to the three curves under key 0 (made when missing) and
    // reports a value change; the stored vector stays as it is.
    virtual void addPositionKeyframe(const fw::Vec3& value, float time);
    virtual void setRotation(const fw::Vec3& rotation);
    virtual void addRotationKeyframe(const fw::Vec3& value, float time);
    virtual void setScale(const fw::Vec3& scale);
    virtual void addScaleKeyframe(const fw::Vec3& value, float time);

    // "Duration" in frames at 30 per second.
    int getDuration() const;
    bool isHidden() const;
    bool isLocked() const;
    bool isLooped() const;
    // "Global Z"; the runtime gives the node the negated value as its global Z order.
    float getGlobalZ() const;
    // The animation time (seconds) after one frame's advance: a looped entity whose time reached
    // "Duration" / 30 s goes back by that length once; otherwise the time is kept.
    float wrapAnimationTime(float time) const;

protected:
    explicit JXModelEntity(const std::string& name);
    JXModelEntity(const JXModelEntity& source);

private:
    static const JXAttributeRow<JXModelEntity> kAttributes[];

    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_scale = nullptr;
    JXAttributeBool* m_hidden = nullptr;
    JXAttributeBool* m_locked = nullptr;
    JXAttributeInt* m_duration = nullptr;
    JXAttributeBool* m_looped = nullptr;
    JXAttributeFloat* m_globalZ = nullptr;
};
