/*
 * Binds the fundamental-value template to a signed 32-bit integer with an optional kind;
 * JXAttributeKey builds on it without adding any data.
 */
#pragma once
// A signed 32-bit number.
#include "JXBaseAttributeFundamental.h"

class JXAttributeInt : public JXBaseAttributeFundamental<std::int32_t> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeInt)

public:
    JXAttributeInt(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeFundamental<std::int32_t>(name, owner, kind) {}
    JXAttributeInt(std::string_view name, JXModel* owner, const JXAttributeInt& source) : JXBaseAttributeFundamental<std::int32_t>(name, owner, source) {}
};
