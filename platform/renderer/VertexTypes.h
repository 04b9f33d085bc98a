#pragma once
// Interleaved vertex layouts of the built-in 2D drawing: position (attribute 0), colour as four
// normalised bytes (attribute 1), texture coordinates (attribute 2).
#include "base/Color.h"
#include "base/Vec3.h"

namespace fw {

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners in the order top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

}  // namespace fw
