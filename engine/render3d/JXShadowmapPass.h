#pragma once
// The pass that draws the scene's depth from the sun's shadow camera into its own depth target of
// the given size: the light's view-projection is set on the target, the target's begin command
// is queued, the screen is visited taking only its opaque 3D commands, and the end command is
// queued. While the pass is left out of the screen's sweeps (shadows off, or the sun gone) the
// materials and the ground still sample its map: the screen has it cleared once, so that they
// draw unshadowed instead of showing the last shadows drawn.
#include "JXBaseRenderPass.h"
#include "JXRenderTextureDepth.h"

#include <memory>

namespace fw {
class Camera;
}

class JXShadowmapPass : public JXBaseRenderPass {
public:
    // Screen: the 3D screen, which is a framework node. Makes the depth target (a GL context
    // must be current).
    template <class Screen>
    JXShadowmapPass(fw::Camera* lightCamera, int width, int height, Screen* screen)
        : JXBaseRenderPass(screen, screen), m_lightCamera(lightCamera), m_width(width), m_height(height),
          m_depthTarget(JXRenderTextureDepth::create(width, height))
    {
    }

    static int staticTypeId() { return typeIdOf<JXShadowmapPass>(); }
    int typeId() const override { return staticTypeId(); }
    void render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;

    // Not owned: the sun's shadow camera; null once the sun is gone.
    fw::Camera* getLightCamera() const { return m_lightCamera; }
    void setLightCamera(fw::Camera* camera) { m_lightCamera = camera; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Owned; null when it could not be made.
    JXRenderTextureDepth* getDepthTarget() const { return m_depthTarget.get(); }
    // False once the sun is gone: the visit then leaves the pass out of its sweeps.
    bool isInSweeps() const { return m_inSweeps; }
    void leaveSweeps() { m_inSweeps = false; }
    // Queues the depth target's begin and end with nothing between them, which leaves the map
    // at the farthest depth everywhere: nothing stands in the sun's way. Once until the next
    // render; nothing without a target.
    void clearMap();

private:
    fw::Camera* m_lightCamera;
    int m_width;
    int m_height;
    std::unique_ptr<JXRenderTextureDepth> m_depthTarget;
    bool m_inSweeps = true;
    bool m_mapCleared = false;  // no render since the last clearMap
};
