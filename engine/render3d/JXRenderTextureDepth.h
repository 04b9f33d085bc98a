#pragma once
// The depth-only render target of the shadow-map pass: a 16-bit depth texture of width x height
// attached to a frame buffer of its own (made by the first begin callback), and the two render
// commands that bracket the opaque 3D commands drawn into it. Between the callbacks the light's
// view-projection is the Director's projection (model-view identity) and the viewport is the
// target's; the end callback restores the frame buffer, the camera's default viewport and both
// matrices. Materials sample the texture through the values their states share (shareShadowMap),
// which bind nothing while the target is being drawn, and also from creation until the first end.
// Main thread only; the callbacks run in the renderer's render step.
#include "base/Mat4.h"
#include "base/Rect.h"
#include "renderer/CustomCommand.h"

namespace fw {
class SharedUniforms;
}  // namespace fw

class JXRenderTextureDepth {
public:
    // The texture unit the shadow map is bound to.
    static constexpr int kShadowMapTextureUnit = 4;

    // Null when memory runs out. Needs a current GL context.
    static JXRenderTextureDepth* create(int width, int height);
    ~JXRenderTextureDepth();

    JXRenderTextureDepth(const JXRenderTextureDepth&) = delete;
    JXRenderTextureDepth& operator=(const JXRenderTextureDepth&) = delete;

    // Loaded as the projection while the target is drawn.
    void setViewProjection(const fw::Mat4& matrix) { m_viewProjection = matrix; }
    // Queue the begin and end commands on the Director's renderer.
    void begin();
    void end();
    // The "shadowMapTexture" sampler as of now, set on shared values (set afresh at each pass):
    // while the target is drawn, and before its first end, no texture on the unit and the sampler
    // left as it is; afterwards the sampler names the unit, which holds the depth texture.
    void shareShadowMap(fw::SharedUniforms& values) const;

    unsigned int getDepthTexture() const { return m_depthTexture; }
    unsigned int getFramebuffer() const { return m_framebuffer; }
    bool isRendering() const { return m_rendering; }
    const fw::Rect& getViewport() const { return m_viewport; }

private:
    JXRenderTextureDepth(int width, int height);
    void createDepthTexture(int width, int height);
    void queue(fw::CustomCommand& command, void (JXRenderTextureDepth::*callback)());
    void onBegin();
    void onEnd();
    void createFramebuffer();

    fw::Mat4 m_savedModelView;
    fw::Mat4 m_savedProjection;
    fw::Mat4 m_passModelView;  // stays identity
    fw::Mat4 m_viewProjection;
    fw::CustomCommand m_beginCommand;
    fw::CustomCommand m_endCommand;
    int m_previousFramebuffer = 0;
    unsigned int m_framebuffer = 0;
    unsigned int m_depthTexture = 0;
    fw::Rect m_viewport;
    bool m_rendering = true;
};
