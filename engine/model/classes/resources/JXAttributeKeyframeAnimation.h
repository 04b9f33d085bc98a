#pragma once
// Reference to a keyframe-animation model (a kind of JXModelKeyframeAnimation); copies share the target.
#include "JXBaseAttributeModel.h"
#include "JXModelKeyframeAnimation.h"

class JXAttributeKeyframeAnimation : public JXBaseAttributeModel<JXModelKeyframeAnimation> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeKeyframeAnimation)

public:
    JXAttributeKeyframeAnimation(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelKeyframeAnimation>(name, owner, kind) {}
    JXAttributeKeyframeAnimation(std::string_view name, JXModel* owner, const JXAttributeKeyframeAnimation& source)
        : JXBaseAttributeModel<JXModelKeyframeAnimation>(name, owner, source)
    {
    }
};
