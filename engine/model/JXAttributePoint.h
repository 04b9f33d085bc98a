#pragma once
// 2D point attribute; (0, 0) with the full float range per axis by default.
#include "JXBaseAttributePoint.h"

class JXAttributePoint : public JXBaseAttributePoint {
    JX_ATTRIBUTE_IDENTITY(JXAttributePoint)

public:
    JXAttributePoint(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributePoint(name, owner, kind) {}
    JXAttributePoint(std::string_view name, JXModel* owner, const JXAttributePoint& source) : JXBaseAttributePoint(name, owner, source) {}
};
