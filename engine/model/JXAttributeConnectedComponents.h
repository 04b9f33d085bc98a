#pragma once
// A flag whose links name the connected components.
#include "JXAttributeBool.h"

class JXAttributeConnectedComponents : public JXAttributeBool {
    JX_ATTRIBUTE_IDENTITY(JXAttributeConnectedComponents)

public:
    JXAttributeConnectedComponents(const std::string& name, JXModel* owner) : JXAttributeBool(name, owner) {}
    JXAttributeConnectedComponents(const std::string& name, JXModel* owner, const JXAttributeConnectedComponents& source) : JXAttributeBool(name, owner, source) {}
};
