#pragma once
// The plain attribute without a value: an input or output port of links.
#include "JXBaseAttribute.h"

class JXAttribute : public JXBaseAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttribute)

public:
    JXAttribute(const std::string& name, JXModel* owner, int kind = 0);
    JXAttribute(const std::string& name, JXModel* owner, const JXAttribute& source);
};
