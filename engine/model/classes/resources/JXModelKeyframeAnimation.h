/*
 * Concrete keyframe-animation model that adds no state to its base; its constructors are
 * protected, so instances come from create, with an empty name, or from cloning, where the base
 * copies whatever there is.
 */
#pragma once
// The keyframe-animation model (see JXBaseModelKeyframeAnimation).
#include "JXBaseModelKeyframeAnimation.h"

#include <memory>

class JXModelKeyframeAnimation : public JXBaseModelKeyframeAnimation {
    JX_MODEL_IDENTITY(JXModelKeyframeAnimation, JXBaseModelKeyframeAnimation)
    JX_MODEL_CLONE(JXModelKeyframeAnimation)

public:
    static std::shared_ptr<JXModelKeyframeAnimation> create()
    {
        return makeModel<JXModelKeyframeAnimation>("");
    }

protected:
    explicit JXModelKeyframeAnimation(const std::string& name) : JXBaseModelKeyframeAnimation(name) {}
    JXModelKeyframeAnimation(const JXModelKeyframeAnimation& source) : JXBaseModelKeyframeAnimation(source) {}
};
