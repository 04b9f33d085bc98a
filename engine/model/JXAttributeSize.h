/*
 * Gives a width and height pair its own attribute class, leaving storage, change checks and
 * packing as two floats to the base template.
 */
#pragma once
// Width and height; 0 x 0 by default.
#include "JXAttributeValue.h"

class JXAttributeSize : public JXAttributeValue<fw::Size> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeSize)

public:
    JXAttributeSize(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeValue<fw::Size>(name, owner, kind) {}
    JXAttributeSize(std::string_view name, JXModel* owner, const JXAttributeSize& source) : JXAttributeValue<fw::Size>(name, owner, source) {}
};
