#pragma once
// The view the Director draws into: a GL context with its default framebuffer (a window or an
// offscreen framebuffer) plus the design-resolution maths that maps game points to frame pixels.
//
// Frame: the framebuffer size in pixels. Design: the size in points the game is written for.
// Win size: the design size after the policy adjusted it (FIXED_WIDTH / FIXED_HEIGHT stretch one
// axis); this is what the Director reports. Viewport: the win size times the scale, centred in
// the frame (its origin is negative when the design overflows the frame, as with NO_BORDER).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "base/Ref.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "gl/GLContextAttrs.h"
#include "gl/ResolutionPolicy.h"

struct GLFWwindow;

namespace fw {

class DesktopInput;
class GLSharedContext;

class GLView : public Ref {
public:
    ~GLView() override;

    // Attributes used by every context created afterwards.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Picks the driver: a GLFW window when an X display is available, the offscreen EGL driver
    // otherwise. The environment variable JX_GL_DRIVER ("window" or "offscreen") forces one.
    // Returns an autoreleased view, or null when no context could be created.
    static GLView* createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor = 1.0f,
                                  bool resizable = false);
    // True when createWithRect would open a window.
    static bool windowDriverSelected();

    virtual bool isOpenGLReady() const = 0;
    virtual void end() = 0;
    virtual void swapBuffers() = 0;
    virtual void pollEvents() {}
    // Takes a close from the window system and keeps every other event for the next pollEvents
    // (see FrameDriver::pollCloseOnly). Nothing without a window.
    virtual void pollCloseOnly() {}
    virtual bool windowShouldClose() const { return _closeRequested; }
    // Asks the application loop to end after the current frame.
    void requestClose() { _closeRequested = true; }
    virtual GLFWwindow* getNativeWindow() const { return nullptr; }
    // On the main thread, while the view's context is current: a context sharing the view's
    // objects, for another thread (see GLSharedContext); null when none can be made (a log line
    // says why).
    virtual std::unique_ptr<GLSharedContext> createSharedContext();

    // Frame (pixels). Changing it recomputes the design maths with the current policy.
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameZoomFactor(float zoomFactor);
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    // Full screen on the monitor the view is on, in that monitor's current mode; windowed at the
    // given size, centred on that monitor. The offscreen driver resizes its framebuffer.
    virtual void setFullscreen() = 0;
    virtual void setWindowed(int width, int height) = 0;
    virtual bool isFullscreen() const { return false; }
    // Size in pixels of the monitor the view is on (a fixed 1920 x 1080 offscreen).
    virtual Size getMonitorSize() const = 0;
    // Window icon from an image file; a missing or unreadable file leaves the default icon.
    // False when there is no window or the file is not a readable image (PNG, JPEG, or an .ico
    // holding PNG or 32-bit bitmap images).
    virtual bool setIcon(const std::string& path) {
        (void)path;
        return false;
    }
    virtual std::string getTitle() const { return _title; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy's adjustment (the size given when the policy is UNKNOWN).
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    // The Director's window size in points.
    const Size& getWinSize() const { return _winSize; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // NO_BORDER: the frame divided by the scale, centred on the window; else the window itself.
    Size getVisibleSize() const {
        if (_resolutionPolicy != ResolutionPolicy::NO_BORDER) return _winSize;
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    Vec2 getVisibleOrigin() const {
        if (_resolutionPolicy != ResolutionPolicy::NO_BORDER) return Vec2(0.0f, 0.0f);
        const Size visible = getVisibleSize();
        return Vec2((_winSize.width - visible.width) / 2.0f, (_winSize.height - visible.height) / 2.0f);
    }

    // Sets the GL viewport to a rectangle given in design points.
    void setViewPortInPoints(float x, float y, float w, float h);
    // Binds the framebuffer this view presents (0 for a window, the offscreen FBO otherwise).
    virtual void bindDefaultFramebuffer();
    virtual unsigned int getDefaultFramebuffer() const { return 0; }

    // Reads RGBA8 pixels of the default framebuffer. The rectangle is in frame pixels with the
    // origin at the bottom left; rows come bottom to top as GL stores them.
    std::vector<uint8_t> readPixels(const Rect& rect);
    // Writes the whole frame as a PNG file, top row first. False (and a log line) on failure.
    bool saveScreenshot(const std::string& path);

    // Called with true when the window is minimised and false when it is restored (the
    // application's background and foreground). Focus changes are not reported.
    void setMinimizeCallback(std::function<void(bool minimized)> callback) { _minimizeCallback = std::move(callback); }

    // Called after every recomputation of the design maths (frame or design change).
    void setResizeCallback(std::function<void()> callback) { _resizeCallback = std::move(callback); }

    // Input as the window system reports it, in GLFW's numbers: positions in frame pixels from
    // the top-left, GLFW mouse buttons, keys and actions (press, release, repeat). Turned into
    // touches (the left button is touch 0), mouse and key events and dispatched at once through
    // the Director's event dispatcher (see input/DesktopInput.h). The window driver's callbacks
    // call these; tests call them to click a pixel of an offscreen frame as a user clicks a window.
    void handleMouseMove(double x, double y);
    // At the position of the last mouse move.
    void handleMouseButton(int button, int action);
    void handleMouseScroll(double xOffset, double yOffset);
    void handleKey(int key, int action);
    // Minimising cancels a touch in progress, then calls the minimise callback; restoring only
    // calls it.
    void handleIconify(bool iconified);
    // The window is closing: a touch in progress is cancelled.
    void handleClose();
    // The driver's poll hands its events over between these two as one batch: a key or button
    // pressed and released within it is let go at the start of the next batch, after a frame has
    // seen it down (input/DesktopInput.h). Tests call them as the poll does.
    void beginInputBatch();
    void endInputBatch();

protected:
    GLView();
    // Drops every cached GL object (programs, textures, frames, model records, renderer buffers)
    // while the context is still current; drivers call it when they end.
    static void releaseContextResources();
    void updateDesignResolution();
    void notifyMinimized(bool minimized);

    std::string _title;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
    Size _requestedDesignSize;
    Size _designResolutionSize;
    Size _winSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    bool _closeRequested = false;
    std::function<void(bool)> _minimizeCallback;
    std::function<void()> _resizeCallback;

private:
    DesktopInput& input();

    std::unique_ptr<DesktopInput> _input;  // made on first input
};

}  // namespace fw
