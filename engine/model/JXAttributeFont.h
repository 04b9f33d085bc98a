#pragma once
// Font choice declared by a script; behaves as a plain text.
#include "JXAttributeStringList.h"

class JXAttributeFont : public JXAttributeStringList {
    JX_ATTRIBUTE_IDENTITY(JXAttributeFont)

public:
    JXAttributeFont(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeStringList(name, owner, kind) {}
    JXAttributeFont(std::string_view name, JXModel* owner, const JXAttributeFont& source) : JXAttributeStringList(name, owner, source) {}
};
