#include "gl/GLDriverWarmUp.h"

#include <EGL/egl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "gl/GLStateCache.h"
#include "gl/GLView.h"
#include "gl/GLViewEGL.h"
#include "gl/GLXDriverWarmUp.h"

namespace fw {

namespace {

// A context made and warmed by the warm-up thread, current on no thread, with the built-in
// programs it compiled (one reference each).
struct WarmedContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::vector<std::pair<const char*, GLProgram*>> programs;
};

std::mutex g_mutex;
// Never destroyed, like the objects a window warm-up waits on below: a process that exits while a
// warm-up thread still runs or waits must not destroy them under it (a joinable std::thread ends
// the process; a condition variable with a waiter blocks its destruction).
std::thread& g_thread = *new std::thread;
// Set by the warm-up thread before it ends, read only after it has been joined; deleted when a
// view takes the context or the warm-up object destroys it. A context left to the end of the
// process keeps its programs reachable from here.
WarmedContext* g_warmed = nullptr;
// Set when the view (or the warm-up's owner) waits for the warm-up: the steps that only spare the
// view work are then left to the view, which waits no longer than for the step under way.
std::atomic<bool> g_viewWaiting{false};
std::atomic<bool> g_running{false};
// Set when a window warm-up has connected GLFW to the display, cleared when a view waits for the
// warm-up (the view then owns GLFW).
std::atomic<bool> g_displayConnected{false};
// The window warm-up's stages, under g_stageMutex: the display is ready for the view's window
// once GLX is initialised on it (or that failed); the warm-up keeps its compiler context until it
// is released (g_viewWaiting).
std::mutex& g_stageMutex = *new std::mutex;
std::condition_variable& g_stageChanged = *new std::condition_variable;
bool g_displayReady = true;

bool warmUpViewWaiting() { return g_viewWaiting.load(); }

void setDisplayReady() {
    {
        const std::lock_guard<std::mutex> lock(g_stageMutex);
        g_displayReady = true;
    }
    g_stageChanged.notify_all();
}

// Sets g_viewWaiting and wakes a window warm-up waiting for it.
void releaseWarmUp() {
    {
        const std::lock_guard<std::mutex> lock(g_stageMutex);
        g_viewWaiting.store(true);
    }
    g_stageChanged.notify_all();
}

// The window driver's warm-up, on its thread: GLX initialised on GLFW's display, then the GLSL
// compiler's set-up in a context of its own, which lives until the warm-up is released (after the
// view's first frame, when the view's context has compiled its own programs).
void warmUpWindowDriver(void* display) {
    GLXDriverWarmUp warmUp(display);
    const bool ready = warmUp.warmDisplay();
    setDisplayReady();
    if (ready && !warmUpViewWaiting()) warmUp.warmCompiler();
    g_running.store(false);
    std::unique_lock<std::mutex> lock(g_stageMutex);
    g_stageChanged.wait(lock, [] { return g_viewWaiting.load(); });
}

constexpr EGLint kWarmUpTargetSize = 16;

// A sprite vertex as the renderer uploads it: position, colour, texture coordinates.
struct WarmUpVertex {
    GLfloat x, y, z;
    GLubyte color[4];
    GLfloat u, v;
};
static_assert(sizeof(WarmUpVertex) == 24, "sprite vertices are packed as 3 floats, 4 bytes, 2 floats");

const GLfloat kWarmUpIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const GLfloat kWarmUpZeros[16] = {};

// The draws go to a small pbuffer of the context's config, current with the context while they
// run: its colour, depth and stencil formats are those of the view's framebuffer, and it takes no
// GL object name, so the names the player's objects get stay those of a fresh context. Vertices
// and indices come from client memory and the image from texture object 0, for the same reason.
EGLSurface makeWarmUpTargetCurrent(EGLDisplay display, EGLContext context) {
    EGLint configId = 0;
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglQueryContext(display, context, EGL_CONFIG_ID, &configId)) return EGL_NO_SURFACE;
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    if (!eglChooseConfig(display, byId, &config, 1, &count) || count != 1) return EGL_NO_SURFACE;
    const EGLint size[] = {EGL_WIDTH, kWarmUpTargetSize, EGL_HEIGHT, kWarmUpTargetSize, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE) return EGL_NO_SURFACE;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        eglDestroySurface(display, surface);
        return EGL_NO_SURFACE;
    }
    return surface;
}

