/*
 * Holds what the window and offscreen drivers share: choosing between them, fitting the design
 * size into the frame, passing on input and reading the frame back. Changes of frame size or
 * design size both end in updateDesignResolution, which works out scale, win size and viewport
 * together and then tells the camera, the Director and the resize callback. Input events are
 * handed to one DesktopInput made on demand. When a driver ends, releaseContextResources empties
 * the caches that hold GL objects, which needs the context to be current still.
 */
#include "gl/GLView.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gl/GLHeaders.h"
#include "gl/GLViewEGL.h"
#include "gl/GLViewImpl.h"
#include "app/Director.h"
#include "gl/GLProgramCache.h"
#include "gl/GLProgramState.h"
#include "gl/GLSharedContext.h"
#include "gl/GLStateCache.h"
#include "input/DesktopInput.h"
#include "label/BMFontConfiguration.h"
#include "os/DebugOutput.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"
#include "renderer/TextureStorage.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Camera.h"
#include "3d/Sprite3DCache.h"

namespace fw {

namespace {
GLContextAttrs g_contextAttrs;
}

GLView::GLView() = default;

GLView::~GLView() = default;

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { g_contextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return g_contextAttrs; }

// The environment variable is looked at first; a value other than the two known ones is ignored
// and the display decides. An empty DISPLAY counts as no display.
bool GLView::windowDriverSelected() {
    const char* forced = std::getenv("JX_GL_DRIVER");
    if (forced && std::strcmp(forced, "offscreen") == 0) return false;
    if (forced && std::strcmp(forced, "window") == 0) return true;
    const char* display = std::getenv("DISPLAY");
    return display && display[0] != '\0';
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor, bool resizable) {
    if (windowDriverSelected()) {
        return GLViewImpl::createWithRect(title, rect, frameZoomFactor, resizable);
    }
    // The offscreen framebuffer takes whole pixels, so fractions of the size are cut off; the zoom
    // factor and resizable only matter to a window.
    GLViewEGL* view = GLViewEGL::create(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (view) view->_title = title;
    return view;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setFrameZoomFactor(float zoomFactor) {
    assert(zoomFactor > 0.0f);
    _frameZoomFactor = zoomFactor;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    assert(width > 0.0f && height > 0.0f);
    // The size asked for is kept apart from the adjusted one, so each later frame change starts
    // from the request and not from an earlier, rounded result.
    _requestedDesignSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolution();
}

// Example for a frame of 1920 x 1080 and a design of 960 x 640, where sx is 2 and sy is 1.6875.
// NO_BORDER scales by 2, giving a viewport of 1920 x 1280 at (0, -100). SHOW_ALL scales by 1.6875,
// giving 1620 x 1080 at (150, 0). FIXED_WIDTH keeps 2 and makes the design 960 x 540.
void GLView::updateDesignResolution() {
    const Size frame = _frameSize;
    Size design = _requestedDesignSize;
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN || design.width <= 0.0f || design.height <= 0.0f ||
        frame.width <= 0.0f || frame.height <= 0.0f) {
        // Until a policy is chosen the game sees the real frame at scale 1.
        _designResolutionSize = design.width > 0.0f ? design : frame;
        _winSize = frame;
        _scaleX = _scaleY = 1.0f;
        _viewPortRect = Rect(0.0f, 0.0f, frame.width, frame.height);
    } else {
        float sx = frame.width / design.width;
        float sy = frame.height / design.height;
        switch (_resolutionPolicy) {
            case ResolutionPolicy::NO_BORDER: sx = sy = std::max(sx, sy); break;
            case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
            case ResolutionPolicy::FIXED_HEIGHT:
                sx = sy;
                // Rounded up to whole points so that the design covers the frame: 1920 / 1.6875 is
                // 1137.8 and becomes 1138. The viewport is then a fraction of a pixel wider than
                // the frame and its origin slightly negative.
                design.width = std::ceil(frame.width / sx);
                break;
            case ResolutionPolicy::FIXED_WIDTH:
                sy = sx;
                design.height = std::ceil(frame.height / sy);
                break;
            // Keeps the two scales as they are, so the picture may be stretched along one axis.
            // UNKNOWN was already taken by the branch above.
            case ResolutionPolicy::EXACT_FIT:
            case ResolutionPolicy::UNKNOWN: break;
        }
        _scaleX = sx;
        _scaleY = sy;
        _designResolutionSize = design;
        _winSize = design;
        const float vpW = design.width * sx;
        const float vpH = design.height * sy;
        _viewPortRect = Rect((frame.width - vpW) / 2.0f, (frame.height - vpH) / 2.0f, vpW, vpH);
    }
    Camera::setDefaultViewport(_viewPortRect);
    // A view the Director is not using must not change the Director's window size.
    if (Director* director = Director::peekInstance(); director && director->getOpenGLView() == this) {
        director->setWinSize(_winSize);
    }
    // Comes last, so the callback already sees the new scale, win size and viewport.
    if (_resizeCallback) _resizeCallback();
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    // Scales the points to pixels and shifts by the viewport origin. With a scale of 2 and an
    // origin of (0, -100), the point (10, 60) lands on pixel (20, 20). Rounding to nearest keeps
    // small float errors from costing a pixel, as a cast would.
    glViewport(static_cast<GLint>(std::lround(x * _scaleX + _viewPortRect.origin.x)),
               static_cast<GLint>(std::lround(y * _scaleY + _viewPortRect.origin.y)),
               static_cast<GLsizei>(std::lround(w * _scaleX)), static_cast<GLsizei>(std::lround(h * _scaleY)));
}

void GLView::bindDefaultFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, getDefaultFramebuffer()); }

