/*
 * Sets a command's sorting values and ties its lifetime to the queue it waits in.
 */
#include "renderer/RenderCommand.h"

#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Node.h"

namespace fw {

RenderCommand::~RenderCommand() {
    if (_queuedIn) _queuedIn->dropQueuedFrame();
}

// _queuedIn stays null in the copy, so destroying it drops no frame.
RenderCommand::RenderCommand(const RenderCommand& other)
    : _type(other._type),
      _globalOrder(other._globalOrder),
      _depth(other._depth),
      _isTransparent(other._isTransparent),
      _is3D(other._is3D) {}

// _queuedIn is left as it was, because assignment does not change which queue holds this object.
RenderCommand& RenderCommand::operator=(const RenderCommand& other) {
    _type = other._type;
    _globalOrder = other._globalOrder;
    _depth = other._depth;
    _isTransparent = other._isTransparent;
    _is3D = other._is3D;
    return *this;
}

void RenderCommand::init(float globalZOrder, const Mat4& transform, uint32_t flags) {
    _globalOrder = globalZOrder;
    if (flags & Node::FLAGS_RENDER_AS_3D) {
        const Camera* camera = Camera::getVisitingCamera();
        // Without a visiting camera the depth falls back to 0.
        _depth = camera ? camera->getDepthInView(transform) : 0.0f;
        set3D(true);
    } else {
        set3D(false);
        _depth = 0.0f;
    }
}

}  // namespace fw
