/*
 * Gives a 32-bit unsigned number its own attribute class; value and range handling come from the
 * fundamental base, and the constructor takes no kind.
 */
#pragma once
// An unsigned 32-bit number.
#include "JXBaseAttributeFundamental.h"

class JXAttributeUInt : public JXBaseAttributeFundamental<std::uint32_t> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeUInt)

public:
    JXAttributeUInt(std::string_view name, JXModel* owner) : JXBaseAttributeFundamental<std::uint32_t>(name, owner) {}
    JXAttributeUInt(std::string_view name, JXModel* owner, const JXAttributeUInt& source) : JXBaseAttributeFundamental<std::uint32_t>(name, owner, source) {}
};
