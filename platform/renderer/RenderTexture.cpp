/*
 * Draws into an offscreen framebuffer in two phases. During the visit, begin() and end() only
 * queue commands and capture matrices; the GL work happens later, when Renderer::render() runs the
 * group and calls onBegin() and onEnd(). State needed in the second phase therefore waits in
 * members: the captured matrices, the clear request, and the previous framebuffer and viewport.
 * begin() and end() must be paired, since each pushes or pops the renderer's group stack and both
 * director matrix stacks. saveToFile() reads the framebuffer at once, so it sees only what an
 * earlier render() has drawn.
 */
#include "renderer/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "scene/Sprite.h"

namespace fw {

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     unsigned int depthStencilFormat) {
    (void)format;  // always RGBA8888
    auto* rt = new RenderTexture();
    if (!rt->init() || !rt->initWithWidthAndHeight(width, height, depthStencilFormat)) {
        // Deleted directly because autorelease() has not been called yet; the destructor frees
        // whatever a half-finished init made, as ids still at 0 are skipped.
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    safeRelease(_texture);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, unsigned int depthStencilFormat) {
    if (width <= 0 || height <= 0) return false;
    _texture = new Texture2D();
    // Null data allocates storage without filling it, so the texels are undefined until the clear
    // below.
    if (!_texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, width, height,
                                Size(static_cast<float>(width), static_cast<float>(height)), true)) {
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    // Only zero or nonzero matters here: the value itself is not passed to GL.
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Restored before the completeness test returns, so the failure path also leaves the caller's
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        outputDebugLine("[RenderTexture] framebuffer incomplete");
        return false;
    }
    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) return false;
    // Framebuffer rows run bottom to top: flip so the capture shows upright.
    _sprite->setFlippedY(true);
    // Blending into the transparent texture leaves colours already multiplied by alpha: white at
    // alpha 0.5 is stored as 0.5 in all four channels. Multiplying by alpha again when the sprite
    // is drawn would darken it to 0.25.
    _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    addChild(_sprite);
    setContentSize(_texture->getContentSize());
    return true;
}

void RenderTexture::begin() {
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    const Size win = director->getWinSizeInPixels();
    const float widthRatio = win.width / static_cast<float>(_texture->getPixelsWide());
    const float heightRatio = win.height / static_cast<float>(_texture->getPixelsHigh());
    Mat4 scale;
    // The bounds are the inverse ratios, so the matrix scales by the ratio: an 800-pixel window
    // and a 200-pixel texture give 4, bounds of -0.25 and 0.25, and x scaled by 2 / 0.5 = 4.
    Mat4::createOrthographicOffCenter(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio,
                                      -1.0f, 1.0f, &scale);
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, scale);
    // Copied now because end() pops both stacks during the visit, before the queued commands run.
    _projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _modelView = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    Renderer* renderer = director->getRenderer();
    _groupCommand.init(_globalZOrder);
    // Added before pushGroup() so that it lands in the enclosing queue, from which the group is
    // reached; the begin command, added after, goes into the group's own queue.
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());
    _beginCommand.init(_globalZOrder);
    // The callback holds a bare this, so the object must still exist when render() runs.
    _beginCommand.func = [this] { onBegin(); };
    renderer->addCommand(&_beginCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _clearOnBegin = true;
    _clearColor = Color4F(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    _endCommand.init(_globalZOrder);
    _endCommand.func = [this] { onEnd(); };
    // Must come before popGroup(), or the end command would land in the enclosing queue instead of
    // the group's.
    renderer->addCommand(&_endCommand);
    renderer->popGroup();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onBegin() {
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // By render time the stacks no longer hold what begin() saw, and quads are mapped by whatever
    // projection is on top, so the captured matrices are loaded over a pushed copy that onEnd()
    // pops.
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _projection);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelView);
    // Queried when the group runs, since the target may be another offscreen framebuffer rather
    // than 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFramebuffer);
    glGetIntegerv(GL_VIEWPORT, _oldViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _texture->getPixelsWide(), _texture->getPixelsHigh());
    if (_clearOnBegin) {
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | (_depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u));
        // One request clears once; a later plain begin() draws over the existing contents.
        _clearOnBegin = false;
    }
}

void RenderTexture::onEnd() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFramebuffer));
    glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    Director* director = Director::getInstance();
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

bool RenderTexture::saveToFile(const std::string& path) {
    const int w = _texture->getPixelsWide();
    const int h = _texture->getPixelsHigh();
    // Widened before multiplying: 32768 by 16384 pixels need 2^31 bytes, one more than a 32-bit
    // int holds.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Keeps rows tightly packed, as the stride below assumes; an alignment of 8 would pad the
    // 12-byte rows of a 3-pixel-wide texture to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Bottom row first in GL; the file wants the top row first.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t stride = static_cast<size_t>(w) * 4u;
    // With h = 3, row 0 is copied to row 2, row 1 stays, and row 2 goes to row 0.
    for (int row = 0; row < h; ++row) {
        std::copy_n(pixels.data() + stride * static_cast<size_t>(row), stride,
                    flipped.data() + stride * static_cast<size_t>(h - 1 - row));
    }
    Image image;
    return image.initWithRawData(flipped.data(), flipped.size(), w, h, 8, true) && image.saveToFile(path, false);
}

}  // namespace fw
