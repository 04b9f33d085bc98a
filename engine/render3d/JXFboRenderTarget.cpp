/*
 * Owns a colour texture with its frame buffer and draws a full-screen quad with an effect's
 * program. A target is usable only once create has returned it; begin then redirects drawing into
 * it, draw runs the program over a source texture, and end goes back to the frame buffer that
 * begin found. The draw mixes raw GL calls with the framework's cached helpers, so it resets the
 * state cache on both sides of its work.
 */
#include "JXFboRenderTarget.h"

#include "JXDebugLog.h"
#include "app/Director.h"
#include "base/Mat4.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "gl/GLStateCache.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

namespace {

// GL limits textures to this size on every driver we run on; larger requests are refused.
constexpr unsigned kMaxTargetSize = 16384;

// Switches a GL capability off for one scope and back to what it was.
class CapabilityOff {
public:
    // The earlier setting is read here, before the body switches the capability off, because the
    // destructor decides by it.
    explicit CapabilityOff(GLenum capability) : m_capability(capability), m_wasOn(glIsEnabled(capability) == GL_TRUE)
    {
        glDisable(capability);
    }
    ~CapabilityOff()
    {
        if (m_wasOn) glEnable(m_capability);
    }
    CapabilityOff(const CapabilityOff&) = delete;
    CapabilityOff& operator=(const CapabilityOff&) = delete;

private:
    GLenum m_capability;
    bool m_wasOn;
};

}  // namespace

std::unique_ptr<JXFboRenderTarget> JXFboRenderTarget::create(unsigned width, unsigned height)
{
    if (width == 0 || height == 0 || width > kMaxTargetSize || height > kMaxTargetSize) {
        debugLog("JXFboRenderTarget::create - size %u x %u refused", width, height);
        return nullptr;
    }
    std::unique_ptr<JXFboRenderTarget> target(new JXFboRenderTarget(width, height));
    // On failure the unique_ptr destroys the target, and its destructor deletes the names
    // generated so far.
    if (!target->createFramebuffer()) {
        return nullptr;
    }
    return target;
}

JXFboRenderTarget::~JXFboRenderTarget()
{
    // A name of 0 means that the object was never generated.
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) fw::GL::deleteTexture(m_texture);
}

bool JXFboRenderTarget::createFramebuffer()
{
    glGenTextures(1, &m_texture);
    fw::GL::bindTexture2D(m_texture);
    // The texture has a single level. GL's default minifying filter expects mipmaps and would
    // leave the texture incomplete, so a filter that needs only level 0 is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Samples beyond an edge repeat the border pixel instead of wrapping round to the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pixel pointer reserves storage without filling it, so the contents are undefined
    // until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    fw::GL::bindTexture2D(0);

    // Creating a target must not redirect the caller's drawing, so the binding found here is put
    // back below.
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is judged, so the failure path leaves the caller's binding in
    // place too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        debugLog("JXFboRenderTarget::create - frame buffer incomplete: %d", static_cast<int>(status));
        return false;
    }
    return true;
}

void JXFboRenderTarget::begin()
{
    // There is one slot to remember in. A second begin without an end would store this target's
    // own frame buffer and lose the outer one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
}

void JXFboRenderTarget::end()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    // begin does not save the viewport it replaces, so the default one is set whatever was in
    // force before.
    fw::Camera::applyDefaultViewport();
}

// Draws into whichever frame buffer is bound, so begin has to come first. The source must be
// another target's texture: GL leaves sampling a texture undefined while it is being drawn into.
void JXFboRenderTarget::draw(fw::GLProgramState* state, unsigned int sourceTexture)
{
    if (!state) {
        return;
    }
    fw::Director* director = fw::Director::getInstance();
    director->pushMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadIdentityMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->pushMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    {
        // The four guards live until the inner block closes, which puts the capabilities back
        // before the matrices are popped.
        const CapabilityOff depthTest(GL_DEPTH_TEST);
        const CapabilityOff blend(GL_BLEND);
        const CapabilityOff cullFace(GL_CULL_FACE);
        const CapabilityOff scissor(GL_SCISSOR_TEST);
        // Whatever the GL state cache believes, the next helper calls reach GL.
        fw::GL::invalidateStateCache();
        state->apply(fw::Mat4::IDENTITY);
        fw::GL::bindTexture2DN(0, sourceTexture);

        // Corners in strip order: bottom left, bottom right, top left, top right. The strip's two
        // triangles fill the target, and (-1, -1) pairs with texture coordinate (0, 0), so the
        // image is not flipped.
        static const GLfloat corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        static const GLfloat texCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        // With no vertex array object and no array buffer bound, GL reads the pointers below as
        // client memory addresses; with a buffer bound they would be taken as offsets into it.
        fw::GL::bindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        fw::GL::enableVertexAttribs(fw::GL::VERTEX_ATTRIB_FLAG_POSITION | fw::GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
        glVertexAttribPointer(fw::GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glVertexAttribPointer(fw::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Unit 0 is emptied so that the source is not still bound there when the ring later draws
        // into it.
        fw::GL::bindTexture2DN(0, 0);
        // The raw GL calls above went past the cache, so later helper calls must not rely on what
        // it holds.
        fw::GL::invalidateStateCache();
    }
    fw::Renderer::getInstance()->addDrawnBatches(1);
    director->popMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}
