#include "JXShadowmapPass.h"

#include "renderer/Renderer.h"
#include "scene/Camera.h"

void JXShadowmapPass::render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    if (!m_depthTarget || !m_lightCamera) {
        return;
    }
    m_depthTarget->setViewProjection(m_lightCamera->getViewProjectionMatrix());
    m_depthTarget->begin();
    // Only opaque 3D geometry goes into the map; what else the visit queues (transparent meshes,
    // labels, billboards, trails, particles, 2D content) would be drawn into the frame a second
    // time, outside the target.
    const bool wasOpaque3DOnly = renderer->isOpaque3DOnly();
    renderer->setOpaque3DOnly(true);
    visitScreen(renderer, transform, flags);
    renderer->setOpaque3DOnly(wasOpaque3DOnly);
    m_depthTarget->end();
    m_mapCleared = false;
}

void JXShadowmapPass::clearMap()
{
    if (!m_depthTarget || m_mapCleared) {
        return;
    }
    // The begin command clears the depth; with nothing queued between, the end leaves the map
    // empty and sampled.
    m_depthTarget->begin();
    m_depthTarget->end();
    m_mapCleared = true;
}
