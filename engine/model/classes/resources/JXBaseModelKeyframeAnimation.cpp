/*
 * Ties the "Hash" and "Duration" attributes to member pointers through one table, which a new
 * model uses to create them and a copy to bind them. The getters read through those pointers and
 * give an empty text or 0 when one is null.
 */
#include "JXBaseModelKeyframeAnimation.h"

#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"

using JXBaseModelKeyframeAnimationRow = JXAttributeRow<JXBaseModelKeyframeAnimation>;

// Built at compile time, so the rows are ready even for a model constructed during static
// initialization.
constinit const JXBaseModelKeyframeAnimationRow JXBaseModelKeyframeAnimation::kAttributes[] = {
    JXBaseModelKeyframeAnimationRow::of<&JXBaseModelKeyframeAnimation::m_hash>("Hash"),
    JXBaseModelKeyframeAnimationRow::of<&JXBaseModelKeyframeAnimation::m_duration>("Duration"),
};

JXBaseModelKeyframeAnimation::JXBaseModelKeyframeAnimation(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelKeyframeAnimation::JXBaseModelKeyframeAnimation(const JXBaseModelKeyframeAnimation& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXBaseModelKeyframeAnimation::getPath() const
{
    return "data/animations/JXModelKeyframeAnimation_ID" + std::to_string(getId()) + ".pack_animation";
}

std::string JXBaseModelKeyframeAnimation::getHash() const { return m_hash ? m_hash->getValue() : std::string(); }
float JXBaseModelKeyframeAnimation::getDuration() const { return m_duration ? m_duration->getValue() : 0.0f; }
