/*
 * Stores how often and how widely a picture is blurred. The four table rows tie the member
 * pointers to named attributes, created with defaults for a new effect and bound again for a copy;
 * the getters pass the stored values to the caller.
 */
#include "JXModelComponentGaussianBlurEffect.h"

#include "JXAttributePoint.h"
#include "JXAttributeTable.h"
#include "JXAttributeUInt.h"

using JXModelComponentGaussianBlurEffectRow = JXAttributeRow<JXModelComponentGaussianBlurEffect>;

// With the defaults, 5 passes make 10 draws, one horizontal and one vertical in each pass. The
// literals match the attribute kinds: unsigned for the counts, a two-part vector for the offsets.
constinit const JXModelComponentGaussianBlurEffectRow JXModelComponentGaussianBlurEffect::kAttributes[] = {
    JXModelComponentGaussianBlurEffectRow::of<&JXModelComponentGaussianBlurEffect::m_passesCount>("Passets Count", 5u),
    JXModelComponentGaussianBlurEffectRow::of<&JXModelComponentGaussianBlurEffect::m_blurSize>("Blur Size", 5u),
    JXModelComponentGaussianBlurEffectRow::of<&JXModelComponentGaussianBlurEffect::m_horizontalOffset>("Horizontal Offset", fw::Vec2(1.0f, 1.0f)),
    JXModelComponentGaussianBlurEffectRow::of<&JXModelComponentGaussianBlurEffect::m_verticalOffset>("Vertical Offset", fw::Vec2(1.0f, 1.0f)),
};

JXModelComponentGaussianBlurEffect::JXModelComponentGaussianBlurEffect(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentGaussianBlurEffect::JXModelComponentGaussianBlurEffect(const JXModelComponentGaussianBlurEffect& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

unsigned JXModelComponentGaussianBlurEffect::getPassesCount() const { return attributeValue(m_passesCount); }
unsigned JXModelComponentGaussianBlurEffect::getBlurSize() const { return attributeValue(m_blurSize); }
fw::Vec2 JXModelComponentGaussianBlurEffect::getHorizontalOffset() const { return attributeValue(m_horizontalOffset); }
fw::Vec2 JXModelComponentGaussianBlurEffect::getVerticalOffset() const { return attributeValue(m_verticalOffset); }
