/*
 * Keeps its program state alive by reference count and only borrows the state block.
 */
#include "renderer/Pass.h"

#include "gl/GLProgramState.h"

namespace fw {

Pass::Pass(GLProgramState* programState, RenderState::StateBlock* stateBlock)
    : _programState(programState), _stateBlock(stateBlock) {
    safeRetain(_programState);
}

Pass::~Pass() { safeRelease(_programState); }

}  // namespace fw
