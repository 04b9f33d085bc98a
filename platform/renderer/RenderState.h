#pragma once
// Fixed-function state of a draw: depth test, depth write, face culling and blending.
//
// StateBlock::_defaultState is the GL state the platform assumes between commands. A block's bind()
// changes only what differs from it and records the change there. The renderer keeps it true: it
// writes the state it sets at the start of each queue, and reads culling back from GL after every
// custom command, so raw GL in a custom command cannot leave it stale. Code that switches GL
// culling itself may also set the flag here, as the state it leaves behind.
#include "renderer/BlendFunc.h"

namespace fw {

class RenderState {
public:
    enum class CullFaceSide { BACK, FRONT, FRONT_AND_BACK };

    class StateBlock {
    public:
        // Defaults: depth test and depth write on, back faces culled, no blending.
        StateBlock() = default;

        void setDepthTest(bool enabled) { _depthTest = enabled; }
        bool isDepthTestEnabled() const { return _depthTest; }
        void setDepthWrite(bool enabled) { _depthWrite = enabled; }
        bool isDepthWriteEnabled() const { return _depthWrite; }
        void setCullFace(bool enabled) { _cullFace = enabled; }
        bool isCullFaceEnabled() const { return _cullFace; }
        void setCullFaceSide(CullFaceSide side) { _cullFaceSide = side; }
        CullFaceSide getCullFaceSide() const { return _cullFaceSide; }
        void setBlend(bool enabled) { _blend = enabled; }
        bool isBlendEnabled() const { return _blend; }
        void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
        const BlendFunc& getBlendFunc() const { return _blendFunc; }

        // Makes GL match this block.
        void bind() const;
        bool operator==(const StateBlock&) const = default;

        // Reads depth test, depth write and culling from GL into _defaultState.
        static void readDefaultStateFromGL();

        static StateBlock* _defaultState;

    private:
        bool _depthTest = true;
        bool _depthWrite = true;
        bool _cullFace = true;
        CullFaceSide _cullFaceSide = CullFaceSide::BACK;
        bool _blend = false;
        BlendFunc _blendFunc = BlendFunc::DISABLE;
    };
};

}  // namespace fw
