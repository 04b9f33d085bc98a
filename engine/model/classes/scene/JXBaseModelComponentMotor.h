#pragma once
// Generated half of the motor: on an event (a button or a collision) it sets, or multiplies, the
// linear and angular velocity of the owner or of the asset named by "Affected asset".
#include "JXModelComponent.h"

#include <cstdint>
#include <string>

class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentMotor : public JXModelComponent {
public:
    // The asset id written as decimal text in "Affected asset"; 0 when the text does not begin
    // with a number.
    std::int32_t getAffectedAssetId() const;

protected:
    explicit JXBaseModelComponentMotor(const std::string& name);
    JXBaseModelComponentMotor(const JXBaseModelComponentMotor& source);

private:
    static const JXAttributeRow<JXBaseModelComponentMotor> kAttributes[];

    JXAttributePoint* m_linearVelocity = nullptr;
    JXAttributeFloat* m_angularVelocity = nullptr;
    JXAttributeStringList* m_event = nullptr;
    JXAttributePoint* m_linearMultiplier = nullptr;
    JXAttributeFloat* m_angularMultiplier = nullptr;
    JXAttributeStringList* m_affectedAsset = nullptr;
};
