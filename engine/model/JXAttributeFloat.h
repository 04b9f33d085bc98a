/*
 * Binds the fundamental-value template to float and, unlike the double attribute, lets the creator
 * pass a kind, which is 0 when left out.
 */
#pragma once
// A 32-bit float number.
#include "JXBaseAttributeFundamental.h"

class JXAttributeFloat : public JXBaseAttributeFundamental<float> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeFloat)

public:
    JXAttributeFloat(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeFundamental<float>(name, owner, kind) {}
    JXAttributeFloat(std::string_view name, JXModel* owner, const JXAttributeFloat& source) : JXBaseAttributeFundamental<float>(name, owner, source) {}
};
