/*
 * Describes a run of quads and derives the id by which the renderer batches it, with vertices
 * either borrowed or owned.
 */
#include "renderer/QuadCommand.h"

#include <functional>

namespace fw {

void QuadCommand::init(float globalZOrder, unsigned int textureId, GLProgramState* programState,
                       const BlendFunc& blendFunc, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                       const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalZOrder, transform, flags);
    _textureId = textureId;
    _programState = programState;
    _blendFunc = blendFunc;
    _quads = quads;
    _quadCount = quadCount;
    // Each step multiplies before the XOR, so a value's position counts: from id 2, texture 5
    // gives 2000006 ^ 5 = 2000003. Overflow wraps, being unsigned.
    uint64_t id = std::hash<const void*>{}(programState);
    id = id * 1000003u ^ textureId;
    id = id * 1000003u ^ blendFunc.src;
    id = id * 1000003u ^ blendFunc.dst;
    _materialID = id;
}

std::unique_ptr<QuadCommand> QuadCommand::createWithCopy(float globalZOrder, unsigned int textureId,
                                                         GLProgramState* programState, const BlendFunc& blendFunc,
                                                         const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                                                         const Mat4& transform, uint32_t flags) {
    auto command = std::make_unique<QuadCommand>();
    // The copy comes first because init stores its address; the vector must not be resized
    // afterwards, or _quads would dangle.
    command->_ownQuads.assign(quads, quads + quadCount);
    command->init(globalZOrder, textureId, programState, blendFunc, command->_ownQuads.data(), quadCount, transform,
                  flags);
    return command;
}

}  // namespace fw
