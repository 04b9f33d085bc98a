#pragma once
// The state of one edge of an object frame: an integer per edge. The 2D game field acts on 1 and
// 2; other values are kept and packed as they are.
#include "JXBaseAttributeEnum.h"

enum JXObjectFrameEdgeState : std::int32_t {};

class JXAttributeFrameEdgeState : public JXBaseAttributeEnum<JXObjectFrameEdgeState> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeFrameEdgeState)

public:
    JXAttributeFrameEdgeState(std::string_view name, JXModel* owner) : JXBaseAttributeEnum(name, owner) {}
    JXAttributeFrameEdgeState(std::string_view name, JXModel* owner, const JXAttributeFrameEdgeState& source)
        : JXBaseAttributeEnum(name, owner, source)
    {
    }
};
