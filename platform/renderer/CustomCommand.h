#pragma once
// A command whose function runs when the renderer executes it. Before the call the renderer binds
// vertex array 0, buffer 0 and texture unit 0; afterwards it forgets its cached GL state, so the
// function may issue any GL. Unless the command says that it sets no uniform with raw GL, that
// includes what programs record of their uniforms, which are then all sent again.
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

    // Whether the function leaves every program's uniforms as they are (it may bind frame buffers,
    // change render states, clear, load matrices): the programs' records of their uniforms then
    // survive it, and values they hold are not sent again after it. Off by default.
    void setKeepsUniforms(bool keeps) { _keepsUniforms = keeps; }
    bool keepsUniforms() const { return _keepsUniforms; }

    std::function<void()> func;

private:
    bool _keepsUniforms = false;
};

}  // namespace fw
