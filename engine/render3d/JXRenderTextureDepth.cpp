/*
 * Allocates a depth texture up front, then redirects the renderer's drawing into it between two
 * queued commands. begin() and end() only enqueue; the GL work happens later, when the renderer
 * runs onBegin and onEnd, so the light matrix must be set before that step. onBegin saves the
 * frame buffer binding and both Director matrices in members, and onEnd puts them back, so the two
 * must run as a pair. The m_rendering flag they switch decides what shareShadowMap hands to
 * materials.
 */
#include "JXRenderTextureDepth.h"

#include "JXDebugLog.h"
#include "JXGraphicsUtils.h"
#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "gl/SharedUniforms.h"
#include "gl/GLStateCache.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

#include <new>

JXRenderTextureDepth* JXRenderTextureDepth::create(int width, int height)
{
    auto* target = new (std::nothrow) JXRenderTextureDepth(width, height);
    if (!target) {
        return nullptr;
    }
    debugLog("init depth texture: %d %d", width, height);
    target->createDepthTexture(width, height);
    // An error is only logged: the caller still receives the object, so a non-null result does not
    // prove that the texture has storage.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        debugLog("[RenderTextureDepth]: OpenGLError: %d\n", static_cast<int>(error));
    }
    return target;
}

JXRenderTextureDepth::JXRenderTextureDepth(int width, int height)
    : m_viewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height))
{
}

JXRenderTextureDepth::~JXRenderTextureDepth()
{
    // Still zero if no begin callback ever ran, since onBegin makes the frame buffer on first use.
    if (m_framebuffer) {
        glDeleteFramebuffers(1, &m_framebuffer);
    }
    if (m_depthTexture) {
        fw::GL::deleteTexture(m_depthTexture);
    }
}

void JXRenderTextureDepth::createDepthTexture(int width, int height)
{
    glGenTextures(1, &m_depthTexture);
    fw::GL::bindTexture2D(m_depthTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (supportsPcfShadows()) {
        // Filtered shadows: the sampler compares with the reference depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // The comparison passes when the reference is not farther than the stored depth: against a
        // stored 0.5, a reference of 0.4 gives 1 and 0.6 gives 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    // The null data pointer reserves storage with undefined contents; onBegin clears it before
    // anything is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    fw::GL::bindTexture2D(0);
}

// The renderer is given the address of a member command whose callback captures this, so the
// target must outlive the render step that runs it.
void JXRenderTextureDepth::queue(fw::CustomCommand& command, void (JXRenderTextureDepth::*callback)())
{
    // Opaque 3D of global Z 0: runs in the opaque 3D queue, in submission order around the
    // opaque 3D draws queued between begin and end.
    command.init(0.0f);
    command.set3D(true);
    command.setTransparent(false);
    // Each command always calls the same member: its callback is made once, not per frame.
    if (!command.func) command.func = [this, callback] { (this->*callback)(); };
    // Frame buffer, viewport, depth clear and matrices only: the programs' uniforms stay as the
    // shadow map's draws left them, for the colour pass to find.
    command.setKeepsUniforms(true);
    fw::Director::getInstance()->getRenderer()->addCommand(&command);
}

void JXRenderTextureDepth::begin() { queue(m_beginCommand, &JXRenderTextureDepth::onBegin); }

void JXRenderTextureDepth::end() { queue(m_endCommand, &JXRenderTextureDepth::onEnd); }

void JXRenderTextureDepth::createFramebuffer()
{
    // onBegin reads the current binding right after this method. Without the restore below it
    // would record this target's own frame buffer as the previous one, and onEnd would leave
    // drawing directed into the shadow map.
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    fw::GL::bindTexture2D(m_depthTexture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    // An incomplete frame buffer is logged but kept; its non-zero name stops onBegin from trying
    // again.
    if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        debugLog("[RenderTextureDepth]: frame buffer incomplete: %d\n", static_cast<int>(status));
    }
    fw::GL::bindTexture2D(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved));
}

void JXRenderTextureDepth::onBegin()
{
    m_rendering = true;
    fw::GL::setColourKept(false);
    if (!m_framebuffer) {
        createFramebuffer();
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);

    // glClear obeys the depth write mask, so a mask left off by an earlier draw would keep the old
    // depths. The mask is forced on, depth is cleared to 1.0, the farthest value, and both
    // settings are then put back.
    GLboolean depthMask = GL_TRUE;
    GLfloat clearDepth = 1.0f;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthMask);
    glClearDepth(clearDepth);

    fw::Director* director = fw::Director::getInstance();
    m_savedProjection = director->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, m_viewProjection);
    m_savedModelView = director->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, m_passModelView);

    glViewport(static_cast<GLint>(m_viewport.origin.x), static_cast<GLint>(m_viewport.origin.y),
               static_cast<GLsizei>(m_viewport.size.width), static_cast<GLsizei>(m_viewport.size.height));
}

void JXRenderTextureDepth::onEnd()
{
    // From here on shareShadowMap offers the finished texture, until the next onBegin sets the
    // flag again.
    m_rendering = false;
    fw::GL::setColourKept(true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFramebuffer));
    const fw::Rect& viewport = fw::Camera::getDefaultViewport();
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
    fw::Director* director = fw::Director::getInstance();
    director->loadMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, m_savedProjection);
    director->loadMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, m_savedModelView);
}

void JXRenderTextureDepth::shareShadowMap(fw::SharedUniforms& values) const
{
    // Sampling a texture while it is attached to the frame buffer being drawn gives undefined
    // results in GL, so the unit is emptied for the pass.
    if (m_rendering) {
        // The map is being drawn (or was never drawn): sample nothing.
        values.setTexture(kShadowMapTextureUnit, 0);
        return;
    }
    // A sampler uniform holds the unit's index, here 4, not the texture's name; the texture itself
    // is set on that unit separately.
    values.setUniformInt("shadowMapTexture", kShadowMapTextureUnit);
    values.setTexture(kShadowMapTextureUnit, m_depthTexture);
}
