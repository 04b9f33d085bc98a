/*
 * Holds one reference to each added pass until the technique dies; null is ignored.
 */
#include "renderer/Technique.h"

#include "renderer/Pass.h"

namespace fw {

Technique::~Technique() {
    for (Pass* pass : _passes) pass->release();
}

void Technique::addPass(Pass* pass) {
    if (!pass) return;
    pass->retain();
    _passes.push_back(pass);
}

}  // namespace fw
