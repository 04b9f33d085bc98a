#pragma once
// Map of text keys to text values, packed under "value" as a MessagePack map of texts. Unpacking
// replaces the whole map when "value" is present.
#include "JXAttributeValue.h"

class JXAttributeStringMap : public JXAttributeValue<JXStringMap> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeStringMap)

public:
    JXAttributeStringMap(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeValue<JXStringMap>(name, owner, kind) {}
    JXAttributeStringMap(std::string_view name, JXModel* owner, const JXAttributeStringMap& source)
        : JXAttributeValue<JXStringMap>(name, owner, source)
    {
    }
};
