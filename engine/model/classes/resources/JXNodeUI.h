#pragma once
// A UI screen of the 2D navigator's screen-flow graph: holds the UI screen it stands for as a
// child; buttons of that screen leave it through the node's output ports of their link names.
#include "JXNode.h"

#include <memory>
#include <string>

class JXNodeUI : public JXNode {
    JX_MODEL_IDENTITY(JXNodeUI, JXNode)
    JX_MODEL_CLONE(JXNodeUI)

public:
    // An empty name becomes makeDefaultName().
    static std::shared_ptr<JXNodeUI> create() { return makeModel<JXNodeUI>(""); }
    // "New UI " + the smallest number from 1 up that no UI node in the store (start nodes not
    // counted) is named with.
    static std::string makeDefaultName();

protected:
    explicit JXNodeUI(const std::string& name) : JXNode(name.empty() ? makeDefaultName() : name) {}
    JXNodeUI(const JXNodeUI& source) : JXNode(source) {}
};
