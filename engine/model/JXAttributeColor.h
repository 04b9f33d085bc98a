/*
 * Gives the base colour attribute a concrete identity; value and behaviour come from
 * JXBaseAttributeColor, and the kind is 0 when left out.
 */
#pragma once
// Colour attribute (0..255 per component).
#include "JXBaseAttributeColor.h"

class JXAttributeColor : public JXBaseAttributeColor {
    JX_ATTRIBUTE_IDENTITY(JXAttributeColor)

public:
    JXAttributeColor(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeColor(name, owner, kind) {}
    JXAttributeColor(std::string_view name, JXModel* owner, const JXAttributeColor& source) : JXBaseAttributeColor(name, owner, source) {}
};
