#pragma once

namespace fw {

// Bit depths requested for the GL context of every view (window or offscreen).
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

}  // namespace fw
