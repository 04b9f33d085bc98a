#pragma once
// Plays a keyframe animation on the sub-scene components its "Self" port is linked to: "Play"
// starts it, "Stop" stops it, "End" reports its end. "Transition Time" (seconds, never negative)
// is the cross-fade into it and the margin before the end at which "End" is sent.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeKeyframeAnimation;
class JXModelKeyframeAnimation;
template <class Model> class JXAttributeRow;

class JXModelComponentKeyframeAnimation : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentKeyframeAnimation, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentKeyframeAnimation)

public:
    static std::shared_ptr<JXModelComponentKeyframeAnimation> create()
    {
        return makeModel<JXModelComponentKeyframeAnimation>("Keyframe Animation");
    }

    // "Play" has no links and is true.
    bool isPlayingAtStart() const;
    std::shared_ptr<JXModelKeyframeAnimation> getAnimation() const;
    bool isLooped() const;
    float getSpeed() const;
    float getTransitionTime() const;

protected:
    explicit JXModelComponentKeyframeAnimation(const std::string& name);
    JXModelComponentKeyframeAnimation(const JXModelComponentKeyframeAnimation& source);

private:
    static const JXAttributeRow<JXModelComponentKeyframeAnimation> kAttributes[];

    JXAttributeKeyframeAnimation* m_animation = nullptr;
    JXAttributeBool* m_looped = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_transitionTime = nullptr;
    JXAttributeBool* m_play = nullptr;
    JXAttribute* m_stop = nullptr;
    JXAttribute* m_end = nullptr;
};
