#pragma once
// Base of everything the Renderer executes. A command is initialised and queued during the visit
// and executed by Renderer::render of the same camera pass. A command freed while it waits in a
// queue takes that unrendered frame with it (Renderer::dropQueuedFrame), so no later render meets
// it or the nodes its frame-mates point to.
#include <cstdint>

#include "base/Mat4.h"

namespace fw {

class Renderer;

class RenderCommand {
public:
    enum class Type { UNKNOWN_COMMAND, QUAD_COMMAND, CUSTOM_COMMAND, GROUP_COMMAND, MESH_COMMAND };

    virtual ~RenderCommand();
    // A copy is a command of its own: it is not in the queues the original waits in.
    RenderCommand(const RenderCommand& other);
    RenderCommand& operator=(const RenderCommand& other);

    // 3D when flags hold FLAGS_RENDER_AS_3D (or after set3D); the depth is then the transform's
    // distance in front of the visiting camera.
    void init(float globalZOrder, const Mat4& transform, uint32_t flags);

    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    float getDepth() const { return _depth; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    bool is3D() const { return _is3D; }
    void set3D(bool value) { _is3D = value; }

protected:
    RenderCommand() = default;
    friend class Renderer;

    Type _type = Type::UNKNOWN_COMMAND;
    float _globalOrder = 0.0f;
    float _depth = 0.0f;
    bool _isTransparent = true;
    bool _is3D = false;
    Renderer* _queuedIn = nullptr;  // the renderer whose queues hold it until its next render()
};

}  // namespace fw
