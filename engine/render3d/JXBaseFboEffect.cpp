/*
 * Gives the full-screen effects their shared GL set-up: a retained program state to keep, and a
 * way to make its program current before uniforms are written.
 */
#include "JXBaseFboEffect.h"

#include "JXDebugLog.h"
#include "JXShaderPrograms.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"

fw::GLProgramState* JXBaseFboEffect::createProgramState(int kind)
{
    fw::GLProgramState* state = buildPostEffectShader(kind);
    if (!state) {
        debugLog("JXBaseFboEffect - no program state for effect kind %d", kind);
        return nullptr;
    }
    // The caller takes over this reference and has to release it, as the blur's destructor does.
    state->retain();
    fw::GLProgram* program = state->getGLProgram();
    // Linking sets a program's uniforms back to 0, so the sampler is written after it.
    program->link();
    program->use();
    program->setUniformLocationWith1i(program->getUniformLocation("texture"), 0);
    return state;
}

fw::GLProgram* JXBaseFboEffect::useProgramOf(fw::GLProgramState* state)
{
    if (!state) {
        return nullptr;
    }
    fw::GLProgram* program = state->getGLProgram();
    program->use();
    return program;
}
