/*
 * Defines the attribute table of the label component and the getters that read it. The public
 * constructor path creates the attributes from the table, while the copy constructor only ties the
 * members to attributes the copy already has. Most getters hand back the stored value as it is;
 * the font and billboard getters first turn stored text into a model or a mode number.
 */
#include "JXModelComponentLabel.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeInt.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelController.h"
#include "JXModelFont.h"

using JXModelComponentLabelRow = JXAttributeRow<JXModelComponentLabel>;

// Each row ties a member to its attribute name, with a starting value where one is given: scale 1
// on each axis and white at 255 in all four channels. Only "Enabled" is marked as an input.
// constinit makes the table ready before any dynamic initialisation runs.
constinit const JXModelComponentLabelRow JXModelComponentLabel::kAttributes[] = {
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_enabled>("Enabled").input(),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_position>("Position"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_rotation>("Rotation"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_scale>("Scale", fw::Vec3(1.0f, 1.0f, 1.0f)),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_horizontalAlignment>("Horizontal Alignment"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_verticalAlignment>("Vertical Alignment"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_text>("Text"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_font>("Font"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_3DMode>("3D Mode", true),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_billboardMode>("Billboard Mode"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_2Sided>("2 Sided"),
    JXModelComponentLabelRow::of<&JXModelComponentLabel::m_depthOrder>("Depth Order"),
};

JXModelComponentLabel::JXModelComponentLabel(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentLabel::JXModelComponentLabel(const JXModelComponentLabel& source)
    : JXModelComponent(source)
{
    // The member pointers are not copied from the source: they start null and are set here, so
    // that the copy does not point at the source's attributes.
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelFont> JXModelComponentLabel::getFont() const
{
    // Only the number at the start of the text selects the font, so "12 Title" looks up id 12 and
    // the rest of the text has no effect.
    return JXModelController::getInstance()->getFont(leadingDecimal(attributeValue(m_font)));
}

int JXModelComponentLabel::getBillboardMode() const
{
    return JXBillboardMode::fromText(attributeValue(m_billboardMode));
}

fw::Color4F JXModelComponentLabel::getColor() const { return attributeValue(m_color); }
int JXModelComponentLabel::getDepthOrder() const { return attributeValue(m_depthOrder); }
std::string JXModelComponentLabel::getHorizontalAlignment() const { return attributeValue(m_horizontalAlignment); }
std::string JXModelComponentLabel::getVerticalAlignment() const { return attributeValue(m_verticalAlignment); }
fw::Vec3 JXModelComponentLabel::getPosition() const { return attributeValue(m_position); }
fw::Vec3 JXModelComponentLabel::getRotation() const { return attributeValue(m_rotation); }
fw::Vec3 JXModelComponentLabel::getScale() const { return attributeValue(m_scale); }
