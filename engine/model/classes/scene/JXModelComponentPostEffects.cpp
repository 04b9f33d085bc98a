/*
 * Keeps a single on/off attribute, on by default, and answers two questions about it: its present
 * value, and whether the effects may run before a signal has arrived.
 */
#include "JXModelComponentPostEffects.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using JXModelComponentPostEffectsRow = JXAttributeRow<JXModelComponentPostEffects>;

constinit const JXModelComponentPostEffectsRow JXModelComponentPostEffects::kAttributes[] = {
    JXModelComponentPostEffectsRow::of<&JXModelComponentPostEffects::m_enabled>("Enabled", true).input(),
};

JXModelComponentPostEffects::JXModelComponentPostEffects(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentPostEffects::JXModelComponentPostEffects(const JXModelComponentPostEffects& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentPostEffects::isEnabled() const { return attributeValue(m_enabled); }

bool JXModelComponentPostEffects::isEnabledAtStart() const
{
    // With "Enabled" true and one link attached, isEnabled() gives true but this gives false. The
    // null test comes first because a copy may lack the attribute.
    return m_enabled && m_enabled->getLinks().empty() && m_enabled->getValue();
}
