#include "JXBaseModelKeyframeAnimation.h"

#include "JXAttributeFloat.h"
#include "JXAttributeString.h"

JXBaseModelKeyframeAnimation::JXBaseModelKeyframeAnimation(const std::string& name)
    : JXModel(name)
{
    m_hash = new JXAttributeString("Hash", this);
    m_duration = new JXAttributeFloat("Duration", this);
}

JXBaseModelKeyframeAnimation::JXBaseModelKeyframeAnimation(const JXBaseModelKeyframeAnimation& source)
    : JXModel(source)
    , m_hash(getAttribute<JXAttributeString>("Hash"))
    , m_duration(getAttribute<JXAttributeFloat>("Duration"))
{
}

std::string JXBaseModelKeyframeAnimation::getPath() const
{
    return "data/animations/JXModelKeyframeAnimation_ID" + std::to_string(getId()) + ".pack_animation";
}

std::string JXBaseModelKeyframeAnimation::getHash() const { return m_hash ? m_hash->getValue() : std::string(); }
float JXBaseModelKeyframeAnimation::getDuration() const { return m_duration ? m_duration->getValue() : 0.0f; }
