/*
 * Sets a callback command's sorting values and runs its func; an empty func is skipped, since
 * calling it would throw.
 */
#include "renderer/CustomCommand.h"

namespace fw {

void CustomCommand::init(float globalZOrder) {
    _globalOrder = globalZOrder;
    _depth = 0.0f;
}

void CustomCommand::init(float globalZOrder, const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalZOrder, transform, flags);
}

void CustomCommand::execute() {
    if (func) func();
}

}  // namespace fw
