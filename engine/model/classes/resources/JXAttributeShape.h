#pragma once
// The collision-outline attribute of assets (see JXBaseAttributeShape).
#include "JXBaseAttributeShape.h"

class JXAttributeShape : public JXBaseAttributeShape {
    JX_ATTRIBUTE_IDENTITY(JXAttributeShape)

public:
    JXAttributeShape(const std::string& name, JXModel* owner, int kind = 0) : JXBaseAttributeShape(name, owner, kind) {}
    JXAttributeShape(const std::string& name, JXModel* owner, const JXAttributeShape& source) : JXBaseAttributeShape(name, owner, source) {}
};
