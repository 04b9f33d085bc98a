#pragma once
// Rich text declared by a script; behaves as a plain text.
#include "JXAttributeString.h"

class JXAttributeRichText : public JXAttributeString {
    JX_ATTRIBUTE_IDENTITY(JXAttributeRichText)

public:
    JXAttributeRichText(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeString(name, owner, kind) {}
    JXAttributeRichText(std::string_view name, JXModel* owner, const JXAttributeRichText& source) : JXAttributeString(name, owner, source) {}
};
