/*
 * Supplies sweeps that do nothing, so a pass overrides just the ones it needs, and the one shared
 * way to draw the screen.
 */
#include "JXBaseRenderPass.h"

#include "scene/Node.h"

void JXBaseRenderPass::beforeRender(fw::Renderer* renderer) { (void)renderer; }

void JXBaseRenderPass::render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    (void)renderer, (void)transform, (void)flags;
}

void JXBaseRenderPass::afterRender(fw::Renderer* renderer) { (void)renderer; }

void JXBaseRenderPass::visitScreen(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (m_screenNode) {
        m_screenNode->visit(renderer, transform, flags);
    }
}
