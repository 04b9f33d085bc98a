/*
 * Stores damage and its delay as float attributes, while callers read and set the damage as a
 * whole number.
 */
#include "JXModelComponentDamage.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentDamageRow = JXAttributeRow<JXModelComponentDamage>;

constinit const JXModelComponentDamageRow JXModelComponentDamage::kAttributes[] = {
    JXModelComponentDamageRow::of<&JXModelComponentDamage::m_damage>("Damage", 1.0f),
    JXModelComponentDamageRow::of<&JXModelComponentDamage::m_damageDelay>("Damage delay"),
};

JXModelComponentDamage::JXModelComponentDamage(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentDamage::JXModelComponentDamage(const JXModelComponentDamage& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// A stored 2.9 reads as 2, and -0.5 reads as 0.
int JXModelComponentDamage::getDamage() const { return truncateTowardZero(attributeValue(m_damage)); }

void JXModelComponentDamage::setDamage(int damage)
{
    // The field can be null in a copy whose source lost the attribute; the call then does nothing.
    if (m_damage) {
        // Float holds whole numbers exactly only up to 16777216, so 16777217 would be stored as
        // 16777216.
        m_damage->setValue(static_cast<float>(damage));
    }
}

void JXModelComponentDamage::setDamageDelay(float delay)
{
    if (m_damageDelay) {
        m_damageDelay->setValue(delay);
    }
}
