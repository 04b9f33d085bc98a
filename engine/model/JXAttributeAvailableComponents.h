#pragma once
// Component choice declared by a script; behaves as a plain text.
#include "JXAttributeStringList.h"

class JXAttributeAvailableComponents : public JXAttributeStringList {
    JX_ATTRIBUTE_IDENTITY(JXAttributeAvailableComponents)

public:
    JXAttributeAvailableComponents(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeStringList(name, owner, kind) {}
    JXAttributeAvailableComponents(std::string_view name, JXModel* owner, const JXAttributeAvailableComponents& source) : JXAttributeStringList(name, owner, source) {}
};
