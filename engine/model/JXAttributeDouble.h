/*
 * Binds the fundamental-value template to double under its own identity; the constructor takes no
 * kind, so the base is built without one.
 */
#pragma once
// A 64-bit float number.
#include "JXBaseAttributeFundamental.h"

class JXAttributeDouble : public JXBaseAttributeFundamental<double> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeDouble)

public:
    JXAttributeDouble(std::string_view name, JXModel* owner) : JXBaseAttributeFundamental<double>(name, owner) {}
    JXAttributeDouble(std::string_view name, JXModel* owner, const JXAttributeDouble& source) : JXBaseAttributeFundamental<double>(name, owner, source) {}
};
