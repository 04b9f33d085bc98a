/*
 * Keeps three animation attributes, one for each state of a character's icon, and hands out the
 * animation each refers to. The table creates them in a new component and binds them in a copy,
 * and the getters then read through the bound fields.
 */
#include "JXModelComponentCharacterIcon.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeTable.h"

using JXModelComponentCharacterIconRow = JXAttributeRow<JXModelComponentCharacterIcon>;

// No row gives a starting value, so a new component names no animation here.
constinit const JXModelComponentCharacterIconRow JXModelComponentCharacterIcon::kAttributes[] = {
    JXModelComponentCharacterIconRow::of<&JXModelComponentCharacterIcon::m_regularIcon>("Regular Icon"),
    JXModelComponentCharacterIconRow::of<&JXModelComponentCharacterIcon::m_lockedIcon>("Locked Icon"),
    JXModelComponentCharacterIconRow::of<&JXModelComponentCharacterIcon::m_selectedIcon>("Selected Icon"),
};

JXModelComponentCharacterIcon::JXModelComponentCharacterIcon(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentCharacterIcon::JXModelComponentCharacterIcon(const JXModelComponentCharacterIcon& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// The value is read on each call, and the returned shared pointer keeps the animation alive while
// the caller holds it.
std::shared_ptr<JXModelAnimation> JXModelComponentCharacterIcon::getRegularIcon() const { return attributeValue(m_regularIcon); }
std::shared_ptr<JXModelAnimation> JXModelComponentCharacterIcon::getLockedIcon() const { return attributeValue(m_lockedIcon); }
std::shared_ptr<JXModelAnimation> JXModelComponentCharacterIcon::getSelectedIcon() const { return attributeValue(m_selectedIcon); }