// The 2D queues' states, as the renderer sets them for sprites and custom drawing.
void setWarmUpSpriteStates() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

// A quad batch as the renderer draws one: position, normalised colour bytes and texture
// coordinates interleaved, 32-bit indices, an RGBA8 image with the textures' default sampling,
// premultiplied blending.
void drawSpriteQuad(GLuint program) {
    const WarmUpVertex vertices[4] = {{-1, 1, 0, {255, 255, 255, 255}, 0, 0},
                                      {-1, -1, 0, {255, 255, 255, 255}, 0, 1},
                                      {1, 1, 0, {255, 255, 255, 255}, 1, 0},
                                      {1, -1, 0, {255, 255, 255, 255}, 1, 1}};
    const GLuint indices[6] = {0, 1, 2, 2, 1, 3};
    const GLubyte texels[2 * 2 * 4] = {};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    constexpr auto stride = static_cast<GLsizei>(sizeof(WarmUpVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, &vertices[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, vertices[0].color);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].u);
    glUseProgram(program);
    const GLint projection = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_P_MATRIX);
    glUniformMatrix4fv(projection, 1, GL_FALSE, kWarmUpIdentity);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, indices);
    glUniformMatrix4fv(projection, 1, GL_FALSE, kWarmUpZeros);
    // Texture object 0 as a fresh context has it: no image, the initial sampling.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// A loading bar as immediate drawing draws it: positions from a client array, a uniform colour,
// straight-alpha blending, an outline and a filled rectangle.
void drawImmediateRect(GLuint program) {
    const GLfloat corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glUseProgram(program);
    const GLint mvp = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_MVP_MATRIX);
    const GLint color = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_COLOR);
    const GLint pointSize = glGetUniformLocation(program, "u_pointSize");
    glUniformMatrix4fv(mvp, 1, GL_FALSE, kWarmUpIdentity);
    glUniform4f(color, 0.75f, 0.75f, 0.75f, 0.75f);
    glUniform1f(pointSize, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINE_LOOP, 0, 4);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glUniformMatrix4fv(mvp, 1, GL_FALSE, kWarmUpZeros);
    glUniform4f(color, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform1f(pointSize, 0.0f);
}

// The viewport and scissor box, which making the context current with a surface for the first
// time sets to the surface's size.
struct WarmUpSurfaceBoxes {
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissor[4] = {0, 0, 0, 0};
    void read() {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
    }
};

// Every state the draws changed, back to a fresh context's; the state cache forgets what it
// believed.
void restoreWarmUpStates(const WarmUpSurfaceBoxes& boxes) {
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glDisableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glUseProgram(0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(boxes.viewport[0], boxes.viewport[1], boxes.viewport[2], boxes.viewport[3]);
    glScissor(boxes.scissor[0], boxes.scissor[1], boxes.scissor[2], boxes.scissor[3]);
    GL::invalidateStateCache();
}

// Each program a loading screen draws with, compiled, then drawn with once.
struct WarmUpStep {
    const char* program;
    void (*draw)(GLuint program);
};
const WarmUpStep kWarmUpSteps[] = {{GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, drawSpriteQuad},
                                   {GLProgram::SHADER_NAME_POSITION_U_COLOR, drawImmediateRect}};

// With the context current and no surface: the steps, until the view waits; the context is
// current without a surface again at the end, in a fresh context's states.
std::vector<std::pair<const char*, GLProgram*>> compileAndDrawWarmUp(EGLDisplay display, EGLContext context) {
    std::vector<std::pair<const char*, GLProgram*>> programs;
    WarmUpSurfaceBoxes fresh;
    fresh.read();
    EGLSurface target = EGL_NO_SURFACE;
    for (const WarmUpStep& step : kWarmUpSteps) {
        if (warmUpViewWaiting()) break;
        GLProgram* program = GLProgramCache::newBuiltinProgram(step.program);
        if (!program) break;
        programs.emplace_back(step.program, program);
        if (warmUpViewWaiting()) break;
        if (target == EGL_NO_SURFACE) {
            target = makeWarmUpTargetCurrent(display, context);
            if (target == EGL_NO_SURFACE) break;
            setWarmUpSpriteStates();
        }
        step.draw(program->getProgram());
    }
    if (target != EGL_NO_SURFACE) {
        // Releasing the surface flushes the draws; they need not have finished.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        eglDestroySurface(display, target);
    }
    restoreWarmUpStates(fresh);
    return programs;
}

void warmUpDriver() {
    EGLDisplay display = GLViewEGL::initialiseDisplay();
    if (display == EGL_NO_DISPLAY || warmUpViewWaiting()) return;
    std::string failure;
    EGLContext context = GLViewEGL::createContext(display, GLContextAttrs(), failure);
    if (context == EGL_NO_CONTEXT) return;
    if (!GLViewEGL::loadEntryPoints(failure)) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        return;
    }
    WarmedContext warmed;
    warmed.display = display;
    warmed.context = context;
    warmed.programs = compileAndDrawWarmUp(display, context);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    g_warmed = new WarmedContext(std::move(warmed));
}

