#include "JXBaseModelObjectCharacterSelector.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kEmpty;
}  // namespace

using Row = JXAttributeRow<JXBaseModelObjectCharacterSelector>;
using Self = JXBaseModelObjectCharacterSelector;

constinit const Row JXBaseModelObjectCharacterSelector::kAttributes[] = {
    Row::of<&Self::m_labelVisibility>("Label Visibility", true),
    Row::of<&Self::m_labelVerticalSpacing>("Label Vertical Spacing", 100.0f),
    Row::of<&Self::m_labelName>("Label Name"),
    Row::of<&Self::m_unlockButton>("Unlock Button"),
    Row::of<&Self::m_unlockYes>("Unlock Yes"),
    Row::of<&Self::m_unlockNo>("Unlock No"),
    Row::of<&Self::m_unlockSuggestion>("Unlock Suggestion"),
    Row::of<&Self::m_spread>("Spread", 100.0f),
};

JXBaseModelObjectCharacterSelector::JXBaseModelObjectCharacterSelector(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectCharacterSelector::JXBaseModelObjectCharacterSelector(const JXBaseModelObjectCharacterSelector& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXBaseModelObjectCharacterSelector::isLabelVisible() const { return attributeValue(m_labelVisibility); }
float JXBaseModelObjectCharacterSelector::getLabelVerticalSpacing() const { return attributeValue(m_labelVerticalSpacing); }
const std::string& JXBaseModelObjectCharacterSelector::getLabelName() const
{
    return m_labelName ? m_labelName->getValue() : kEmpty;
}
int JXBaseModelObjectCharacterSelector::getLabelFontId() const { return leadingDecimal(getLabelName()); }
std::shared_ptr<JXModelAnimation> JXBaseModelObjectCharacterSelector::getUnlockButton() const
{
    return attributeValue(m_unlockButton);
}
std::shared_ptr<JXModelSound> JXBaseModelObjectCharacterSelector::getUnlockYes() const { return attributeValue(m_unlockYes); }
std::shared_ptr<JXModelSound> JXBaseModelObjectCharacterSelector::getUnlockNo() const { return attributeValue(m_unlockNo); }
std::shared_ptr<JXModelAnimation> JXBaseModelObjectCharacterSelector::getUnlockSuggestion() const
{
    return attributeValue(m_unlockSuggestion);
}
float JXBaseModelObjectCharacterSelector::getSpread() const { return attributeValue(m_spread); }
