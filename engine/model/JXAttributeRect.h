#pragma once
// Rectangle: origin x, y, width, height; all 0 by default.
#include "JXAttributeValue.h"

class JXAttributeRect : public JXAttributeValue<fw::Rect> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeRect)

public:
    JXAttributeRect(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeValue<fw::Rect>(name, owner, kind) {}
    JXAttributeRect(std::string_view name, JXModel* owner, const JXAttributeRect& source) : JXAttributeValue<fw::Rect>(name, owner, source) {}
};
