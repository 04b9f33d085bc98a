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

using Row = JXAttributeRow<JXModelComponentAnimation>;
using Self = JXModelComponentAnimation;

constinit const Row JXModelComponentAnimation::kAttributes[] = {
    Row::of<&Self::m_enabled>("Enabled").input(),
    Row::of<&Self::m_animation>("Animation"),
    Row::of<&Self::m_color>("Color", fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)),
    Row::of<&Self::m_end>("End").output(),
    Row::of<&Self::m_additiveBlending>("Additive Blending"),
    Row::of<&Self::m_3dMode>("3D Mode"),
    Row::of<&Self::m_depthOrder>("Depth Order"),
    Row::of<&Self::m_billboardMode>("Billboard Mode"),
    Row::of<&Self::m_twoSided>("2 Sided"),
    Row::of<&Self::m_position3d>("Position 3D"),
    Row::of<&Self::m_rotation3d>("Rotation 3D"),
    Row::of<&Self::m_scale3d>("Scale 3D", fw::Vec2(1.0f, 1.0f)),
    Row::of<&Self::m_looped>("Looped"),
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
    return m_animation ? m_animation->getValue() : nullptr;
}

int JXModelComponentAnimation::getDepthOrder() const { return attributeValue(m_depthOrder); }

int JXModelComponentAnimation::getBillboardMode() const
{
    return JXBillboardMode::fromText(attributeValue(m_billboardMode));
}
