#pragma once
// A source / destination blend-factor pair (GL enums). (ONE, ZERO) means no blending.

namespace fw {

struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    bool operator==(const BlendFunc& b) const { return src == b.src && dst == b.dst; }
    bool operator!=(const BlendFunc& b) const { return !(*this == b); }

    static const BlendFunc DISABLE;                  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

}  // namespace fw