bool sameWarmUpAttrs(const GLContextAttrs& a, const GLContextAttrs& b) {
    return a.redBits == b.redBits && a.greenBits == b.greenBits && a.blueBits == b.blueBits &&
           a.alphaBits == b.alphaBits && a.depthBits == b.depthBits && a.stencilBits == b.stencilBits;
}

}  // namespace

GLDriverWarmUp::GLDriverWarmUp() {
    const bool window = GLView::windowDriverSelected();
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable() || g_warmed) return;
    g_viewWaiting.store(false);
    if (window) {
        // GLFW is initialised here, on the main thread and before any other thread exists (its
        // input set-up runs markedly slower in a process that has threads); the driver is then
        // loaded on its display while the main thread goes on.
        void* display = GLXDriverWarmUp::connectDisplay();
        if (!display) return;
        g_displayConnected.store(true);
        g_running.store(true);
        {
            const std::lock_guard<std::mutex> stageLock(g_stageMutex);
            g_displayReady = false;
        }
        g_thread = std::thread(warmUpWindowDriver, display);
    } else {
        g_running.store(true);
        g_thread = std::thread([] {
            warmUpDriver();
            g_running.store(false);
        });
    }
    started_ = true;
}

GLDriverWarmUp::~GLDriverWarmUp() {
    if (!started_) return;
    const bool displayLeft = g_displayConnected.load();
    waitForDriver();
    if (displayLeft) GLXDriverWarmUp::disconnectDisplay();
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_warmed) return;
    // No view took the context: its programs are released with it current, then it goes, and the
    // context current before (a view's made for other attributes) is current again.
    EGLDisplay previousDisplay = eglGetCurrentDisplay();
    EGLContext previousContext = eglGetCurrentContext();
    EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    if (eglMakeCurrent(g_warmed->display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_warmed->context)) {
        for (auto& [name, program] : g_warmed->programs) program->release();
        GL::invalidateStateCache();
        if (previousContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(previousDisplay, previousDraw, previousRead, previousContext);
        } else {
            eglMakeCurrent(g_warmed->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }
    eglDestroyContext(g_warmed->display, g_warmed->context);
    delete g_warmed;
    g_warmed = nullptr;
}

bool GLDriverWarmUp::running() { return g_running.load(); }

void GLDriverWarmUp::waitForDriver() {
    releaseWarmUp();
    g_displayConnected.store(false);
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable()) g_thread.join();
    setDisplayReady();
}

void GLDriverWarmUp::waitForDisplay() {
    g_displayConnected.store(false);
    std::unique_lock<std::mutex> lock(g_stageMutex);
    g_stageChanged.wait(lock, [] { return g_displayReady; });
}

void GLDriverWarmUp::windowFrameShown() { releaseWarmUp(); }

void* GLDriverWarmUp::adoptContext(void* display, const GLContextAttrs& attrs) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable() || !g_warmed || g_warmed->display != display ||
        !sameWarmUpAttrs(attrs, GLContextAttrs())) {
        return EGL_NO_CONTEXT;
    }
    const std::unique_ptr<WarmedContext> warmed(g_warmed);
    g_warmed = nullptr;
    if (!eglBindAPI(EGL_OPENGL_API) ||
        !eglMakeCurrent(warmed->display, EGL_NO_SURFACE, EGL_NO_SURFACE, warmed->context)) {
        // Its programs cannot be released without the context current: they are dropped with it.
        eglDestroyContext(warmed->display, warmed->context);
        return EGL_NO_CONTEXT;
    }
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (auto& [name, program] : warmed->programs) {
        cache->addGLProgram(program, name);
        program->release();
    }
    return warmed->context;
}

}  // namespace fw
