#pragma once
// Switches the full-screen post effects of the running 3D screen: at start when its model's
// "Enabled" is unlinked and true, and on every "Enabled" signal (true configures the screen's
// post-effects pass from the model, false switches the pass's effects off). A screen without such
// a pass, or no running 3D screen, makes it do nothing. Keeps the base "Component" wrapper.
#include "JXComponent.h"

#include <deque>

class JXBaseRenderPass;
class JXFboPostEffectsPass;

class JXComponentPostEffects : public JXComponent {
public:
    void start() override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // The first pass of the queue whose type id is the post-effects pass's; null when none.
    static JXFboPostEffectsPass* findPostEffectsPass(const std::deque<JXBaseRenderPass*>& passes);

private:
    // The post-effects pass of the running 3D screen; null without screen or pass.
    static JXFboPostEffectsPass* findRunningPass();
    void setupPass();
};
