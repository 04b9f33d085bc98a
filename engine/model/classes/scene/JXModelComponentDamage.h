#pragma once
// The damage an object deals on contact and the pause before it deals it again.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
template <class Model> class JXAttributeRow;

class JXModelComponentDamage : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentDamage, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentDamage)

public:
    static std::shared_ptr<JXModelComponentDamage> create()
    {
        return makeModel<JXModelComponentDamage>("Damage");
    }

    // "Damage" truncated toward zero.
    int getDamage() const;
    // Not silent: clamped, and only a real change is stored and reported.
    void setDamage(int damage);
    // "Damage delay", seconds; as setDamage.
    void setDamageDelay(float delay);

protected:
    explicit JXModelComponentDamage(const std::string& name);
    JXModelComponentDamage(const JXModelComponentDamage& source);

private:
    static const JXAttributeRow<JXModelComponentDamage> kAttributes[];

    JXAttributeFloat* m_damage = nullptr;
    JXAttributeFloat* m_damageDelay = nullptr;
};
