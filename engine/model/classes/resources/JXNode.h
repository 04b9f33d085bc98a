#pragma once
// Shared base of the world and UI nodes of the screen-flow graph; never registered.
#include "JXBaseNode.h"

#include <cstdint>
#include <memory>
#include <string>

class JXNode : public JXBaseNode {
    JX_MODEL_IDENTITY(JXNode, JXBaseNode)
    JX_MODEL_CLONE(JXNode)

protected:
    explicit JXNode(const std::string& name) : JXBaseNode(name) {}
    JXNode(const JXNode& source) : JXBaseNode(source) {}

    // prefix + n for the smallest n from 1 up that no model of exactly the class typeId in the
    // store bears as its name.
    static std::string makeNumberedName(std::uint32_t typeId, const std::string& prefix);
};
