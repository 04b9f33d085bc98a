#pragma once
// What an "Animation" object made by the script constructor holds in place of the node itself:
// a weak handle to the animation node it built. The node lives under a billboard of an entity
// and dies with it; the node cuts loose only its own wrapper, so the constructed object reaches
// the node through this handle and finds nothing once the node is gone. It never makes a wrapper
// of its own (no script context); the object's finalizer deletes it.
#include "JXJsObject.h"
#include "JXAnimationNode.h"

#include <memory>

class JXScriptAnimationHandle : public JXJsObject {
public:
    explicit JXScriptAnimationHandle(const JXAnimationNode& node)
        : JXJsObject(nullptr), m_node(node.getLivenessHandle())
    {
    }

    // The node while it lives, else null.
    JXAnimationNode* getNode() const { return m_node.lock().get(); }

private:
    std::weak_ptr<JXAnimationNode> m_node;
};
