/*
 * Takes a render queue at the first init and keeps it for later ones.
 */
#include "renderer/GroupCommand.h"

#include "renderer/Renderer.h"

namespace fw {

void GroupCommand::init(float globalZOrder) {
    _globalOrder = globalZOrder;
    _depth = 0.0f;
    if (_renderQueueID < 0) _renderQueueID = Renderer::getInstance()->createRenderQueue();
}

}  // namespace fw
