#pragma once
// Runs a render queue of its own where it stands in its parent queue: commands added while the
// group is pushed on the renderer (Renderer::pushGroup) go to that queue.
#include "renderer/RenderCommand.h"

namespace fw {

class GroupCommand : public RenderCommand {
public:
    GroupCommand() { _type = Type::GROUP_COMMAND; }

    // 2D at that global Z; takes a queue of the Director's renderer the first time.
    void init(float globalZOrder);
    int getRenderQueueID() const { return _renderQueueID; }

private:
    int _renderQueueID = -1;
};

}  // namespace fw
