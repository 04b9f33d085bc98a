#pragma once
// The offscreen driver: an OpenGL compatibility context from EGL on Mesa's surfaceless platform
// (no display server) that renders into a framebuffer object of the frame size. The FBO plays the
// role of the window's default framebuffer: it follows setFrameSize, setWindowed and
// setFullscreen, so resolution policies behave exactly as in a window. Its storage is allocated
// when the framebuffer is first handed out (getDefaultFramebuffer, bindDefaultFramebuffer, pixel
// reads), at the frame size of that moment; from then on it follows every size change at once.
#include <memory>
#include <string>

#include "gl/GLView.h"

namespace fw {

class GLViewEGL : public GLView {
public:
    // Autoreleased view with a current context and a width x height frame, or null (with a log line)
    // when EGL or the GL entry points are unavailable.
    static GLViewEGL* create(int width, int height);
    // Mesa's surfaceless display, initialised (which loads the driver); EGL_NO_DISPLAY when there
    // is none or it cannot be initialised. Nothing is logged.
    static void* initialiseDisplay();
    // On the calling thread: binds the OpenGL API and makes a compatibility context with a config
    // of the attributes' sizes, current without a surface. EGL_NO_CONTEXT with the reason in
    // failure when it cannot; nothing is logged.
    static void* createContext(void* display, const GLContextAttrs& attrs, std::string& failure);
    // Loads the GL entry points through the current context; false with the reason in failure.
    static bool loadEntryPoints(std::string& failure);
    ~GLViewEGL() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    // Destroys the framebuffer and the context. The view stays usable as an object only.
    void end() override;
    // Finishes the frame's GL work; nothing is presented.
    void swapBuffers() override;
    void setFrameSize(float width, float height) override;
    void setFullscreen() override;
    void setWindowed(int width, int height) override;
    bool isFullscreen() const override { return _fullscreen; }
    Size getMonitorSize() const override;
    // An EGL context made with the view's as its share context, surfaceless like it.
    std::unique_ptr<GLSharedContext> createSharedContext() override;
    // Allocates the storage first when it does not have the frame size yet.
    unsigned int getDefaultFramebuffer() const override;

private:
    GLViewEGL() = default;
    bool initContext(int width, int height);
    // createContext and loadEntryPoints with the context attributes in force; on failure logs the
    // reason, gives the display up and answers EGL_NO_CONTEXT.
    static void* createContextWithEntryPoints(void* display);
    void createFramebuffer(int width, int height);
    void resizeFramebuffer(int width, int height);
    // Gives the renderbuffers storage of the target size unless they have it already.
    void allocateStorage() const;

    void* _display = nullptr;  // EGLDisplay
    void* _context = nullptr;  // EGLContext
    unsigned int _framebuffer = 0;
    unsigned int _colorBuffer = 0;
    unsigned int _depthStencilBuffer = 0;
    int _targetWidth = 0;  // the frame size in pixels the storage must have
    int _targetHeight = 0;
    // Size of the renderbuffers' storage, 0 x 0 until first allocated (see getDefaultFramebuffer).
    mutable int _storageWidth = 0;
    mutable int _storageHeight = 0;
    bool _fullscreen = false;
};

}  // namespace fw
