/*
 * Turns bool signals and the start of the component into calls on the post-effects pass of the
 * current 3D screen. Both ways of switching on go through setupPass, which hands the pass this
 * component's model. The pass is searched for at each use and not stored, so a change of screen
 * leaves no stale pointer here.
 */
#include "JXComponentPostEffects.h"

#include "JXFboPostEffectsPass.h"
#include "JXModelComponentPostEffects.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"

JXFboPostEffectsPass* JXComponentPostEffects::findPostEffectsPass(const std::deque<JXBaseRenderPass*>& passes)
{
    for (JXBaseRenderPass* pass : passes) {
        // The type id is compared before the cast, since static_cast itself checks nothing.
        if (pass && pass->typeId() == JXFboPostEffectsPass::staticTypeId()) {
            return static_cast<JXFboPostEffectsPass*>(pass);
        }
    }
    return nullptr;
}

JXFboPostEffectsPass* JXComponentPostEffects::findRunningPass()
{
    JXScreenScene3D* screen = JXScreenStackAccess::currentGameScreen3D();
    return screen ? findPostEffectsPass(screen->getRenderPasses()) : nullptr;
}

void JXComponentPostEffects::setupPass()
{
    if (JXFboPostEffectsPass* pass = findRunningPass()) {
        pass->setupEffects(modelCastExact<JXModelComponentPostEffects>(getModel()));
    }
}

void JXComponentPostEffects::start()
{
    const auto model = modelCastExact<JXModelComponentPostEffects>(getModel());
    if (model && model->isEnabledAtStart()) {
        setupPass();
    }
}

void JXComponentPostEffects::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (!port || port->getName() != "Enabled") {
        return;
    }
    if (value) {
        setupPass();
    } else if (JXFboPostEffectsPass* pass = findRunningPass()) {
        pass->disableEffects();
    }
}
