#pragma once
// 2D point attribute; (0, 0) with the full float range per axis by default.
#include "JXBaseAttributePoint.h"

class JXAttributePoint : public JXBaseAttributePoint {
    JX_ATTRIBUTE_IDENTITY(JXAttributePoint)

public:
    JXAttributePoint(const std::string& name, JXModel* owner, int kind = 0) : JXBaseAttributePoint(name, owner, kind) {}
    JXAttributePoint(const std::string& name, JXModel* owner, const JXAttributePoint& source) : JXBaseAttributePoint(name, owner, source) {}
};
