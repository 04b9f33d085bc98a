#pragma once
// Generated half of the advanced move: on a button, a switch, a swipe, a collision or the start,
// it adds to or multiplies the velocities of the owner or of the asset named by "Affected asset",
// with the outline, animation and sound the owner takes meanwhile. Either velocity, and each axis
// of the linear one, may be left empty: an empty one is not touched. Starts with a collision
// polygon of its own (JXDefaultCollisionPolygon.h).
#include "JXModelComponent.h"
#include "base/Vec2.h"

#include <cstdint>
#include <string>

class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeShape;
class JXAttributeSound;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentMove : public JXModelComponent {
public:
    // The model's links, then the default polygon leaves the store when the data named another.
    void unpackConnections(const JXMessagePackMap& map) override;

    // The asset id written as decimal text in "Affected asset"; 0 when the text does not begin
    // with a number.
    std::int32_t getAffectedAssetId() const;
    fw::Vec2 getLinearVelocity() const;
    float getAngularVelocity() const;
    // False when the velocity (or that axis of it) may be empty and is.
    bool hasAngularVelocity() const;
    bool hasLinearVelocityX() const;
    bool hasLinearVelocityY() const;

    // Null in a copy whose source lost the attribute.
    JXAttributeShape* getCollisionShapeAttribute() const { return m_collisionShape; }

protected:
    explicit JXBaseModelComponentMove(const std::string& name);
    // The copy's "Collision Shape" refers to a clone of the source's polygon.
    JXBaseModelComponentMove(const JXBaseModelComponentMove& source);

private:
    static const JXAttributeRow<JXBaseModelComponentMove> kAttributes[];

    JXAttributeShape* m_collisionShape = nullptr;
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
