/*
 * Opens a GLFW window with an OpenGL context, loads the GL entry points with GLEW and turns window
 * system callbacks into calls on the view. Each installed callback finds its view through the
 * window's user pointer and hands a closure to deliver, which queues it during a poll and
 * otherwise runs it at once; pollEvents drains the queue after polling. The base class holds the
 * frame size in unzoomed units, while GLFW is given that size times _frameZoomFactor, so sizes are
 * multiplied or divided on the way through. Teardown runs from GL resources to window to GLFW, and
 * end() may be called repeatedly.
 */
#include "gl/GLViewImpl.h"

#include "gl/GLHeaders.h"
// GLEW must come before GLFW's own GL header.
#include <GLFW/glfw3.h>

#include <vector>

#include "gl/GLDriverWarmUp.h"
#include "gl/GlfwStart.h"
#include "gl/GLSharedContext.h"
#include "gl/IconLoader.h"

#include <cmath>
#include <string>

#include "os/DebugOutput.h"

namespace fw {

namespace {

// The OpenGL version the window's context is asked for.
constexpr int kContextMajor = 2;
constexpr int kContextMinor = 1;

void viewLogLine(const std::string& text) { outputDebugLine(("[GLViewImpl] " + text).c_str()); }

// Why GLFW's last call on this thread failed, as ": <reason>" for a log line; empty when GLFW
// gave none. A context of the version asked for that the display does not offer is named as such:
// GLX's own words for it ("GLXBadFBConfig") do not tell a player that the machine's OpenGL is too
// old.
std::string glfwFailureReason(int majorVersion, int minorVersion) {
    // glfwGetError clears the stored error as it returns it, so the reason can be fetched once per
    // failure and must be read before other GLFW calls can replace it.
    const char* description = nullptr;
    const int code = glfwGetError(&description);
    if (code == GLFW_NO_ERROR) return {};
    const std::string text = description ? description : "error " + std::to_string(code);
    // With 2 and 1 passed in, the text names "version 2.1" and keeps GLFW's own description in
    // brackets.
    if (code == GLFW_VERSION_UNAVAILABLE) {
        return ": this display's OpenGL does not offer version " + std::to_string(majorVersion) + "." +
               std::to_string(minorVersion) + ", which the player needs (" + text + ")";
    }
    return ": " + text;
}

// Ends GLFW, which closes its display: a driver warm-up's context on that display goes first.
void terminateViewGlfw() {
    GLDriverWarmUp::waitForDriver();
    glfwTerminate();
}

// Null for a window without a user pointer, such as the hidden ones of createSharedContext, hence
// the check in each callback.
GLViewImpl* viewOf(GLFWwindow* window) { return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window)); }

// The monitor holding the window's centre, else the primary one.
GLFWmonitor* monitorOf(GLFWwindow* window) {
    // A null window is allowed and goes straight to the primary monitor, which is itself null when
    // no monitor is connected.
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (window) {
        int x = 0, y = 0, w = 0, h = 0;
        glfwGetWindowPos(window, &x, &y);
        glfwGetWindowSize(window, &w, &h);
        // A window at x = 1800 that is 400 wide has its centre at 2000. With two 1920-wide
        // monitors side by side, the first covers 0 to 1919 and the second 1920 to 3839, so the
        // second is chosen.
        const int cx = x + w / 2;
        const int cy = y + h / 2;
        for (int i = 0; i < count; ++i) {
            int mx = 0, my = 0;
            glfwGetMonitorPos(monitors[i], &mx, &my);
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) return monitors[i];
        }
    }
    return glfwGetPrimaryMonitor();
}

// GLFW makes and destroys windows on the main thread only; their contexts may be current on any
// thread.
class GlfwSharedContext : public GLSharedContext {
public:
    explicit GlfwSharedContext(GLFWwindow* window) : _window(window) {}
    // GLFW requires that the context is not current on another thread at this point, so a thread
    // that used it calls releaseCurrent first.
    ~GlfwSharedContext() override { glfwDestroyWindow(_window); }
    GlfwSharedContext(const GlfwSharedContext&) = delete;
    GlfwSharedContext& operator=(const GlfwSharedContext&) = delete;

