#include "gl/GLViewEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "gl/GLDriverWarmUp.h"
#include "gl/GLHeaders.h"
#include "gl/GLSharedContext.h"
#include "os/DebugOutput.h"

namespace fw {

namespace {

void eglLogLine(const std::string& text) { outputDebugLine(("[GLViewEGL] " + text).c_str()); }

EGLDisplay openSurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// A config with the context attributes' channel sizes, else any OpenGL config: surfaceless
// rendering goes to our own frame buffer object. Null when there is none.
EGLConfig chooseConfig(EGLDisplay display, const GLContextAttrs& attrs) {
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, attrs.redBits, EGL_GREEN_SIZE,
                                    attrs.greenBits, EGL_BLUE_SIZE, attrs.blueBits, EGL_ALPHA_SIZE, attrs.alphaBits,
                                    EGL_DEPTH_SIZE, attrs.depthBits, EGL_STENCIL_SIZE, attrs.stencilBits,
                                    EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyAttribs, &config, 1, &count) || count == 0) config = nullptr;
    }
    return config;
}

// OpenGL 3.0, compatibility profile: game shaders carry no #version and game code draws from
// client-side arrays.
const EGLint kEglContextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};

// An OpenGL 3.0 compatibility context, current without a surface; EGL_NO_CONTEXT when it cannot be
// made or made current, with the reason in failure.
EGLContext createCurrentContext(EGLDisplay display, EGLConfig config, std::string& failure) {
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kEglContextAttribs);
    if (context == EGL_NO_CONTEXT) {
        failure = "cannot create an OpenGL context";
        return EGL_NO_CONTEXT;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        failure = "cannot make the context current";
        eglDestroyContext(display, context);
        return EGL_NO_CONTEXT;
    }
    return context;
}

// Surfaceless like the view's context. EGL's API choice is per thread: the thread that makes it
// current binds the OpenGL API first.
class EglSharedContext : public GLSharedContext {
public:
    EglSharedContext(EGLDisplay display, EGLContext context) : _display(display), _context(context) {}
    ~EglSharedContext() override { eglDestroyContext(_display, _context); }
    EglSharedContext(const EglSharedContext&) = delete;
    EglSharedContext& operator=(const EglSharedContext&) = delete;

    bool makeCurrent() override {
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    }
    void releaseCurrent() override { eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

private:
    EGLDisplay _display;
    EGLContext _context;
};

}  // namespace

void* GLViewEGL::initialiseDisplay() {
    EGLDisplay display = openSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

void* GLViewEGL::createContext(void* display, const GLContextAttrs& attrs, std::string& failure) {
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failure = "EGL cannot bind the OpenGL API";
        return EGL_NO_CONTEXT;
    }
    return createCurrentContext(display, chooseConfig(display, attrs), failure);
}

bool GLViewEGL::loadEntryPoints(std::string& failure) {
    glewExperimental = GL_TRUE;
    // Debian's GLEW is built for GLX: with an EGL context it loads every GL entry point and then
    // reports GLEW_ERROR_NO_GLX_DISPLAY (4).
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK && glewResult != 4) {
        failure = "glewInit failed: " + std::to_string(glewResult);
        return false;
    }
    return true;
}

