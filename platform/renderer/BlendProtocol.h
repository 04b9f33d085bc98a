#pragma once
// Nodes whose blending can be chosen from outside (3D sprites, motion streaks).
#include "renderer/BlendFunc.h"

namespace fw {

class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

}  // namespace fw