    bool makeCurrent() override {
        // glfwMakeContextCurrent returns nothing; asking for the current context afterwards is how
        // success is detected.
        glfwMakeContextCurrent(_window);
        return glfwGetCurrentContext() == _window;
    }
    void releaseCurrent() override { glfwMakeContextCurrent(nullptr); }

private:
    GLFWwindow* _window;
};

}  // namespace

GLViewImpl* GLViewImpl::createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor,
                                       bool resizable) {
    auto* view = new GLViewImpl();
    // On failure initWithRect leaves _window null and has already shut GLFW down where needed, so
    // the end() in the destructor does not do it twice.
    if (!view->initWithRect(title, rect, frameZoomFactor, resizable)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl::~GLViewImpl() { end(); }

bool GLViewImpl::initWithRect(const std::string& title, const Rect& rect, float frameZoomFactor, bool resizable) {
    // A warm-up started at process start may have initialised GLFW and be loading the driver on
    // its display; the window needs that driver.
    GLDriverWarmUp::waitForDisplay();
    if (!startGlfw()) {
        viewLogLine("cannot initialise GLFW (no display?)" + glfwFailureReason(kContextMajor, kContextMinor));
        return false;
    }
    const GLContextAttrs attrs = getGLContextAttrs();
    // Hints persist from one glfwCreateWindow to the next, so they are reset before this window's
    // own are set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
    // Version 2.1 without a profile hint yields the compatibility context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kContextMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kContextMinor);
    _title = title;
    _frameZoomFactor = frameZoomFactor;
    // Rounded rather than truncated: a width of 333 at zoom 1.5 is 499.5 and gives 500.
    const int width = static_cast<int>(std::lround(rect.size.width * frameZoomFactor));
    const int height = static_cast<int>(std::lround(rect.size.height * frameZoomFactor));
    _window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!_window) {
        viewLogLine("cannot open a " + std::to_string(width) + " x " + std::to_string(height) + " window" +
                    glfwFailureReason(kContextMajor, kContextMinor));
        terminateViewGlfw();
        return false;
    }
    // glewInit looks up entry points through the current context, so this has to come first.
    glfwMakeContextCurrent(_window);
    // Makes GLEW load entry points even where the driver's extension list does not announce them;
    // it is read by glewInit and must be set before it.
    glewExperimental = GL_TRUE;
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK && glewResult != 4) {
        viewLogLine("glewInit failed: " + std::to_string(glewResult));
        // The window goes before GLFW does, and _window is cleared so that end() finds nothing
        // left to destroy.
        glfwDestroyWindow(_window);
        _window = nullptr;
        terminateViewGlfw();
        return false;
    }
    // Set before any callback is installed, since GLFW takes plain functions and this pointer is
    // their only way back to the view.
    glfwSetWindowUserPointer(_window, this);
    glfwSetWindowIconifyCallback(_window, [](GLFWwindow* w, int iconified) {
        if (GLViewImpl* view = viewOf(w)) view->deliver([view, iconified] { view->handleIconify(iconified == GLFW_TRUE); });
    });
    installInputCallbacks();
    glfwSetFramebufferSizeCallback(_window, [](GLFWwindow* w, int fw, int fh) {
        if (GLViewImpl* view = viewOf(w)) view->deliver([view, fw, fh] { view->onFramebufferResized(fw, fh); });
    });
    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(_window, &fbWidth, &fbHeight);
    // The size actually granted may differ from the one requested, so the frame size is derived
    // from the framebuffer: 720 x 480 at zoom 0.75 is a 960 x 640 frame. The base version is
    // called because this class's setFrameSize would resize the window again.
    GLView::setFrameSize(static_cast<float>(fbWidth) / frameZoomFactor, static_cast<float>(fbHeight) / frameZoomFactor);
    glViewport(0, 0, fbWidth, fbHeight);
    return true;
}

