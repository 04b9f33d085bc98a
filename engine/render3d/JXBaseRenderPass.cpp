#include "JXBaseRenderPass.h"

void JXBaseRenderPass::beforeRender(fw::Renderer* renderer) { (void)renderer; }

void JXBaseRenderPass::render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    (void)renderer, (void)transform, (void)flags;
}

void JXBaseRenderPass::afterRender(fw::Renderer* renderer) { (void)renderer; }
