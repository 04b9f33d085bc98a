#pragma once
// The screen-flow side of the UI screen stack, as the models see it. Following a link from a port
// leads to a model; the opener opens it (a 3D scene, a UI screen) or, for a screen-flow node,
// resolves it to the node's next model, and returns the model it opened or resolved to (empty when
// nothing opens). The UI screen stack implements it and installs itself while it lives.
// Main thread only.
#include <memory>

class JXBaseAttribute;
class JXModel;

class JXScreenOpener {
public:
    virtual ~JXScreenOpener() = default;
    virtual std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenOpener* opener);
    static JXScreenOpener* getInstalled();
};

// The model owning the attribute at the port's first link: the target of a screen-flow link.
// Empty for a null port, a port without links, or a linked attribute whose owner is gone.
std::shared_ptr<JXModel> followFirstLink(const JXBaseAttribute* port);
