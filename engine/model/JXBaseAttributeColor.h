#pragma once
// Colour as red, green, blue and alpha on a 0..255 scale; opaque black (0, 0, 0, 255) by default.
#include "JXAttributeValue.h"

class JXBaseAttributeColor : public JXAttributeValue<fw::Color4F> {
public:
    static constexpr fw::Color4F kDefaultColor{0.0f, 0.0f, 0.0f, 255.0f};

    JXBaseAttributeColor(std::string_view name, JXModel* owner, int kind = 0)
        : JXAttributeValue<fw::Color4F>(name, owner, kind, kDefaultColor)
    {
    }
    JXBaseAttributeColor(std::string_view name, JXModel* owner, const JXBaseAttributeColor& source)
        : JXAttributeValue<fw::Color4F>(name, owner, source)
    {
    }
};
