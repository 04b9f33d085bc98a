#pragma once
// The window driver: a GLFW window with a compatibility-profile context, entry points loaded by
// GLEW. Needs an X display. Minimising and restoring the window are reported through the
// minimise callback (the application's background and foreground); focus changes are not. Mouse,
// wheel and keys become touch, mouse and key events inside pollEvents (GLView's input entry).
//
// The window system's callbacks only record what they report while its event poll runs; the
// events are handled, in order, once the poll has returned. So no game code (a script hook of a
// key or a touch) ever runs inside the poll, and a game script that does not return may have the
// window polled for its close button from within (pollCloseOnly), the other events waiting for
// the loop's next pollEvents. The events of one pollEvents are one input batch (GLView::
// beginInputBatch): a key or button pressed and released within it comes up at the next one.
#include <deque>
#include <functional>
#include <memory>

#include "gl/GLView.h"

namespace fw {

class GLViewImpl : public GLView {
public:
    // Autoreleased view with an open window of rect's size times the zoom factor, or null (with a
    // log line) when no window can be opened.
    static GLViewImpl* createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false);
    ~GLViewImpl() override;

    bool isOpenGLReady() const override { return _window != nullptr; }
    void end() override;
    void swapBuffers() override;
    void pollEvents() override;
    void pollCloseOnly() override;
    bool windowShouldClose() const override;
    GLFWwindow* getNativeWindow() const override { return _window; }
    // The context of a hidden 1 x 1 window made with the view's window as its share.
    std::unique_ptr<GLSharedContext> createSharedContext() override;

    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    void setFullscreen() override;
    void setWindowed(int width, int height) override;
    bool isFullscreen() const override;
    Size getMonitorSize() const override;
    bool setIcon(const std::string& path) override;
    std::string getTitle() const override;
    // The window's size in screen coordinates as the window system reports it.
    Size getWindowSize() const;
    bool isResizable() const;

private:
    GLViewImpl() = default;
    bool initWithRect(const std::string& title, const Rect& rect, float frameZoomFactor, bool resizable);
    void onFramebufferResized(int width, int height);
    // Mouse, wheel, keys and close go to GLView's input entry points.
    void installInputCallbacks();
    // What a callback reports: held while the window system's poll runs, handled at once when the
    // callback comes from another call (a change of window mode).
    void deliver(std::function<void()> event);
    // The window system's poll, its events held.
    void pollHoldingEvents();
    // Handles the held events in order, also those that a poll from within adds meanwhile.
    void handleHeldEvents();

    GLFWwindow* _window = nullptr;
    std::deque<std::function<void()>> _heldEvents;
    bool _polling = false;
    bool _changingMode = false;
    bool _frameShown = false;
};

}  // namespace fw