std::unique_ptr<GLSharedContext> GLView::createSharedContext() { return nullptr; }

void GLView::releaseContextResources() {
    // The model records hold vertex buffers and program states made in this context.
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    SpriteFrameCache::destroyInstance();
    BMFontConfiguration::purgeCache();
    // Waits for a texture's storage still being made on the storage thread, which lets its shared
    // context go.
    TextureStorage::shutDown();
    TextureCache::destroyInstance();
    GLProgramState::purgeSharedStates();
    GLProgramCache::destroyInstance();
    Renderer::getInstance()->releaseGLObjects();
    // Stays last, since the releases above may still use the state cache. A later context can hand
    // out the same ids, which must not match bindings remembered from this one.
    GL::invalidateStateCache();
}

void GLView::notifyMinimized(bool minimized) {
    if (_minimizeCallback) _minimizeCallback(minimized);
}

DesktopInput& GLView::input() {
    // The handlers below all go through here, so whichever event arrives first makes the object.
    if (!_input) _input = std::make_unique<DesktopInput>(*this);
    return *_input;
}

void GLView::handleMouseMove(double x, double y) { input().cursorMoved(x, y); }

void GLView::handleMouseButton(int button, int action) { input().mouseButton(button, action); }

void GLView::handleMouseScroll(double xOffset, double yOffset) { input().scrolled(xOffset, yOffset); }

void GLView::handleKey(int key, int action) { input().key(key, action); }

void GLView::handleIconify(bool iconified) {
    if (iconified) input().cancelTouch();
    notifyMinimized(iconified);
}

void GLView::handleClose() { input().cancelTouch(); }

void GLView::beginInputBatch() { input().beginBatch(); }

void GLView::endInputBatch() { input().endBatch(); }

std::vector<uint8_t> GLView::readPixels(const Rect& rect) {
    const int w = static_cast<int>(rect.size.width);
    const int h = static_cast<int>(rect.size.height);
    // Negative sizes count as zero, and the product is formed in size_t so that a large rectangle
    // does not overflow int. A rectangle without area gives an empty vector.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4u);
    if (pixels.empty() || !isOpenGLReady()) return pixels;
    GLint previous = 0;
    // The caller may be drawing into another framebuffer, so its binding is remembered here and
    // put back after the read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, getDefaultFramebuffer());
    // Makes GL pack the rows without padding, as the buffer size assumes. With an alignment of 8,
    // a row 3 pixels wide (12 bytes) would take 16 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(rect.origin.x), static_cast<GLint>(rect.origin.y), w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

bool GLView::saveScreenshot(const std::string& path) {
    const int w = static_cast<int>(_frameSize.width);
    const int h = static_cast<int>(_frameSize.height);
    std::vector<uint8_t> pixels = readPixels(Rect(0.0f, 0.0f, _frameSize.width, _frameSize.height));
    if (pixels.empty()) {
        outputDebugLine(("[GLView] screenshot failed, no frame: " + path).c_str());
        return false;
    }
    // GL rows run bottom to top; PNG rows top to bottom.
    const size_t stride = static_cast<size_t>(w) * 4u;
    std::vector<uint8_t> flipped(pixels.size());
    for (int row = 0; row < h; ++row) {
        // Row 0, the bottom one, goes to the last place: with h = 3 the rows 0, 1, 2 land at 2, 1,
        // 0.
        std::memcpy(flipped.data() + stride * static_cast<size_t>(h - 1 - row), pixels.data() + stride * static_cast<size_t>(row),
                    stride);
    }
    // stb returns 0 when the file could not be written.
    if (stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(stride)) == 0) {
        outputDebugLine(("[GLView] screenshot failed, cannot write: " + path).c_str());
        return false;
    }
    return true;
}

}  // namespace fw
