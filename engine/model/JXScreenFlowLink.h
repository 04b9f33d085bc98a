#pragma once
// Following a screen-flow link: from a port (a button's link port, a node's output, a scene's
// "UI") to the model that the link leads to, which the screen opener then opens.
#include <memory>

class JXBaseAttribute;
class JXModel;

// The model owning the attribute at the port's first link: the target of a screen-flow link.
// Empty for a null port, a port without links, or a linked attribute whose owner is gone.
std::shared_ptr<JXModel> followFirstLink(const JXBaseAttribute* port);
