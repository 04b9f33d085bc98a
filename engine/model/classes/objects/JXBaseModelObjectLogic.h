#pragma once
// Generated half of the logic object: an invisible zone of a 2D game field that changes the
// transform or velocity of the objects of one asset ("Affected asset", the asset model's id as
// decimal text) by "Affect operation" ("kAdd", "kMultiply" or "kReplace"). Each modifier may be
// left empty, per axis for points; an empty modifier changes nothing.
#include "JXModelObjectAsset.h"
#include "base/Vec2.h"

#include <string>

class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectLogic : public JXModelObjectAsset {
public:
    fw::Vec2 getPositionModifier() const;
    float getRotationModifier() const;
    fw::Vec2 getScaleModifier() const;
    fw::Vec2 getLinearVelocityModifier() const;
    float getAngularVelocityModifier() const;
    const std::string& getAffectOperation() const;
    // "Affected asset" read as a decimal integer; 0 when the text does not begin with a number.
    int getAffectedAssetId() const;

    // Whether the modifier (or one axis of it) holds a value.
    bool hasPositionModifierX() const;
    bool hasPositionModifierY() const;
    bool hasRotationModifier() const;
    bool hasScaleModifierX() const;
    bool hasScaleModifierY() const;
    // Either axis holds a value.
    bool hasLinearVelocityModifier() const;
    bool hasLinearVelocityModifierX() const;
    bool hasLinearVelocityModifierY() const;
    bool hasAngularVelocityModifier() const;

protected:
    explicit JXBaseModelObjectLogic(const std::string& name);
    JXBaseModelObjectLogic(const JXBaseModelObjectLogic& source);

private:
    static const JXAttributeRow<JXBaseModelObjectLogic> kAttributes[];

    JXAttributePoint* m_positionModifier = nullptr;
    JXAttributeFloat* m_rotationModifier = nullptr;
    JXAttributePoint* m_scaleModifier = nullptr;
    JXAttributePoint* m_linearVelocityModifier = nullptr;
    JXAttributeFloat* m_angularVelocityModifier = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
    JXAttributeStringList* m_affectOperation = nullptr;
};
