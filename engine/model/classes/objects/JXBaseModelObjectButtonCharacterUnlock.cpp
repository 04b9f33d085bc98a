/*
 * Adds a character choice and a visibility switch to the button, created for a new model and
 * looked up again in a copy, with getters that tolerate a null pointer.
 */
#include "JXBaseModelObjectButtonCharacterUnlock.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
// Static storage, because getCharacter returns a reference that must stay valid after the call.
const std::string kButtonCharacterUnlockEmpty;
}  // namespace

using JXBaseModelObjectButtonCharacterUnlockRow = JXAttributeRow<JXBaseModelObjectButtonCharacterUnlock>;

constinit const JXBaseModelObjectButtonCharacterUnlockRow JXBaseModelObjectButtonCharacterUnlock::kAttributes[] = {
    JXBaseModelObjectButtonCharacterUnlockRow::of<&JXBaseModelObjectButtonCharacterUnlock::m_character>("Character"),
    JXBaseModelObjectButtonCharacterUnlockRow::of<&JXBaseModelObjectButtonCharacterUnlock::m_showWhenSelected>("Show When Selected"),
};

JXBaseModelObjectButtonCharacterUnlock::JXBaseModelObjectButtonCharacterUnlock(const std::string& name)
    : JXModelObjectButton(name)
{
    createAttributes(*this, kAttributes);
}

// The base copy brings the attributes along; binding points the members at this button's own ones,
// so they must not be created again here.
JXBaseModelObjectButtonCharacterUnlock::JXBaseModelObjectButtonCharacterUnlock(
    const JXBaseModelObjectButtonCharacterUnlock& source)
    : JXModelObjectButton(source)
{
    bindAttributes(*this, kAttributes);
}

const std::string& JXBaseModelObjectButtonCharacterUnlock::getCharacter() const
{
    return m_character ? m_character->getValue() : kButtonCharacterUnlockEmpty;
}

bool JXBaseModelObjectButtonCharacterUnlock::isShowWhenSelected() const
{
    return m_showWhenSelected && m_showWhenSelected->getValue();
}
