/*
 * Binds the fundamental-value template to bool under its own identity; unlike the int and float
 * attributes, its constructor takes no kind.
 */
#pragma once
// A flag.
#include "JXBaseAttributeFundamental.h"

class JXAttributeBool : public JXBaseAttributeFundamental<bool> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeBool)

public:
    JXAttributeBool(std::string_view name, JXModel* owner) : JXBaseAttributeFundamental<bool>(name, owner) {}
    JXAttributeBool(std::string_view name, JXModel* owner, const JXAttributeBool& source) : JXBaseAttributeFundamental<bool>(name, owner, source) {}
};
