#pragma once
// The pass that draws the scene's depth from the sun's shadow camera into its own depth target of
// the given size: the light's view-projection is set on the target, the target's begin command
// is queued, the screen is visited, and the end command is queued.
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

private:
    fw::Camera* m_lightCamera;
    int m_width;
    int m_height;
    std::unique_ptr<JXRenderTextureDepth> m_depthTarget;
    bool m_inSweeps = true;
};
