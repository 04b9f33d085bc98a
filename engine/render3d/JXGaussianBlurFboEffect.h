#pragma once
// The separable Gaussian blur: per pass one horizontal and one vertical draw of the
// "GaussianBlurPostEffect" program, each into the ring's next target.
#include "JXBaseFboEffect.h"

#include "base/Vec2.h"

#include <memory>
#include <vector>

class JXModelComponentGaussianBlurEffect;

namespace fw {
class GLProgramState;
}

class JXGaussianBlurFboEffect : public JXBaseFboEffect {
public:
    // The shader's weight array holds this many values.
    static constexpr unsigned kMaxBlurSize = 64;

    // Builds its own state on the blur program (needs a current GL context) and binds the
    // program's "texture" sampler to unit 0.
    JXGaussianBlurFboEffect();
    ~JXGaussianBlurFboEffect() override;
    JXGaussianBlurFboEffect(const JXGaussianBlurFboEffect&) = delete;
    JXGaussianBlurFboEffect& operator=(const JXGaussianBlurFboEffect&) = delete;

    static int staticTypeId() { return typeIdOf<JXGaussianBlurFboEffect>(); }
    int typeId() const override { return staticTypeId(); }
    // Nothing with 0 passes or without a current target.
    void apply(JXFboRenderTargets& targets) override;

    // Takes the model's values and switches the effect on. The blur size is held to 1 to
    // kMaxBlurSize: more would overflow the weight array, 0 has no centre weight.
    void configure(const std::shared_ptr<JXModelComponentGaussianBlurEffect>& model);

    // The blurSize weights of the kernel, centre first, in single precision (sigma 1/3 over
    // offsets 0 to 1 in blurSize - 1 steps); the centre weight makes the whole kernel sum to 1.
    // blurSize is held to 1 to kMaxBlurSize.
    static std::vector<float> computeWeights(unsigned blurSize);

    // Retained; null only when no state could be made.
    fw::GLProgramState* getProgramState() const { return m_programState; }
    unsigned getPasses() const { return m_passes; }
    unsigned getBlurSize() const { return m_blurSize; }
    const fw::Vec2& getHorizontalOffset() const { return m_horizontalOffset; }
    const fw::Vec2& getVerticalOffset() const { return m_verticalOffset; }

private:
    void setUniforms(const class JXFboRenderTarget& source);

    fw::GLProgramState* m_programState = nullptr;
    unsigned m_passes = 5;
    unsigned m_blurSize = 5;
    fw::Vec2 m_horizontalOffset{1.0f, 1.0f};
    fw::Vec2 m_verticalOffset{1.0f, 1.0f};
};
