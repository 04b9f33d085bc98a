// Compiled on its own, outside the unity batches: Xlib's headers define macros (None, Bool,
// Status, Success, Always) that other files of the library use as names.
#include "gl/GLXDriverWarmUp.h"

#include "gl/GlfwStart.h"

#include <GL/glx.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <sstream>
#include <string>

namespace fw {

namespace {

// The entry points of the compile, looked up here: GLEW's are loaded only once the view has its
// context, on the main thread.
struct GLXWarmUpShaderCalls {
    GLuint (*createShader)(GLenum) = nullptr;
    void (*shaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*) = nullptr;
    void (*compileShader)(GLuint) = nullptr;
    void (*deleteShader)(GLuint) = nullptr;

    template <typename Call>
    static bool find(Call& call, const char* name) {
        call = reinterpret_cast<Call>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
        return call != nullptr;
    }
    bool load() {
        return find(createShader, "glCreateShader") && find(shaderSource, "glShaderSource") &&
               find(compileShader, "glCompileShader") && find(deleteShader, "glDeleteShader");
    }
};

// Whether the screen's OpenGL is rendered by a driver in this process, which is what has a
// compiler to set up. Mesa lists GLX_MESA_query_renderer for such screens only. A context the X
// server would make instead (indirect rendering) can be refused with an X error, and this thread
// catches none: it would reach Xlib's default handler and end the process, while the view's GLFW
// catches the errors of its own context and reports a window it cannot make.
bool glxWarmUpRendersDirectly(Display* x11) {
    const char* extensions = glXQueryExtensionsString(x11, DefaultScreen(x11));
    if (!extensions) return false;
    std::istringstream names(extensions);
    std::string name;
    while (names >> name) {
        if (name == "GLX_MESA_query_renderer") return true;
    }
    return false;
}

}  // namespace

void* GLXDriverWarmUp::connectDisplay() {
    if (!startGlfw()) return nullptr;
    return glfwGetX11Display();
}

void GLXDriverWarmUp::disconnectDisplay() { glfwTerminate(); }

GLXDriverWarmUp::~GLXDriverWarmUp() {
    auto* x11 = static_cast<Display*>(display_);
    if (context_) glXDestroyContext(x11, static_cast<GLXContext>(context_));
    if (buffer_) glXDestroyPbuffer(x11, buffer_);
}

bool GLXDriverWarmUp::warmDisplay() {
    auto* x11 = static_cast<Display*>(display_);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(x11, DefaultScreen(x11), &count);
    if (!configs) return false;
    XFree(configs);
    return count > 0;
}

void GLXDriverWarmUp::warmCompiler() {
    auto* x11 = static_cast<Display*>(display_);
    if (!glxWarmUpRendersDirectly(x11)) return;
    const int configAttribs[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(x11, DefaultScreen(x11), configAttribs, &count);
    if (!configs) return;
    if (count > 0) {
        const int bufferAttribs[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        buffer_ = glXCreatePbuffer(x11, configs[0], bufferAttribs);
        context_ = glXCreateNewContext(x11, configs[0], GLX_RGBA_TYPE, nullptr, True);
    }
    XFree(configs);
    GLXWarmUpShaderCalls calls;
    if (!buffer_ || !context_ || !calls.load()) return;
    if (!glXMakeContextCurrent(x11, buffer_, buffer_, static_cast<GLXContext>(context_))) return;
    const GLchar* source = "void main() { gl_FragColor = vec4(1.0); }";
    const GLuint shader = calls.createShader(GL_FRAGMENT_SHADER);
    calls.shaderSource(shader, 1, &source, nullptr);
    calls.compileShader(shader);
    calls.deleteShader(shader);
    glXMakeContextCurrent(x11, None, None, nullptr);
}

}  // namespace fw
