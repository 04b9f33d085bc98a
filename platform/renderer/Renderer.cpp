#include "renderer/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "gl/GLHeaders.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"
#include "renderer/MeshCommand.h"
#include "renderer/QuadCommand.h"
#include "renderer/RenderState.h"

namespace fw {

namespace {

bool sameMaterial(const QuadCommand* a, const QuadCommand* b) {
    return a->getTextureId() == b->getTextureId() && a->getGLProgramState() == b->getGLProgramState() &&
           a->getBlendType() == b->getBlendType();
}

// Grows the shared quad index buffer to quadCount quads (corners tl, bl, tr, br: two triangles,
// (tl bl tr) and (tr bl br)), made on first use. Leaves it bound when it grew.
void growQuadIndices(std::vector<uint32_t>& indices, unsigned int& ibo, size_t quadCount) {
    if (indices.size() >= quadCount * 6) return;
    for (size_t q = indices.size() / 6; q < quadCount; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    if (!ibo) glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Uploads the quads into the stream vertex buffer (made on first use), binds it with the index
// buffer, and points attributes 0 to 2 at position, colour and texture coordinates.
void bindQuadVertices(const std::vector<V3F_C4B_T2F_Quad>& quads, unsigned int& vbo, unsigned int ibo) {
    if (!vbo) glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(V3F_C4B_T2F_Quad)), quads.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
}

}  // namespace

Renderer* Renderer::getInstance() {
    static Renderer* instance = new Renderer();
    return instance;
}

Renderer::Renderer() { _queues.emplace_back(); }

Renderer::~Renderer() {
    forgetQueuedCommands();
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
}

void Renderer::addTransientCommand(std::unique_ptr<RenderCommand> command) {
    addCommand(command.get());
    _transientCommands.push_back(std::move(command));
}

void Renderer::releaseGLObjects() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    _vbo = _ibo = 0;
    _indices.clear();
}

int Renderer::createRenderQueue() {
    _queues.emplace_back();
    return static_cast<int>(_queues.size()) - 1;
}

void Renderer::pushGroup(int renderQueueID) {
    assert(renderQueueID >= 0 && renderQueueID < static_cast<int>(_queues.size()));
    _groupStack.push_back(renderQueueID);
}

void Renderer::popGroup() {
    assert(!_groupStack.empty());
    if (!_groupStack.empty()) _groupStack.pop_back();
}

void Renderer::addCommand(RenderCommand* command) {
    addCommand(command, _groupStack.empty() ? 0 : _groupStack.back());
}

void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
    assert(command && renderQueueID >= 0 && renderQueueID < static_cast<int>(_queues.size()));
    if (!command || renderQueueID < 0 || renderQueueID >= static_cast<int>(_queues.size())) return;
    RenderQueue& queue = _queues[static_cast<size_t>(renderQueueID)];
    Bucket bucket;
    if (command->is3D() && !_is2DOnly) {
        bucket = command->isTransparent() ? TRANSPARENT_3D : OPAQUE_3D;
    } else {
        const float z = command->getGlobalOrder();
        bucket = z < 0.0f ? GLOBALZ_NEG : (z > 0.0f ? GLOBALZ_POS : GLOBALZ_ZERO);
    }
    if (_isOpaque3DOnly && bucket != OPAQUE_3D) return;
    queue.buckets[bucket].push_back(command);
    command->_queuedIn = this;
}

void Renderer::forgetQueuedCommands() {
    for (RenderQueue& queue : _queues) {
        for (auto& bucket : queue.buckets) {
            for (RenderCommand* command : bucket) command->_queuedIn = nullptr;
        }
        queue.clear();
    }
    _transientCommands.clear();
}

void Renderer::dropQueuedFrame() { forgetQueuedCommands(); }

