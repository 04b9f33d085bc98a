#pragma once
// A command whose function runs when the renderer executes it. Before the call the renderer binds
// vertex array 0, buffer 0 and texture unit 0; afterwards it forgets its cached GL state, so the
// function may issue any GL.
#include <functional>

#include "renderer/RenderCommand.h"

namespace fw {

class CustomCommand : public RenderCommand {
public:
    CustomCommand() { _type = Type::CUSTOM_COMMAND; }

    // 2D at that global Z, depth 0.
    void init(float globalZOrder);
    void init(float globalZOrder, const Mat4& transform, uint32_t flags);
    void execute();

    std::function<void()> func;
};

}  // namespace fw
