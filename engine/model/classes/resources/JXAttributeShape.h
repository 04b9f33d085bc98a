/*
 * Adds an attribute identity and forwarding constructors to the base; the copying one relies on
 * the base's constructor body to clone the polygon.
 */
#pragma once
// The collision-outline attribute of assets (see JXBaseAttributeShape).
#include "JXBaseAttributeShape.h"

class JXAttributeShape : public JXBaseAttributeShape {
    JX_ATTRIBUTE_IDENTITY(JXAttributeShape)

public:
    JXAttributeShape(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeShape(name, owner, kind) {}
    JXAttributeShape(std::string_view name, JXModel* owner, const JXAttributeShape& source) : JXBaseAttributeShape(name, owner, source) {}
};
