/*
 * Describes how a 2D frame animation is shown in the 3D scene, with all settings kept in one
 * attribute table. A new model creates the attributes from it and a copy binds to its own copied
 * ones. The getters then read through those pointers, turning the billboard text into a number on
 * each call.
 */
#include "JXModelComponentAnimation.h"

#include "JXAttribute.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXModelAnimation.h"

using JXModelComponentAnimationRow = JXAttributeRow<JXModelComponentAnimation>;

// Each row names its member through a template argument, so the order of the fields in the class
// does not matter, but the member's type decides which kind of attribute the row describes. The
// scale starts at (1, 1), which shows the picture at its own size.
constinit const JXModelComponentAnimationRow JXModelComponentAnimation::kAttributes[] = {
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_enabled>("Enabled").input(),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_animation>("Animation"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_end>("End").output(),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_additiveBlending>("Additive Blending"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_3dMode>("3D Mode"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_depthOrder>("Depth Order"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_billboardMode>("Billboard Mode"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_twoSided>("2 Sided"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_position3d>("Position 3D"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_rotation3d>("Rotation 3D"),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_scale3d>("Scale 3D", fw::Vec2(1.0f, 1.0f)),
    JXModelComponentAnimationRow::of<&JXModelComponentAnimation::m_looped>("Looped"),
};

JXModelComponentAnimation::JXModelComponentAnimation(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentAnimation::JXModelComponentAnimation(const JXModelComponentAnimation& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelAnimation> JXModelComponentAnimation::getAnimation() const
{
    // A null result can mean an unbound attribute as well as one that refers to no animation, so
    // callers have to test it.
    return m_animation ? m_animation->getValue() : nullptr;
}

int JXModelComponentAnimation::getDepthOrder() const { return attributeValue(m_depthOrder); }

int JXModelComponentAnimation::getBillboardMode() const
{
    // The comparison is exact: "kPlane" gives 2, while "kplane" or an empty text gives 0. The text
    // need only live until fromText returns, as the result is a plain int.
    return JXBillboardMode::fromText(attributeValue(m_billboardMode));
}
