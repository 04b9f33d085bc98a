#include "JXShadowmapPass.h"

#include "scene/Camera.h"

void JXShadowmapPass::render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (!m_depthTarget || !m_lightCamera) {
        return;
    }
    m_depthTarget->setViewProjection(m_lightCamera->getViewProjectionMatrix());
    m_depthTarget->begin();
    visitScreen(renderer, transform, flags);
    m_depthTarget->end();
}
