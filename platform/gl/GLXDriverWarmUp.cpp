// Compiled on its own, outside the unity batches: Xlib's headers define macros (None, Bool,
// Status, Success, Always) that other files of the library use as names.
#include "gl/GLXDriverWarmUp.h"

#include <GL/glx.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace fw {

void* GLXDriverWarmUp::connectDisplay() {
    if (!glfwInit()) return nullptr;
    return glfwGetX11Display();
}

void GLXDriverWarmUp::warmDisplay(void* display) {
    auto* x11 = static_cast<Display*>(display);
    if (!x11) return;
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(x11, DefaultScreen(x11), &count);
    if (configs) XFree(configs);
}

void GLXDriverWarmUp::disconnectDisplay() { glfwTerminate(); }

}  // namespace fw
