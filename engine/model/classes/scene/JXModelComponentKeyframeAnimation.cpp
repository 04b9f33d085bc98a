/*
 * Describes how an entity plays a keyframe animation. One table creates the attributes for a new
 * component and binds them for a copy. Methods here that dereference a pointer themselves test it
 * first, since a copy may lack that attribute.
 */
#include "JXModelComponentKeyframeAnimation.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeKeyframeAnimation.h"
#include "JXAttributeTable.h"
#include "JXModelKeyframeAnimation.h"

#include <limits>

using JXModelComponentKeyframeAnimationRow = JXAttributeRow<JXModelComponentKeyframeAnimation>;

// The last two numbers for "Transition Time" are its bounds: it starts at 0.5, may be 0, and has
// no practical upper limit.
constinit const JXModelComponentKeyframeAnimationRow JXModelComponentKeyframeAnimation::kAttributes[] = {
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_animation>("Animation"),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_looped>("Looped"),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_speed>("Speed", 1.0f),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_transitionTime>("Transition Time", 0.5f, 0.0f, std::numeric_limits<float>::max()),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_play>("Play").input(),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_stop>("Stop").input(),
    JXModelComponentKeyframeAnimationRow::of<&JXModelComponentKeyframeAnimation::m_end>("End").output(),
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

// The stored value counts only when nothing is linked to "Play": true with no links gives true,
// true with one link gives false, since a linked signal then decides. A null pointer gives false
// before getLinks is reached.
bool JXModelComponentKeyframeAnimation::isPlayingAtStart() const
{
    return m_play && m_play->getLinks().empty() && m_play->getValue();
}

std::shared_ptr<JXModelKeyframeAnimation> JXModelComponentKeyframeAnimation::getAnimation() const
{
    // The caller gets a null pointer when the attribute is absent, so the result needs a test
    // before use.
    return m_animation ? m_animation->getValue() : nullptr;
}

bool JXModelComponentKeyframeAnimation::isLooped() const { return attributeValue(m_looped); }
float JXModelComponentKeyframeAnimation::getSpeed() const { return attributeValue(m_speed); }
float JXModelComponentKeyframeAnimation::getTransitionTime() const { return attributeValue(m_transitionTime); }
