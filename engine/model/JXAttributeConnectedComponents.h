/*
 * Holds a bool exactly as JXAttributeBool does; the separate identity sets it apart, and its type
 * name is one that createAttributeByType can build.
 */
#pragma once
// A flag whose links name the connected components.
#include "JXAttributeBool.h"

class JXAttributeConnectedComponents : public JXAttributeBool {
    JX_ATTRIBUTE_IDENTITY(JXAttributeConnectedComponents)

public:
    JXAttributeConnectedComponents(std::string_view name, JXModel* owner) : JXAttributeBool(name, owner) {}
    JXAttributeConnectedComponents(std::string_view name, JXModel* owner, const JXAttributeConnectedComponents& source) : JXAttributeBool(name, owner, source) {}
};
