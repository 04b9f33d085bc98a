#pragma once
// Generated half of the advanced move: on a button, a switch, a swipe, a collision or the start,
// it adds to or multiplies the velocities of the owner or of the asset named by "Affected asset",
// with the outline, animation and sound the owner takes meanwhile. Either velocity, and each axis
// of the linear one, may be left empty: an empty one is not touched. Starts with a collision
// polygon of its own (JXModelComponentOwnPolygon.h).
#include "JXModelComponentOwnPolygon.h"
#include "base/Vec2.h"

#include <cstdint>
#include <string>

class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeSound;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentMove : public JXModelComponentOwnPolygon {
public:
    // The asset id written as decimal text in "Affected asset"; 0 when the text does not begin
    // with a number.
    std::int32_t getAffectedAssetId() const;
    fw::Vec2 getLinearVelocity() const;
    float getAngularVelocity() const;
    // False when the velocity (or that axis of it) may be empty and is.
    bool hasAngularVelocity() const;
    bool hasLinearVelocityX() const;
    bool hasLinearVelocityY() const;

protected:
    explicit JXBaseModelComponentMove(const std::string& name);
    JXBaseModelComponentMove(const JXBaseModelComponentMove& source);

private:
    static const JXAttributeRow<JXBaseModelComponentMove> kAttributes[];

    JXAttributeAnimation* m_animation = nullptr;
    JXAttributeSound* m_sound = nullptr;
    JXAttributeBool* m_activateOnRelease = nullptr;
    JXAttributeBool* m_forcedSwitchButton = nullptr;
    JXAttributePoint* m_linearVelocity = nullptr;
    JXAttributeFloat* m_angularVelocity = nullptr;
    JXAttributeStringList* m_mathematicalOperation = nullptr;
    JXAttributeStringList* m_event = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
    JXAttributeFloat* m_timeout = nullptr;
};
