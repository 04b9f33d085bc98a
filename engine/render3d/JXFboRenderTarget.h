#pragma once
// One full-screen render target of the frame-buffer effects: an RGBA colour texture of width x
// height pixels attached to a frame buffer of its own. Every operation issues GL at once, so it is
// called where GL may be issued: inside a render command's callback, or outside a frame. Main
// thread only, with the GL context current.
#include <memory>

namespace fw {
class GLProgramState;
}

class JXFboRenderTarget {
public:
    // Null (with a log line) for a size below 1 x 1 or when the frame buffer is incomplete.
    static std::unique_ptr<JXFboRenderTarget> create(unsigned width, unsigned height);
    ~JXFboRenderTarget();

    JXFboRenderTarget(const JXFboRenderTarget&) = delete;
    JXFboRenderTarget& operator=(const JXFboRenderTarget&) = delete;

    // Makes the target the GL draw target with a viewport over the whole of it; the frame buffer
    // bound before is remembered for end.
    void begin();
    // Binds the remembered frame buffer again and restores the camera's default viewport.
    void end();
    // Covers the whole target once with the program state, sourceTexture bound on texture unit 0
    // (the effect programs' "texture" sampler). Both matrix stacks hold the identity during the
    // draw, so the quad's corners (-1, -1) to (1, 1) are clip space; texture coordinates run from
    // (0, 0) to (1, 1). Depth test, blending, culling and scissor are off for the draw and
    // restored after it. Counts one draw in the renderer's statistics. Null state: nothing.
    void draw(fw::GLProgramState* state, unsigned int sourceTexture);

    // GL name of the colour texture.
    unsigned int getTexture() const { return m_texture; }
    unsigned int getFramebuffer() const { return m_framebuffer; }
    unsigned getWidth() const { return m_width; }
    unsigned getHeight() const { return m_height; }

private:
    JXFboRenderTarget(unsigned width, unsigned height) : m_width(width), m_height(height) {}
    bool createFramebuffer();

    unsigned m_width;
    unsigned m_height;
    unsigned int m_texture = 0;
    unsigned int m_framebuffer = 0;
    int m_previousFramebuffer = 0;
};
