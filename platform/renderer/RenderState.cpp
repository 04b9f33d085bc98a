/*
 * Applies render state by comparing a block with one shared record of GL's state, so that
 * unchanged depth and culling settings cost no GL calls. Each change goes to GL and the record
 * together, and the record can be refreshed from GL.
 */
#include "renderer/RenderState.h"

#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"

namespace fw {

namespace {

RenderState::StateBlock g_defaultState;

GLenum glCullFaceSide(RenderState::CullFaceSide side) {
    switch (side) {
        case RenderState::CullFaceSide::FRONT: return GL_FRONT;
        case RenderState::CullFaceSide::FRONT_AND_BACK: return GL_FRONT_AND_BACK;
        case RenderState::CullFaceSide::BACK: break;
    }
    return GL_BACK;
}

void setEnabled(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

RenderState::StateBlock* RenderState::StateBlock::_defaultState = &g_defaultState;

// Const for the block itself, yet it updates the shared record.
void RenderState::StateBlock::bind() const {
    StateBlock& current = *_defaultState;
    if (_depthTest != current._depthTest) {
        setEnabled(GL_DEPTH_TEST, _depthTest);
        current._depthTest = _depthTest;
    }
    if (_depthWrite != current._depthWrite) {
        glDepthMask(_depthWrite ? GL_TRUE : GL_FALSE);
        current._depthWrite = _depthWrite;
    }
    if (_cullFace != current._cullFace) {
        setEnabled(GL_CULL_FACE, _cullFace);
        current._cullFace = _cullFace;
    }
    // While culling is off the side is neither sent nor recorded. A block with culling off and
    // FRONT leaves a recorded BACK in place, so the next culling block still compares against what
    // GL holds.
    if (_cullFace && _cullFaceSide != current._cullFaceSide) {
        glCullFace(glCullFaceSide(_cullFaceSide));
        current._cullFaceSide = _cullFaceSide;
    }
    // Blending goes through the GL state cache, which the renderer resets around custom code.
    const BlendFunc effective = _blend ? _blendFunc : BlendFunc::DISABLE;
    GL::blendFunc(effective.src, effective.dst);
    // A block with blending enabled but the DISABLE function is recorded as not blending.
    current._blend = effective != BlendFunc::DISABLE;
    current._blendFunc = effective;
}

// Needs a current GL context. The record's blend fields are not refreshed.
void RenderState::StateBlock::readDefaultStateFromGL() {
    StateBlock& current = *_defaultState;
    current._depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    current._depthWrite = depthWrite == GL_TRUE;
    current._cullFace = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    GLint side = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &side);
    // Any value other than the two front modes is taken as BACK.
    current._cullFaceSide = side == GL_FRONT ? CullFaceSide::FRONT
                            : side == GL_FRONT_AND_BACK ? CullFaceSide::FRONT_AND_BACK
                                                        : CullFaceSide::BACK;
}

}  // namespace fw
