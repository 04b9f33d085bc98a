/*
 * Defers a drawing function to the renderer's queue by wrapping it in a command that the renderer
 * then owns.
 */
#include "renderer/ImmediateDraw.h"

#include <memory>

#include "app/Director.h"
#include "renderer/CustomCommand.h"
#include "renderer/Renderer.h"

namespace fw {

void ImmediateDraw::queue(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags,
                          std::function<void()> fn) {
    // A null renderer or an empty function queues nothing.
    if (!renderer || !fn) return;
    auto command = std::make_unique<CustomCommand>();
    command->init(globalZOrder, transform, flags);
    // The transform is captured by value, since the caller's matrix may have changed or gone
    // before the command runs.
    command->func = [transform, fn = std::move(fn)] {
        Director* director = Director::getInstance();
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
        fn();
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    };
    renderer->addTransientCommand(std::move(command));
}

}  // namespace fw
