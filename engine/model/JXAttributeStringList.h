#pragma once
// Text naming one choice of a list the editor offers; the player keeps any text.
#include "JXAttributeString.h"

class JXAttributeStringList : public JXAttributeString {
    JX_ATTRIBUTE_IDENTITY(JXAttributeStringList)

public:
    JXAttributeStringList(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeString(name, owner, kind) {}
    JXAttributeStringList(std::string_view name, JXModel* owner, const JXAttributeStringList& source) : JXAttributeString(name, owner, source) {}
};
