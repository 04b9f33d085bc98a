#include "JXModelComponentKeyframeAnimation.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeKeyframeAnimation.h"
#include "JXAttributeTable.h"
#include "JXModelKeyframeAnimation.h"

#include <limits>

using Row = JXAttributeRow<JXModelComponentKeyframeAnimation>;
using Self = JXModelComponentKeyframeAnimation;

constinit const Row JXModelComponentKeyframeAnimation::kAttributes[] = {
    Row::of<&Self::m_animation>("Animation"),
    Row::of<&Self::m_looped>("Looped"),
    Row::of<&Self::m_speed>("Speed", 1.0f),
    Row::of<&Self::m_transitionTime>("Transition Time", 0.5f, 0.0f, std::numeric_limits<float>::max()),
    Row::of<&Self::m_play>("Play").input(),
    Row::of<&Self::m_stop>("Stop").input(),
    Row::of<&Self::m_end>("End").output(),
};

JXModelComponentKeyframeAnimation::JXModelComponentKeyframeAnimation(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentKeyframeAnimation::JXModelComponentKeyframeAnimation(const JXModelComponentKeyframeAnimation& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentKeyframeAnimation::isPlayingAtStart() const
{
    return m_play && m_play->getLinks().empty() && m_play->getValue();
}

std::shared_ptr<JXModelKeyframeAnimation> JXModelComponentKeyframeAnimation::getAnimation() const
{
    return m_animation ? m_animation->getValue() : nullptr;
}

bool JXModelComponentKeyframeAnimation::isLooped() const { return attributeValue(m_looped); }
float JXModelComponentKeyframeAnimation::getSpeed() const { return attributeValue(m_speed); }
float JXModelComponentKeyframeAnimation::getTransitionTime() const { return attributeValue(m_transitionTime); }
