#include "JXBaseModelObjectButtonCharacterUnlock.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"

namespace {
const std::string kButtonCharacterUnlockEmpty;
}  // namespace

JXBaseModelObjectButtonCharacterUnlock::JXBaseModelObjectButtonCharacterUnlock(const std::string& name)
    : JXModelObjectButton(name)
{
    m_character = new JXAttributeStringList("Character", this);
    m_showWhenSelected = new JXAttributeBool("Show When Selected", this);
}

JXBaseModelObjectButtonCharacterUnlock::JXBaseModelObjectButtonCharacterUnlock(
    const JXBaseModelObjectButtonCharacterUnlock& source)
    : JXModelObjectButton(source)
    , m_character(getAttribute<JXAttributeStringList>("Character"))
    , m_showWhenSelected(getAttribute<JXAttributeBool>("Show When Selected"))
{
}

const std::string& JXBaseModelObjectButtonCharacterUnlock::getCharacter() const
{
    return m_character ? m_character->getValue() : kButtonCharacterUnlockEmpty;
}

bool JXBaseModelObjectButtonCharacterUnlock::isShowWhenSelected() const
{
    return m_showWhenSelected && m_showWhenSelected->getValue();
}
