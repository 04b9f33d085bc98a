#pragma once
// The pass that draws the scene's depth from the sun's shadow camera into a depth target of the
// given size.
#include "JXBaseRenderPass.h"

class JXScreenScene3D;

namespace fw {
class Camera;
}

class JXShadowmapPass : public JXBaseRenderPass {
public:
    JXShadowmapPass(fw::Camera* lightCamera, int width, int height, JXScreenScene3D* screen)
        : m_lightCamera(lightCamera), m_width(width), m_height(height), m_screen(screen)
    {
    }

    static int staticTypeId() { return typeIdOf<JXShadowmapPass>(); }
    int typeId() const override { return staticTypeId(); }

    // Not owned: the sun's shadow camera; null once the sun is gone.
    fw::Camera* getLightCamera() const { return m_lightCamera; }
    void setLightCamera(fw::Camera* camera) { m_lightCamera = camera; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    JXScreenScene3D* getScreen() const { return m_screen; }
    // False once the sun is gone: the visit then leaves the pass out of its sweeps.
    bool isInSweeps() const { return m_inSweeps; }
    void leaveSweeps() { m_inSweeps = false; }

private:
    fw::Camera* m_lightCamera;
    int m_width;
    int m_height;
    JXScreenScene3D* m_screen;
    bool m_inSweeps = true;
};
