#pragma once
// What a mesh draws with: one technique of one pass over a program state, and a render state
// (depth, culling, blending) that the mesh command binds before it draws.
#include "base/Ref.h"
#include "renderer/RenderState.h"

namespace fw {

class GLProgramState;
class Technique;

class Material : public Ref {
public:
    // Autoreleased material drawing with the state (retained) under the default render state;
    // null when state is null.
    static Material* createWithGLStateProgram(GLProgramState* state);
    ~Material() override;

    // Autoreleased copy with its own render state and the same program state, so uniforms set on
    // the program state reach every copy.
    Material* clone() const;

    Technique* getTechnique() const { return _technique; }
    RenderState::StateBlock* getStateBlock() { return &_stateBlock; }
    const RenderState::StateBlock* getStateBlock() const { return &_stateBlock; }
    // The program state of the first pass.
    GLProgramState* getGLProgramState() const { return _programState; }

private:
    Material() = default;
    bool initWithGLProgramState(GLProgramState* state);

    GLProgramState* _programState = nullptr;  // retained
    Technique* _technique = nullptr;          // retained
    RenderState::StateBlock _stateBlock;
};

}  // namespace fw