// GLFW reports the cursor in window coordinates; on X11 the framebuffer has the window's size,
// so frame pixels are those divided by the zoom factor.
void GLViewImpl::installInputCallbacks() {
    glfwSetCursorPosCallback(_window, [](GLFWwindow* w, double x, double y) {
        if (GLViewImpl* view = viewOf(w)) {
            // The zoom factor is read when the event is handled, not when it is reported. At 0.75,
            // a cursor x of 360 becomes 480.
            view->deliver([view, x, y] { view->handleMouseMove(x / view->_frameZoomFactor, y / view->_frameZoomFactor); });
        }
    });
    glfwSetMouseButtonCallback(_window, [](GLFWwindow* w, int button, int action, int) {
        if (GLViewImpl* view = viewOf(w)) view->deliver([view, button, action] { view->handleMouseButton(button, action); });
    });
    glfwSetScrollCallback(_window, [](GLFWwindow* w, double xOffset, double yOffset) {
        if (GLViewImpl* view = viewOf(w)) {
            view->deliver([view, xOffset, yOffset] { view->handleMouseScroll(xOffset, yOffset); });
        }
    });
    glfwSetKeyCallback(_window, [](GLFWwindow* w, int key, int, int action, int) {
        if (GLViewImpl* view = viewOf(w)) view->deliver([view, key, action] { view->handleKey(key, action); });
    });
    // GLFW raises the should-close flag before calling this, so windowShouldClose already answers
    // true while handleClose is still waiting in the queue.
    glfwSetWindowCloseCallback(_window, [](GLFWwindow* w) {
        if (GLViewImpl* view = viewOf(w)) view->deliver([view] { view->handleClose(); });
    });
}

// The closures hold a plain pointer to the view and do not keep it alive; end() discards those
// still queued.
void GLViewImpl::deliver(std::function<void()> event) {
    if (_polling) {
        _heldEvents.push_back(std::move(event));
    } else {
        event();
    }
}

void GLViewImpl::pollHoldingEvents() {
    _polling = true;
    glfwPollEvents();
    _polling = false;
}

void GLViewImpl::handleHeldEvents() {
    beginInputBatch();
    while (!_heldEvents.empty()) {
        // Moved out and popped before it runs, so a handler that polls again or calls end(), which
        // clears the queue, does not destroy the closure being executed.
        const std::function<void()> event = std::move(_heldEvents.front());
        _heldEvents.pop_front();
        event();
    }
    endInputBatch();
}

std::unique_ptr<GLSharedContext> GLViewImpl::createSharedContext() {
    if (!_window) return nullptr;
    // Creates a window, so it belongs on the main thread. The version hints match those of the
    // view's window, whose objects the new context shares.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kContextMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kContextMinor);
    // GLFW leaves the calling thread's current context as it was.
    GLFWwindow* hidden = glfwCreateWindow(1, 1, "", nullptr, _window);
    // Keeps the invisible setting from carrying over to a window created later.
    glfwDefaultWindowHints();
    if (!hidden) {
        viewLogLine("cannot create a context sharing the window's");
        return nullptr;
    }
    return std::make_unique<GlfwSharedContext>(hidden);
}

void GLViewImpl::end() {
    _heldEvents.clear();
    if (!_window) return;
    // Runs while the window and its context still exist; destroying the window first would take
    // the context away from under it.
    releaseContextResources();
    glfwDestroyWindow(_window);
    _window = nullptr;
    terminateViewGlfw();
}

void GLViewImpl::swapBuffers() {
    if (!_window) return;
    glfwSwapBuffers(_window);
    // Reports only the first swap to the warm-up; later frames skip the call.
    if (!_frameShown) {
        _frameShown = true;
        GLDriverWarmUp::windowFrameShown();
    }
}

void GLViewImpl::pollEvents() {
    if (!_window) return;
    pollHoldingEvents();
    handleHeldEvents();
}

// GLFW notes the close button in the window's should-close flag, which the loop reads.
void GLViewImpl::pollCloseOnly() {
    if (_window) pollHoldingEvents();
}

bool GLViewImpl::windowShouldClose() const {
    // Either source is enough: a request recorded in the view, or GLFW's flag while there is a
    // window.
    return _closeRequested || (_window && glfwWindowShouldClose(_window));
}

void GLViewImpl::onFramebufferResized(int width, int height) {
    // Minimising reports a zero framebuffer: keep the last frame for the restore.
    if (_changingMode || width <= 0 || height <= 0) return;
    // The base version only records the size. Calling this class's setFrameSize would answer a
    // resize with another resize request.
    GLView::setFrameSize(static_cast<float>(width) / _frameZoomFactor, static_cast<float>(height) / _frameZoomFactor);
}

