#pragma once
// The screen-flow side of the UI screen stack, as the models see it. Following a link from a port
// (followFirstLink, JXScreenFlowLink.h) leads to a model; the opener opens it (a 3D scene, a UI
// screen) or, for a screen-flow node, resolves it to the node's next model, and returns the model
// it opened or resolved to (empty when nothing opens). Main thread only.
//
// Implemented by the UI screen stack (JXPUiScreenStack, ui), which installs itself while it lives.
#include <memory>

class JXModel;

class JXScreenOpener {
public:
    virtual ~JXScreenOpener() = default;
    virtual std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenOpener* opener);
    static JXScreenOpener* getInstalled();
};
