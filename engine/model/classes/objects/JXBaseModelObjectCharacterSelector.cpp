/*
 * Declares the settings of the character strip in one table and serves them as typed values. The
 * constructors fill the attribute fields from that table, and the getters then read through those
 * fields, so a changed attribute shows in the next call. The font is kept as text and turned into
 * a number on each request.
 */
#include "JXBaseModelObjectCharacterSelector.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kCharacterSelectorEmpty;
}  // namespace

using JXBaseModelObjectCharacterSelectorRow = JXAttributeRow<JXBaseModelObjectCharacterSelector>;

// Each row ties a field to an attribute name, some with a starting value. The name is what a copy
// uses to find its attribute again, so a name changed here must also change wherever the attribute
// is looked up by text.
constinit const JXBaseModelObjectCharacterSelectorRow JXBaseModelObjectCharacterSelector::kAttributes[] = {
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_labelVisibility>("Label Visibility", true),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_labelVerticalSpacing>("Label Vertical Spacing", 100.0f),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_labelName>("Label Name"),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_unlockButton>("Unlock Button"),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_unlockYes>("Unlock Yes"),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_unlockNo>("Unlock No"),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_unlockSuggestion>("Unlock Suggestion"),
    JXBaseModelObjectCharacterSelectorRow::of<&JXBaseModelObjectCharacterSelector::m_spread>("Spread", 100.0f),
};

JXBaseModelObjectCharacterSelector::JXBaseModelObjectCharacterSelector(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

// The attribute pointers are deliberately not taken from the source: they start as null and are
// then bound to the copy's own attributes. Copied pointers would make the new selector read the
// source's values.
JXBaseModelObjectCharacterSelector::JXBaseModelObjectCharacterSelector(const JXBaseModelObjectCharacterSelector& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXBaseModelObjectCharacterSelector::isLabelVisible() const { return attributeValue(m_labelVisibility); }
float JXBaseModelObjectCharacterSelector::getLabelVerticalSpacing() const { return attributeValue(m_labelVerticalSpacing); }
const std::string& JXBaseModelObjectCharacterSelector::getLabelName() const
{
    return m_labelName ? m_labelName->getValue() : kCharacterSelectorEmpty;
}
// A "Label Name" of "12" gives font id 12. An unbound field yields the empty text and therefore 0,
// the same result as a text without a leading number.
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
