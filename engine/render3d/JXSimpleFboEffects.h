#pragma once
// The simple full-screen effect: kernel effect, grayscale and pixelation in one draw of the
// "SimplePostEffect" program from the ring's current target into its next.
#include "JXBaseFboEffect.h"

#include "base/Size.h"

#include <memory>

class JXModelComponentSimpleEffects;

namespace fw {
class GLProgramState;
}

class JXSimpleFboEffects : public JXBaseFboEffect {
public:
    // Builds its own state on the simple-effect program (needs a current GL context) and binds the
    // program's "texture" sampler to unit 0.
    JXSimpleFboEffects();
    ~JXSimpleFboEffects() override;
    JXSimpleFboEffects(const JXSimpleFboEffects&) = delete;
    JXSimpleFboEffects& operator=(const JXSimpleFboEffects&) = delete;

    static int staticTypeId() { return typeIdOf<JXSimpleFboEffects>(); }
    int typeId() const override { return staticTypeId(); }
    void apply(JXFboRenderTargets& targets) override;

    // Takes the model's values and switches the effect on. The kernel type stays 0 whatever
    // "Kernel Effect" holds: the data names no mapping from its texts to the shader's types.
    void configure(const std::shared_ptr<JXModelComponentSimpleEffects>& model);

    // Retained; null only when no state could be made.
    fw::GLProgramState* getProgramState() const { return m_programState; }
    int getKernelEffectType() const { return m_kernelEffectType; }
    bool getGrayscaleState() const { return m_grayscaleState; }
    float getKernelOffset() const { return m_kernelOffset; }
    const fw::Size& getPixelateAmount() const { return m_pixelateAmount; }

private:
    fw::GLProgramState* m_programState = nullptr;
    int m_kernelEffectType = 0;
    bool m_grayscaleState = false;
    float m_kernelOffset = 300.0f;
    fw::Size m_pixelateAmount{150.0f, 125.0f};
};