void GLViewImpl::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    // In fullscreen the window keeps the monitor's size and only the frame size changes. In a
    // window, a 960 x 640 frame at zoom 0.75 asks for 720 x 480.
    if (_window && !isFullscreen()) {
        // A size callback arriving inside the GLFW call is delivered at once and ignored by
        // onFramebufferResized, as the frame size is already set. One that arrives in a later poll
        // is handled normally.
        _changingMode = true;
        glfwSetWindowSize(_window, static_cast<int>(std::lround(width * _frameZoomFactor)),
                          static_cast<int>(std::lround(height * _frameZoomFactor)));
        _changingMode = false;
    }
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    GLView::setFrameZoomFactor(zoomFactor);
    // The frame size stays the same and the window is resized to fit it at the new zoom.
    if (_window && !isFullscreen()) setFrameSize(_frameSize.width, _frameSize.height);
}

// GLFW reports a monitor only for a fullscreen window, so the state is asked for rather than kept
// in a flag.
bool GLViewImpl::isFullscreen() const { return _window && glfwGetWindowMonitor(_window) != nullptr; }

void GLViewImpl::setFullscreen() {
    if (!_window) return;
    GLFWmonitor* monitor = monitorOf(_window);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (!mode) return;
    _changingMode = true;
    // Uses the monitor's current mode, so its resolution and refresh rate stay as they are.
    glfwSetWindowMonitor(_window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    _changingMode = false;
    // At zoom 0.75 a 1920 x 1080 monitor gives a 2560 x 1440 frame.
    GLView::setFrameSize(static_cast<float>(mode->width) / _frameZoomFactor,
                         static_cast<float>(mode->height) / _frameZoomFactor);
}

void GLViewImpl::setWindowed(int width, int height) {
    if (!_window) return;
    GLFWmonitor* monitor = glfwGetWindowMonitor(_window);
    // A fullscreen window returns to the monitor it fills; otherwise the one holding its centre is
    // used.
    if (!monitor) monitor = monitorOf(_window);
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitor, &mx, &my);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    // Centres the window on that monitor: 800 wide on a 1920-wide monitor starting at 1920 gives
    // 1920 + 560 = 2480. Unlike in setFrameSize, width and height are the window's own size, not
    // yet to be zoomed.
    const int x = mode ? mx + (mode->width - width) / 2 : mx;
    const int y = mode ? my + (mode->height - height) / 2 : my;
    _changingMode = true;
    glfwSetWindowAttrib(_window, GLFW_DECORATED, GLFW_TRUE);
    glfwSetWindowMonitor(_window, nullptr, x, y, width, height, GLFW_DONT_CARE);
    _changingMode = false;
    GLView::setFrameSize(static_cast<float>(width) / _frameZoomFactor, static_cast<float>(height) / _frameZoomFactor);
}

Size GLViewImpl::getMonitorSize() const {
    GLFWmonitor* monitor = _window ? glfwGetWindowMonitor(_window) : nullptr;
    if (!monitor) monitor = monitorOf(_window);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a monitor or video mode a fixed size is answered, the same one GLViewEGL reports.
    if (!mode) return Size(1920.0f, 1080.0f);
    return Size(static_cast<float>(mode->width), static_cast<float>(mode->height));
}

bool GLViewImpl::setIcon(const std::string& path) {
    if (!_window) return false;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!IconLoader::load(path, &rgba, &w, &h)) return false;
    // The image only points into rgba; GLFW copies the pixels before glfwSetWindowIcon returns, so
    // the local buffer may go afterwards.
    GLFWimage image{w, h, rgba.data()};
    glfwSetWindowIcon(_window, 1, &image);
    return true;
}

std::string GLViewImpl::getTitle() const { return _title; }

Size GLViewImpl::getWindowSize() const {
    int w = 0, h = 0;
    // Without a window the answer is 0 x 0.
    if (_window) glfwGetWindowSize(_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool GLViewImpl::isResizable() const { return _window && glfwGetWindowAttrib(_window, GLFW_RESIZABLE) == GLFW_TRUE; }

}  // namespace fw
