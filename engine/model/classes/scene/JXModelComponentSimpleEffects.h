#pragma once
// One effect of a post-effects model: a kernel effect, grayscale and pixelation in one full-screen
// draw. "Kernel Effect" is the name the editor chose; the runtime reads it but always draws
// kernel type 0.
#include "JXModelComponent.h"

#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentSimpleEffects : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentSimpleEffects, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentSimpleEffects)

public:
    static std::shared_ptr<JXModelComponentSimpleEffects> create()
    {
        return makeModel<JXModelComponentSimpleEffects>("Simple Effects");
    }

    std::string getKernelEffect() const;
    float getKernelOffset() const;
    bool isGrayscale() const;
    fw::Vec2 getPixelateAmount() const;

protected:
    explicit JXModelComponentSimpleEffects(const std::string& name);
    JXModelComponentSimpleEffects(const JXModelComponentSimpleEffects& source);

private:
    static const JXAttributeRow<JXModelComponentSimpleEffects> kAttributes[];

    JXAttributeStringList* m_kernelEffect = nullptr;
    JXAttributeFloat* m_kernelOffset = nullptr;
    JXAttributeBool* m_grayscale = nullptr;
    JXAttributePoint* m_pixelateAmount = nullptr;
};
