/*
 * Builds a material with one pass around a shared program state, and releases its references on
 * destruction.
 */
#include "renderer/Material.h"

#include "gl/GLProgramState.h"
#include "renderer/Pass.h"
#include "renderer/Technique.h"

namespace fw {

Material* Material::createWithGLStateProgram(GLProgramState* state) {
    if (!state) return nullptr;
    auto* material = new Material();
    material->initWithGLProgramState(state);
    material->autorelease();
    return material;
}

bool Material::initWithGLProgramState(GLProgramState* state) {
    _programState = state;
    _programState->retain();
    _technique = new Technique();
    // The pass keeps this block's address, so later changes to the material's render state show
    // through it.
    auto* pass = new Pass(state, &_stateBlock);
    _technique->addPass(pass);
    pass->release();
    return true;
}

Material::~Material() {
    safeRelease(_technique);
    safeRelease(_programState);
}

Material* Material::clone() const {
    Material* copy = createWithGLStateProgram(_programState);
    // Copies values into the block the new pass already points at.
    copy->_stateBlock = _stateBlock;
    return copy;
}

}  // namespace fw
