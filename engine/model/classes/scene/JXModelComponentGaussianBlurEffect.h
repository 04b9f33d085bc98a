#pragma once
// One effect of a post-effects model: a separable Gaussian blur repeated "Passets Count" times
// (the key spelled so), each time a horizontal and a vertical draw over "Blur Size" weights.
#include "JXModelComponent.h"

#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributePoint;
class JXAttributeUInt;
template <class Model> class JXAttributeRow;

class JXModelComponentGaussianBlurEffect : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentGaussianBlurEffect, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentGaussianBlurEffect)

public:
    static std::shared_ptr<JXModelComponentGaussianBlurEffect> create()
    {
        return makeModel<JXModelComponentGaussianBlurEffect>("Gaussian Blur");
    }

    // "Passets Count": blur repetitions; 0 switches the blur off.
    unsigned getPassesCount() const;
    unsigned getBlurSize() const;
    fw::Vec2 getHorizontalOffset() const;
    fw::Vec2 getVerticalOffset() const;

protected:
    explicit JXModelComponentGaussianBlurEffect(const std::string& name);
    JXModelComponentGaussianBlurEffect(const JXModelComponentGaussianBlurEffect& source);

private:
    static const JXAttributeRow<JXModelComponentGaussianBlurEffect> kAttributes[];

    JXAttributeUInt* m_passesCount = nullptr;
    JXAttributeUInt* m_blurSize = nullptr;
    JXAttributePoint* m_horizontalOffset = nullptr;
    JXAttributePoint* m_verticalOffset = nullptr;
};