void Renderer::clear() {
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::render() {
    // Custom code may bind frame buffers of its own (a shadow map); whatever it leaves bound, the
    // frame ends in the frame buffer it began in (the window's, or the offscreen view's own).
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    RenderState::StateBlock::readDefaultStateFromGL();
    // Code outside the renderer may have set uniforms with raw GL since the last frame.
    GL::forgetUniformRecords();
    for (RenderQueue& queue : _queues) {
        auto byZ = [](const RenderCommand* a, const RenderCommand* b) { return a->getGlobalOrder() < b->getGlobalOrder(); };
        std::stable_sort(queue.buckets[GLOBALZ_NEG].begin(), queue.buckets[GLOBALZ_NEG].end(), byZ);
        std::stable_sort(queue.buckets[GLOBALZ_POS].begin(), queue.buckets[GLOBALZ_POS].end(), byZ);
        std::stable_sort(queue.buckets[TRANSPARENT_3D].begin(), queue.buckets[TRANSPARENT_3D].end(),
                         [](const RenderCommand* a, const RenderCommand* b) { return a->getDepth() > b->getDepth(); });
    }
    visitQueue(0);
    forgetQueuedCommands();
    ++_renderCount;
    // Leave GL as the custom draw code of later frames expects it.
    GLint framebufferNow = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferNow);
    if (framebufferNow != framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    RenderState::StateBlock::_defaultState->setDepthWrite(true);
    RenderState::StateBlock::_defaultState->setCullFace(false);
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::setBucketState(Bucket bucket) {
    // The cached blend state no longer matches what is set below; the programs' uniforms stay.
    GL::forgetBindings();
    RenderState::StateBlock& assumed = *RenderState::StateBlock::_defaultState;
    const bool depthTest = bucket == OPAQUE_3D || bucket == TRANSPARENT_3D;
    const bool depthWrite = bucket == OPAQUE_3D;
    const bool blend = bucket != OPAQUE_3D;
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    assumed.setDepthTest(depthTest);
    assumed.setDepthWrite(depthWrite);
    assumed.setBlend(blend);
    // 2D quads are drawn whatever their winding (a mirrored sprite); in the 3D queues culling is
    // left to the meshes' render states and to custom code.
    if (!depthTest) {
        glDisable(GL_CULL_FACE);
        assumed.setCullFace(false);
    }
}

void Renderer::visitQueue(int queueID) {
    static const Bucket kOrder[] = {GLOBALZ_NEG, OPAQUE_3D, TRANSPARENT_3D, GLOBALZ_ZERO, GLOBALZ_POS};
    // Copies: a custom command may add commands to other queues while this one runs. The copies
    // are kept from frame to frame, one per nesting depth of group commands.
    if (_visitDepth == _visitCopies.size()) _visitCopies.emplace_back();
    std::vector<RenderCommand*>& commands = _visitCopies[_visitDepth];
    ++_visitDepth;
    for (Bucket bucket : kOrder) {
        commands = _queues[static_cast<size_t>(queueID)].buckets[bucket];
        if (commands.empty()) continue;
        setBucketState(bucket);
        // A mesh binds its own render state; the commands after it get the queue's state back.
        bool meshStateBound = false;
        size_t grouped = 0;  // the commands before it are in their final order
        size_t i = 0;
        while (i < commands.size()) {
            if (bucket == OPAQUE_3D && i >= grouped && commands[i]->getType() == RenderCommand::Type::MESH_COMMAND) {
                grouped = groupRunByShading(commands, i);
            }
            RenderCommand* command = commands[i];
            if (command->getType() == RenderCommand::Type::MESH_COMMAND) {
                executeMesh(command);
                meshStateBound = true;
                ++i;
                continue;
            }
            if (meshStateBound) {
                setBucketState(bucket);
                meshStateBound = false;
            }
            if (command->getType() == RenderCommand::Type::QUAD_COMMAND) {
                i = drawQuadRun(commands, i);
                continue;
            }
            if (command->getType() == RenderCommand::Type::CUSTOM_COMMAND) {
                executeCustom(command);
                setBucketState(bucket);
            } else if (command->getType() == RenderCommand::Type::GROUP_COMMAND) {
                const int group = static_cast<GroupCommand*>(command)->getRenderQueueID();
                if (group > 0 && group != queueID && group < static_cast<int>(_queues.size())) visitQueue(group);
                setBucketState(bucket);
            }
            ++i;
        }
    }
    commands.clear();
    --_visitDepth;
}

void Renderer::executeCustom(RenderCommand* command) {
    // Custom code starts from known bindings and a known blend function (the premultiplied one of
    // sprites; whether blending is on stays as the queue set it), whatever ran before it. The
    // cache is forgotten first so that the state helpers custom code calls reach GL.
    GL::forgetBindings();
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto* custom = static_cast<CustomCommand*>(command);
    custom->execute();
    if (custom->keepsUniforms()) {
        GL::forgetBindings();
    } else {
        GL::invalidateStateCache();
    }
    RenderState::StateBlock::readDefaultStateFromGL();
}

size_t Renderer::groupRunByShading(std::vector<RenderCommand*>& commands, size_t index) {
    // Known only now: a custom command before the run may have bound a target without colour,
    // where the shading values are not sent and their order changes nothing.
    if (!GL::colourKept()) return index + 1;
    const auto& first = *static_cast<const MeshCommand*>(commands[index]);
    size_t end = index + 1;
    while (end < commands.size() && commands[end]->getType() == RenderCommand::Type::MESH_COMMAND &&
           first.drawsLikeButShading(*static_cast<const MeshCommand*>(commands[end]))) {
        ++end;
    }
    if (end - index < 3) return end;
    _shadingOrder.clear();
    for (size_t i = index; i < end; ++i) {
        _shadingOrder.emplace_back(static_cast<MeshCommand*>(commands[i])->getGLProgramState()->shadingKey(), commands[i]);
    }
    std::stable_sort(_shadingOrder.begin(), _shadingOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = index; i < end; ++i) commands[i] = _shadingOrder[i - index].second;
    return end;
}

void Renderer::executeMesh(RenderCommand* command) {
    auto* mesh = static_cast<MeshCommand*>(command);
    if (!mesh->execute()) return;
    addDrawnBatches(1);
    addDrawnVertices(mesh->getIndexCount());
}

size_t Renderer::drawQuadRun(const std::vector<RenderCommand*>& commands, size_t index) {
    size_t end = index;
    size_t quadCount = 0;
    while (end < commands.size() && commands[end]->getType() == RenderCommand::Type::QUAD_COMMAND) {
        quadCount += static_cast<QuadCommand*>(commands[end])->getQuadCount();
        ++end;
    }
    if (quadCount == 0) return end;

    _quadBuffer.clear();
    _quadBuffer.reserve(quadCount);
    for (size_t i = index; i < end; ++i) {
        auto* quad = static_cast<QuadCommand*>(commands[i]);
        _quadBuffer.insert(_quadBuffer.end(), quad->getQuads(), quad->getQuads() + quad->getQuadCount());
    }
    // Out of any vertex array object first: a mesh command leaves its own bound, and binding the
    // quad index buffer inside it would replace that mesh's index buffer for good.
    GL::bindVAO(0);
    growQuadIndices(_indices, _ibo, quadCount);
    bindQuadVertices(_quadBuffer, _vbo, _ibo);

    // Quad vertices are in world space: the model-view is identity and the projection top maps them.
    size_t drawnQuads = 0;
    size_t i = index;
    while (i < end) {
        auto* first = static_cast<QuadCommand*>(commands[i]);
        size_t batchQuads = 0;
        size_t j = i;
        while (j < end && sameMaterial(first, static_cast<QuadCommand*>(commands[j]))) {
            batchQuads += static_cast<QuadCommand*>(commands[j])->getQuadCount();
            ++j;
        }
        if (batchQuads > 0) {
            GL::bindTexture2D(first->getTextureId());
            GL::blendFunc(first->getBlendType().src, first->getBlendType().dst);
            if (GLProgramState* state = first->getGLProgramState()) state->apply(Mat4::IDENTITY);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchQuads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(drawnQuads * 6 * sizeof(uint32_t)));
            addDrawnBatches(1);
            addDrawnVertices(batchQuads * 6);
        }
        drawnQuads += batchQuads;
        i = j;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return end;
}

}  // namespace fw
