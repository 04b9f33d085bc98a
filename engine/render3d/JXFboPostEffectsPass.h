#pragma once
// The render pass that holds the chain of full-screen effects of a 3D screen, configured from a
// post-effects component model and switched off as a whole. It draws nothing of its own: no 3D
// screen creates one, so the chain is configured but never applied to a frame.
#include "JXBaseFboEffect.h"
#include "JXBaseRenderPass.h"

#include <memory>
#include <vector>

class JXModelComponentPostEffects;

class JXFboPostEffectsPass : public JXBaseRenderPass {
public:
    // Screen: the 3D screen the pass would belong to (a framework node), or null.
    template <class Screen>
    explicit JXFboPostEffectsPass(Screen* screen) : JXBaseRenderPass(screen, screen)
    {
    }

    static int staticTypeId() { return typeIdOf<JXFboPostEffectsPass>(); }
    int typeId() const override { return staticTypeId(); }

    // The first call makes the simple effect and the blur (a GL context must be current). Then the
    // effects are ordered and configured after the model's simple-effects and Gaussian-blur
    // children (exact classes, child order), each effect taken once; effects no child asked for
    // follow, switched off.
    void setupEffects(const std::shared_ptr<JXModelComponentPostEffects>& model);
    // Switches every effect of the chain off.
    void disableEffects();

    const std::vector<std::unique_ptr<JXBaseFboEffect>>& getEffects() const { return m_effects; }

private:
    using EffectList = std::vector<std::unique_ptr<JXBaseFboEffect>>;
    // The first pool effect of that type id, moved out of the pool; null when there is none.
    static std::unique_ptr<JXBaseFboEffect> takeFromPool(EffectList& pool, int typeId);

    EffectList m_effects;
};
