#include "renderer/RenderCommand.h"

#include "scene/Camera.h"
#include "scene/Node.h"

namespace fw {

void RenderCommand::init(float globalZOrder, const Mat4& transform, uint32_t flags) {
    _globalOrder = globalZOrder;
    if (flags & Node::FLAGS_RENDER_AS_3D) {
        const Camera* camera = Camera::getVisitingCamera();
        _depth = camera ? camera->getDepthInView(transform) : 0.0f;
        set3D(true);
    } else {
        set3D(false);
        _depth = 0.0f;
    }
}

}  // namespace fw
