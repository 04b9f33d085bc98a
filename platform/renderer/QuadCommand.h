#pragma once
// Textured quads with vertices already in world space. Consecutive quad commands with the same
// texture, program state and blend function are drawn by the renderer in one draw call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "renderer/BlendFunc.h"
#include "renderer/RenderCommand.h"
#include "renderer/VertexTypes.h"

namespace fw {

class GLProgramState;

class QuadCommand : public RenderCommand {
public:
    QuadCommand() { _type = Type::QUAD_COMMAND; }

    // quads must stay valid until the renderer has executed the command.
    void init(float globalZOrder, unsigned int textureId, GLProgramState* programState, const BlendFunc& blendFunc,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& transform, uint32_t flags);
    // A command holding its own copy of the quads, for Renderer::addTransientCommand: the later
    // draws of a node drawn more than once in a frame (Renderer::isQueued).
    static std::unique_ptr<QuadCommand> createWithCopy(float globalZOrder, unsigned int textureId,
                                                       GLProgramState* programState, const BlendFunc& blendFunc,
                                                       const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                                                       const Mat4& transform, uint32_t flags);

    unsigned int getTextureId() const { return _textureId; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blendFunc; }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    size_t getQuadCount() const { return _quadCount; }
    // Equal ids draw together.
    uint64_t getMaterialID() const { return _materialID; }

private:
    unsigned int _textureId = 0;
    GLProgramState* _programState = nullptr;  // not retained: the owning node keeps it alive
    BlendFunc _blendFunc = BlendFunc::DISABLE;
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    size_t _quadCount = 0;
    uint64_t _materialID = 0;
    std::vector<V3F_C4B_T2F_Quad> _ownQuads;  // createWithCopy only
};

}  // namespace fw
