#pragma once
// One way of drawing a mesh: a program state and the render state of the material it belongs to.
#include "base/Ref.h"
#include "renderer/RenderState.h"

namespace fw {

class GLProgramState;

class Pass : public Ref {
public:
    // The pass retains the program state; stateBlock belongs to the owning material.
    Pass(GLProgramState* programState, RenderState::StateBlock* stateBlock);
    ~Pass() override;

    GLProgramState* getGLProgramState() const { return _programState; }
    RenderState::StateBlock* getStateBlock() const { return _stateBlock; }

private:
    GLProgramState* _programState;
    RenderState::StateBlock* _stateBlock;
};

}  // namespace fw