GLViewEGL* GLViewEGL::create(int width, int height) {
    auto* view = new GLViewEGL();
    if (!view->initContext(width, height)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewEGL::~GLViewEGL() { end(); }

void* GLViewEGL::createContextWithEntryPoints(void* display) {
    std::string failure;
    EGLContext context = createContext(display, getGLContextAttrs(), failure);
    if (context == EGL_NO_CONTEXT) {
        eglLogLine(failure);
        eglTerminate(display);
        return EGL_NO_CONTEXT;
    }
    if (!loadEntryPoints(failure)) {
        eglLogLine(failure);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
        return EGL_NO_CONTEXT;
    }
    return context;
}

bool GLViewEGL::initContext(int width, int height) {
    if (width <= 0 || height <= 0) {
        eglLogLine("invalid frame size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    // A warm-up started at process start may be initialising the same display, and may have made
    // (and warmed) the context this view is to use.
    GLDriverWarmUp::waitForDriver();
    EGLDisplay display = initialiseDisplay();
    if (display == EGL_NO_DISPLAY) {
        eglLogLine("no EGL surfaceless display");
        return false;
    }
    EGLContext context = GLDriverWarmUp::adoptContext(display, getGLContextAttrs());
    if (context == EGL_NO_CONTEXT) {
        context = createContextWithEntryPoints(display);
        if (context == EGL_NO_CONTEXT) return false;
    }
    _display = display;
    _context = context;
    createFramebuffer(width, height);
    _frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    updateDesignResolution();
    return true;
}

void GLViewEGL::createFramebuffer(int width, int height) {
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glGenRenderbuffers(1, &_depthStencilBuffer);
    // Attached without storage (binding a renderbuffer once makes it an object that can be
    // attached); they keep their attachments when storage comes.
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    resizeFramebuffer(width, height);
}

void GLViewEGL::resizeFramebuffer(int width, int height) {
    if (!_context) return;
    _targetWidth = width;
    _targetHeight = height;
    // Before the framebuffer is first handed out, a size change only records the size: start-up
    // sets the window mode (a new frame size) before the first frame, and the storage is then
    // allocated once, at the final size. Afterwards the storage follows at once, so that drawing
    // into the still-bound framebuffer lands in storage of the new size.
    if (_storageWidth > 0) allocateStorage();
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width, height);
}

void GLViewEGL::allocateStorage() const {
    if (_storageWidth == _targetWidth && _storageHeight == _targetHeight) return;
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _targetWidth, _targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _targetWidth, _targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    _storageWidth = _targetWidth;
    _storageHeight = _targetHeight;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        eglLogLine("offscreen framebuffer incomplete at " + std::to_string(_targetWidth) + " x " +
                std::to_string(_targetHeight));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

unsigned int GLViewEGL::getDefaultFramebuffer() const {
    if (_context) allocateStorage();
    return _framebuffer;
}

std::unique_ptr<GLSharedContext> GLViewEGL::createSharedContext() {
    if (!_context) return nullptr;
    auto display = static_cast<EGLDisplay>(_display);
    auto context = static_cast<EGLContext>(_context);
    // The config the view's context was made with (by the view or by the driver's warm-up).
    EGLint configId = 0;
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglQueryContext(display, context, EGL_CONFIG_ID, &configId)) {
        const EGLint attribs[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        if (!eglChooseConfig(display, attribs, &config, 1, &count) || count == 0) config = nullptr;
    }
    EGLContext shared = config ? eglCreateContext(display, config, context, kEglContextAttribs) : EGL_NO_CONTEXT;
    if (shared == EGL_NO_CONTEXT) {
        eglLogLine("cannot create a context sharing the view's");
        return nullptr;
    }
    return std::make_unique<EglSharedContext>(display, shared);
}

void GLViewEGL::end() {
    if (!_context) return;
    auto display = static_cast<EGLDisplay>(_display);
    releaseContextResources();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colorBuffer);
    glDeleteRenderbuffers(1, &_depthStencilBuffer);
    _framebuffer = _colorBuffer = _depthStencilBuffer = 0;
    _storageWidth = _storageHeight = 0;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(_context));
    eglTerminate(display);
    _context = nullptr;
    _display = nullptr;
}

void GLViewEGL::swapBuffers() {
    if (_context) glFinish();
}

void GLViewEGL::setFrameSize(float width, float height) {
    if (width >= 1.0f && height >= 1.0f) resizeFramebuffer(static_cast<int>(width), static_cast<int>(height));
    GLView::setFrameSize(width, height);
}

Size GLViewEGL::getMonitorSize() const { return Size(1920.0f, 1080.0f); }

void GLViewEGL::setFullscreen() {
    _fullscreen = true;
    const Size monitor = getMonitorSize();
    setFrameSize(monitor.width, monitor.height);
}

void GLViewEGL::setWindowed(int width, int height) {
    _fullscreen = false;
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace fw
