/*
 * Reorders and configures the chain of effects after a model without making the effects anew. The
 * whole chain moves into a pool, each matching child takes its effect back out in child order, and
 * what is left over follows switched off. An effect and the GL state it holds are thus kept from
 * one set-up to the next.
 */
#include "JXFboPostEffectsPass.h"

#include "JXGaussianBlurFboEffect.h"
#include "JXModelComponentGaussianBlurEffect.h"
#include "JXModelComponentPostEffects.h"
#include "JXModelComponentSimpleEffects.h"
#include "JXSimpleFboEffects.h"

#include <algorithm>

std::unique_ptr<JXBaseFboEffect> JXFboPostEffectsPass::takeFromPool(EffectList& pool, int typeId)
{
    const auto found = std::find_if(pool.begin(), pool.end(),
                                    [typeId](const std::unique_ptr<JXBaseFboEffect>& e) { return e->typeId() == typeId; });
    if (found == pool.end()) {
        return nullptr;
    }
    std::unique_ptr<JXBaseFboEffect> effect = std::move(*found);
    // The slot is erased once emptied; a null pointer left in the pool would be dereferenced by
    // the next search.
    pool.erase(found);
    return effect;
}

void JXFboPostEffectsPass::setupEffects(const std::shared_ptr<JXModelComponentPostEffects>& model)
{
    // Without a model the chain keeps its order, its settings and its switches.
    if (!model) {
        return;
    }
    if (m_effects.empty()) {
        m_effects.push_back(std::make_unique<JXSimpleFboEffects>());
        m_effects.push_back(std::make_unique<JXGaussianBlurFboEffect>());
    }
    EffectList pool = std::move(m_effects);
    m_effects.clear();
    for (const std::shared_ptr<JXModel>& child : model->getChildren()) {
        if (auto simple = modelCastExact<JXModelComponentSimpleEffects>(child)) {
            // The first child of a class wins. Children blur, simple, blur give the chain blur,
            // simple: the third finds no blur left in the pool and is passed over.
            if (auto effect = takeFromPool(pool, JXSimpleFboEffects::staticTypeId())) {
                // The type id was matched against this exact class, which is what makes the static
                // downcast valid.
                static_cast<JXSimpleFboEffects*>(effect.get())->configure(simple);
                m_effects.push_back(std::move(effect));
            }
        } else if (auto blur = modelCastExact<JXModelComponentGaussianBlurEffect>(child)) {
            if (auto effect = takeFromPool(pool, JXGaussianBlurFboEffect::staticTypeId())) {
                static_cast<JXGaussianBlurFboEffect*>(effect.get())->configure(blur);
                m_effects.push_back(std::move(effect));
            }
        }
    }
    for (std::unique_ptr<JXBaseFboEffect>& effect : pool) {
        effect->setEnabled(false);
        m_effects.push_back(std::move(effect));
    }
}

void JXFboPostEffectsPass::disableEffects()
{
    for (const std::unique_ptr<JXBaseFboEffect>& effect : m_effects) {
        effect->setEnabled(false);
    }
}
