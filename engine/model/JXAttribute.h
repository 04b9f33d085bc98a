#pragma once
// The plain attribute without a value: an input or output port of links.
#include "JXBaseAttribute.h"

class JXAttribute : public JXBaseAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttribute)

public:
    JXAttribute(std::string_view name, JXModel* owner, int kind = 0);
    JXAttribute(std::string_view name, JXModel* owner, const JXAttribute& source);
};
