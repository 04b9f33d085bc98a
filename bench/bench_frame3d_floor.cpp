// The whole 3D frame against its floor. The scene is a game packed by the project's own packer
// and read by the loader, as an exported game is: 1,000 asset entities each showing the packed
// cube through one mesh component (casting shadows) on a 20 x 20 ground, a sun with its
// shadow-map pass, 30 point lights and a camera gliding along its key points, drawn offscreen
// with the standard material and ground shaders every export carries.
//
// The floor issues the same draws straight through OpenGL: the same programs, vertex arrays,
// uniform values, textures and render states, the shadow map then the colour pass, in the same
// order, with no scene graph, components, light selection or command queue. It is taken from the
// runtime's own frames: two frames are captured draw by draw (every active uniform read back at
// each draw) to tell which values are constant, which belong to one draw and which change from
// frame to frame; the per-frame values of a recorded run are then replayed. A floor frame uploads
// a uniform only when its value differs from what the program last received and binds a program,
// texture or state only when it changes.
//
// BM_FrameAgainstFloor runs kFrames frames of the runtime, then kFrames frames of the floor, in
// turn kRounds times (each frame ends with glFinish: the software renderer's work is part of the
// frame). Reported: the median frame of each run (`runtime_ms`, `floor_ms`: the median over the
// runs, and `*_min_ms`), the ratio of each pair of runs (`ratio_median`, `ratio_min`), the draw
// calls of each pass in both, the main thread's time per frame split into the fixed-step update
// and its phases, the visit (with the light selection inside the draws), the render (command
// sorting and submission), the light selection timed alone for every model node, and the C++
// heap allocations of a steady frame (`allocs_per_frame`, median; `allocs_max`).
//
// BM_FreshProcessFrame measures the frame as the player pays it: the runtime's frames timed in a
// process that has only opened the world and drawn its first frames (its heap as the player's
// start-up leaves it; the capture above changes the heap's state), against the floor's replay of
// the same frames of the camera's path in another process, each side started afresh kFreshPairs
// times in alternating order. Reported: the medians of the sides' median frames (`runtime_ms`,
// `floor_ms`), of the pairs' ratios (`ratio_median`, also `ratio_min`, `ratio_max`), the page
// faults per frame of each side and their processor time per frame, every thread's
// (`runtime_cpu_ms`, `floor_cpu_ms`, `cpu_ratio_median`). A side can also be run alone, in a
// window, on a game of another size (BM_FreshSide): scripts/measure-frame3d sets the player's own
// frame against the floor that way.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "3d/Sprite3DCache.h"
#include "JXComponentAnimation3D.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityGroundCc.h"
#include "JXEntityLightCc.h"
#include "JXAlwaysVisibleSprite3D.h"
#include "JXGamePacker.h"
#include "JXModelController.h"
#include "JXModelScene.h"
#include "JXPasswordSlotPatcher.h"
#include "JXScene.h"
#include "JXSceneFrameProfiler.h"
#include "JXScreenScene3D.h"
#include "JXSprite3D.h"
#include "CountedAllocations.h"
#include "OffscreenBench.h"
#include "RunningWorld3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "gl/GLContextAttrs.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "gl/GLView.h"
#include "os/DebugOutput.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

extern char** environ;

// ---- The draw and clear calls, seen by the benchmark before GL gets them ----

namespace {

using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
using ClearFn = void (*)(GLbitfield);

template <class Fn>
Fn realGL(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// What the hooks do with a call besides passing it on.
struct GLObserver {
    virtual ~GLObserver() = default;
    virtual void onDraw(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
    virtual void onClear(GLbitfield mask) = 0;
    virtual void onDrawArrays() = 0;
};
GLObserver* g_observer = nullptr;

}  // namespace

extern "C" void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static const DrawElementsFn real = realGL<DrawElementsFn>("glDrawElements");
    if (g_observer) g_observer->onDraw(mode, count, type, indices);
    real(mode, count, type, indices);
}

extern "C" void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const DrawArraysFn real = realGL<DrawArraysFn>("glDrawArrays");
    if (g_observer) g_observer->onDrawArrays();
    real(mode, first, count);
}

extern "C" void GLAPIENTRY glClear(GLbitfield mask)
{
    static const ClearFn real = realGL<ClearFn>("glClear");
    if (g_observer) g_observer->onClear(mask);
    real(mask);
}

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 1000;
constexpr int kPointLights = 30;
constexpr int kFrames = 120;
constexpr int kRounds = 7;
constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kPassword = "bench";
// Model ids of the description.
constexpr int kStartScreen = 10;
constexpr int kMesh = 17;
constexpr int kScene = 50;
constexpr int kAsset = 70;
constexpr int kFirstLight = 200;
constexpr int kFirstEntity = 1000;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ---- The game ----

// The scene with the given number of cubes. The player plays it too (scripts/measure-frame3d): its
// start screen opens the scene, in full screen.
nlohmann::json benchGame(int entities)
{
    using nlohmann::json;
    json models = json::array();
    models.push_back({{"class", "JXModelGeneralSettings"},
                      {"id", 1},
                      {"attributes", {{"User ID", "jx-bench"}, {"Application Name", "JX Frame Bench"},
                                      {"Design Size", {1136, 640}}, {"Orientation", "kLandscape"},
                                      {"Fullscreen", true}}}});
    models.push_back({{"class", "JXModelScreenStart"},
                      {"id", kStartScreen},
                      {"attributes", {{"Name", "Loading"}}},
                      {"links", {{"Load", {{{"model", kScene}, {"attribute", "Load"}}}}}}});
    models.push_back({{"class", "JXModelMesh"},
                      {"id", kMesh},
                      {"file", "meshes/cube.pack_mesh"},
                      {"attributes", {{"Name", "cube"}, {"Extension", "pack_mesh"}}}});
    json children = json::array({51, 52, 53});
    for (int i = 0; i < kPointLights; ++i) children.push_back(kFirstLight + i);
    for (int i = 0; i < entities; ++i) children.push_back(kFirstEntity + i);
    models.push_back({{"class", "JXModelScene"},
                      {"id", kScene},
                      {"children", children},
                      {"attributes", {{"Name", "Frame Bench"}, {"Background Color", {135, 206, 235, 255}}}}});
    // The camera glides sideways and closer over 20 s; the whole grid stays in view.
    json cameraKeys = json::array();
    for (int t = 0; t <= 20; ++t) {
        cameraKeys.push_back({{"time", t}, {"value", {0.1 * t, -0.05 * t, 0.1 * t}}});
    }
    models.push_back({{"class", "JXModelCamera"},
                      {"id", 51},
                      {"attributes", {{"Name", "camera"}, {"Projection", "kPerspective"},
                                      {"Position", {-12.0, 16.0, -21.0}}, {"Rotation", {-31.7, -150, 0}}}},
                      {"keyframes", {{"Position", cameraKeys}}}});
    models.push_back({{"class", "JXModelLightSun"},
                      {"id", 52},
                      {"attributes", {{"Name", "sun"}, {"Rotation", {-50, 30, 0}}, {"Light Color", {255, 255, 255, 255}},
                                      {"Ambient Color", {90, 90, 90, 255}}, {"Shadow Distance", 1500},
                                      {"Shadow Intensity", 0.6}}}});
    models.push_back({{"class", "JXModelEntityGround"},
                      {"id", 53},
                      {"attributes", {{"Name", "ground"}, {"Ground Type", "kNoTexture"}, {"Color", {70, 160, 70, 255}},
                                      {"Width", 10}, {"Length", 10}}}});
    for (int i = 0; i < kPointLights; ++i) {
        models.push_back({{"class", "JXModelEntityPointLight"},
                          {"id", kFirstLight + i},
                          {"attributes", {{"Name", "light " + std::to_string(i)},
                                          {"Position", {(i % 6) * 3.6 - 9.0, 1.0, (i / 6) * 4.0 - 8.0}},
                                          {"Color", {255, 120 + (i * 4) % 120, 60 + (i * 7) % 180, 255}},
                                          {"Intensity", 1.0}, {"Range", 3.0}}}});
    }
    models.push_back({{"class", "JXModelAssetUnitActor"}, {"id", kAsset}, {"children", {71}},
                      {"attributes", {{"Name", "cube"}}}});
    models.push_back({{"class", "JXModelComponentAnimation3D"},
                      {"id", 71},
                      {"attributes", {{"Name", "cube mesh"}, {"Enabled", true}, {"Mesh", kMesh}, {"Material", "kDefault"},
                                      {"Color", {240, 140, 30, 255}}, {"Scale", {0.3, 0.3, 0.3}},
                                      {"Cast Shadow", true}, {"Receive Shadow", true}, {"Blending", "kDisabled"}}}});
    for (int i = 0; i < entities; ++i) {
        models.push_back({{"class", "JXModelEntityAsset"},
                          {"id", kFirstEntity + i},
                          {"attributes", {{"Name", "cube " + std::to_string(i)}, {"Asset", kAsset},
                                          {"Position", {(i % 32) * 0.6 - 9.3, 0.15, (i / 32) * 0.6 - 9.3}}}}});
    }
    // The export carries the standard shaders.
    return {{"models", models}};
}

// Packs the game of that many cubes into root/export, its description and resources (by
// demo/make_assets.py) into root/src; false with a line on standard error when a step fails.
bool packInto(const fs::path& root, int entities = kEntities)
{
    const fs::path source = root / "src";
    fs::create_directories(source);
    const std::string command = "python3 '" + (fs::path(JX_DEMO_SOURCE) / "make_assets.py").string() + "' '" +
                                source.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "make_assets.py failed\n");
        return false;
    }
    try {
        const nlohmann::json game = benchGame(entities);
        std::ofstream(source / "game.json") << game.dump(1);
        writePackedGame(packGame(game, source), root / "export", kPassword);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "packing failed: %s\n", error.what());
        return false;
    }
    return true;
}

// Loads the game packed below root into the model store from its encrypted archive.
bool loadPacked(const fs::path& root)
{
    const fs::path exported = root / "export";
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    JXModelController* store = JXModelController::getInstance();
    store->setArchivePresent();
    store->openDataArchive("data/data.pkg", encodePasswordSlot(kPassword));
    store->clear();
    bool done = false;
    for (int step = 0; step < 1000 && !done; ++step) done = store->loadNextDataFile(encodePasswordSlot(kPassword));
    if (!done || store->hasLoadFailed()) {
        std::fprintf(stderr, "loading failed: %s\n", store->getLoadFailure().c_str());
        return false;
    }
    return true;
}

// The window the fresh sides draw into (JX_FRAME3D_WINDOW), or null offscreen.
fw::GLView* g_window = nullptr;

// Offscreen a frame ends with glFinish; in a window with the buffer swap, as the player's does.
void endFrame()
{
    if (g_window) {
        g_window->swapBuffers();
    } else {
        glFinish();
    }
}

// The frames the scene has drawn since it opened, its first included. The camera moves on by one
// fixed step a frame, so this tells where on its path a frame is drawn.
int g_sceneFrames = 0;

void runtimeFrame()
{
    fw::Director::getInstance()->mainLoop(kStep);
    endFrame();
    ++g_sceneFrames;
}

// ---- Capture of a frame's GL work ----

struct UniformSlot {
    std::string name;
    GLint location = -1;  // of element 0
    GLenum type = 0;
    GLint size = 1;       // array elements
    int components = 1;   // values per element
    bool integer = false;
    std::vector<GLint> elementLocations;
};

struct ProgramInfo {
    std::vector<UniformSlot> uniforms;
};

struct RenderStateRecord {
    GLboolean cull = GL_FALSE, depthTest = GL_FALSE, depthMask = GL_TRUE, blend = GL_FALSE;
    GLint cullMode = GL_BACK, frontFace = GL_CCW, depthFunc = GL_LESS, blendSrc = GL_ONE, blendDst = GL_ZERO;
    std::array<GLint, 4> viewport{};
    bool operator==(const RenderStateRecord&) const = default;
};

constexpr int kTextureUnits = 5;

struct Event {
    bool clear = false;
    GLint framebuffer = 0;
    RenderStateRecord state;
    // Clear
    GLbitfield mask = 0;
    std::array<GLfloat, 4> clearColor{};
    GLfloat clearDepth = 1.0f;
    GLint clearStencil = 0;
    // Draw
    GLenum mode = 0, indexType = 0;
    GLsizei count = 0;
    const void* indices = nullptr;
    GLint program = 0, vertexArray = 0;
    std::array<GLint, kTextureUnits> textures{};
    std::vector<std::vector<float>> values;  // per uniform slot of the program
    std::array<float, 16> projection{};      // the Director's projection at the draw
    // Without a vertex array object (the renderer's batched quads): the buffers and the
    // attribute arrays, which the floor binds as they were (the last frame's data stays in them),
    // and the data of those buffers at the draw, which must not change from frame to frame.
    struct Attribute {
        GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0, buffer = 0;
        void* pointer = nullptr;
    };
    GLint arrayBuffer = 0, elementBuffer = 0;
    std::array<Attribute, 3> attributes{};
    std::vector<uint8_t> arrayData;
};

std::array<float, 16> directorProjection()
{
    const fw::Mat4& m = fw::Director::getInstance()->getMatrix(fw::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    std::array<float, 16> values{};
    std::copy(m.m, m.m + 16, values.begin());
    return values;
}

int componentsOf(GLenum type, bool* integer)
{
    *integer = false;
    switch (type) {
        case GL_FLOAT: return 1;
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4: return 4;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT4: return 16;
        default: *integer = true; return 1;  // ints, booleans and samplers
    }
}

ProgramInfo describeProgram(GLuint program)
{
    ProgramInfo info;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        UniformSlot slot;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &slot.size, &slot.type, name);
        slot.name.assign(name, static_cast<size_t>(length));
        if (const size_t bracket = slot.name.find('['); bracket != std::string::npos) slot.name.resize(bracket);
        if (slot.name.rfind("gl_", 0) == 0) continue;
        slot.location = glGetUniformLocation(program, slot.name.c_str());
        slot.components = componentsOf(slot.type, &slot.integer);
        for (GLint element = 0; element < slot.size; ++element) {
            slot.elementLocations.push_back(
                element == 0 ? slot.location
                             : glGetUniformLocation(program, (slot.name + "[" + std::to_string(element) + "]").c_str()));
        }
        if (slot.location >= 0) info.uniforms.push_back(slot);
    }
    return info;
}

std::vector<float> readUniform(GLuint program, const UniformSlot& slot)
{
    std::vector<float> values;
    for (const GLint location : slot.elementLocations) {
        float buffer[16] = {};
        if (slot.integer) {
            GLint ints[16] = {};
            if (location >= 0) glGetUniformiv(program, location, ints);
            for (int c = 0; c < slot.components; ++c) buffer[c] = static_cast<float>(ints[c]);
        } else if (location >= 0) {
            glGetUniformfv(program, location, buffer);
        }
        values.insert(values.end(), buffer, buffer + slot.components);
    }
    return values;
}

RenderStateRecord readState()
{
    RenderStateRecord s;
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    return s;
}

// Records every clear and draw of the frames it observes.
class FrameCapture : public GLObserver {
public:
    std::map<GLint, ProgramInfo> programs;
    std::vector<Event> events;
    // False: the uniforms are read at the first draw of each (program, framebuffer) only.
    bool everyDraw = true;
    int drawArrays = 0;
    std::vector<std::pair<GLint, GLint>> passesSeen;

    void onDraw(GLenum mode, GLsizei count, GLenum type, const void* indices) override
    {
        Event event;
        event.framebuffer = currentFramebuffer();
        event.state = readState();
        event.mode = mode;
        event.count = count;
        event.indexType = type;
        event.indices = indices;
        glGetIntegerv(GL_CURRENT_PROGRAM, &event.program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &event.vertexArray);
        if (event.vertexArray == 0) readClientArrays(event);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        for (int unit = 0; unit < kTextureUnits; ++unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &event.textures[static_cast<size_t>(unit)]);
        }
        glActiveTexture(static_cast<GLenum>(active));
        auto found = programs.find(event.program);
        if (found == programs.end()) {
            found = programs.emplace(event.program, describeProgram(static_cast<GLuint>(event.program))).first;
        }
        const std::pair<GLint, GLint> pass(event.program, event.framebuffer);
        const bool firstOfPass = std::find(passesSeen.begin(), passesSeen.end(), pass) == passesSeen.end();
        if (firstOfPass) passesSeen.push_back(pass);
        if (everyDraw || firstOfPass) {
            for (const UniformSlot& slot : found->second.uniforms) {
                event.values.push_back(readUniform(static_cast<GLuint>(event.program), slot));
            }
        }
        event.projection = directorProjection();
        events.push_back(std::move(event));
    }
    void onClear(GLbitfield mask) override
    {
        Event event;
        event.clear = true;
        event.framebuffer = currentFramebuffer();
        event.state = readState();
        event.mask = mask;
        glGetFloatv(GL_COLOR_CLEAR_VALUE, event.clearColor.data());
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &event.clearDepth);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &event.clearStencil);
        events.push_back(event);
    }
    void onDrawArrays() override { ++drawArrays; }

private:
    static void readClientArrays(Event& event)
    {
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &event.arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &event.elementBuffer);
        for (GLuint i = 0; i < event.attributes.size(); ++i) {
            Event::Attribute& a = event.attributes[i];
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
            glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
            if (a.enabled && a.buffer) appendBufferData(static_cast<GLuint>(a.buffer), event.arrayData);
        }
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(event.arrayBuffer));
    }
    static void appendBufferData(GLuint buffer, std::vector<uint8_t>& data)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        const size_t at = data.size();
        data.resize(at + static_cast<size_t>(size));
        if (size > 0) glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, data.data() + at);
    }
    static GLint currentFramebuffer()
    {
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        return framebuffer;
    }
};

FrameCapture captureFrame(bool everyDraw)
{
    FrameCapture capture;
    capture.everyDraw = everyDraw;
    g_observer = &capture;
    runtimeFrame();
    g_observer = nullptr;
    return capture;
}

// What the floor keeps of a frame of its recorded run: how many clears and draws it made, and the
// first draw of each (program, framebuffer), the one whose uniforms were read.
struct RecordedFrame {
    size_t events = 0;
    std::vector<Event> firstOfPass;
};

RecordedFrame recordFrame()
{
    FrameCapture capture = captureFrame(false);
    RecordedFrame frame;
    frame.events = capture.events.size();
    for (Event& event : capture.events) {
        if (!event.clear && !event.values.empty()) frame.firstOfPass.push_back(std::move(event));
    }
    return frame;
}

// Counts the draws of each framebuffer in the order the framebuffers first draw.
struct DrawCounter : GLObserver {
    std::vector<std::pair<GLint, long>> perFramebuffer;
    void onDraw(GLenum, GLsizei, GLenum, const void*) override
    {
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        auto it = std::find_if(perFramebuffer.begin(), perFramebuffer.end(),
                               [&](const auto& entry) { return entry.first == framebuffer; });
        if (it == perFramebuffer.end()) {
            perFramebuffer.emplace_back(framebuffer, 1);
        } else {
            ++it->second;
        }
    }
    void onClear(GLbitfield) override {}
    void onDrawArrays() override {}
};

// ---- The floor ----

struct Upload {
    GLint location;
    GLenum type;
    GLsizei elements;
    bool integer;
    const float* values;
};

void upload(const Upload& u)
{
    if (u.integer) {
        // Ints and samplers are single values in these shaders.
        GLint ints[16];
        for (GLsizei i = 0; i < u.elements && i < 16; ++i) ints[i] = static_cast<GLint>(u.values[i]);
        glUniform1iv(u.location, u.elements, ints);
        return;
    }
    switch (u.type) {
        case GL_FLOAT: glUniform1fv(u.location, u.elements, u.values); break;
        case GL_FLOAT_VEC2: glUniform2fv(u.location, u.elements, u.values); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, u.elements, u.values); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, u.elements, u.values); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, u.elements, GL_FALSE, u.values); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, u.elements, GL_FALSE, u.values); break;
        default: break;
    }
}

void multiply(const float* a, const float* b, float* out)  // column-major a x b
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    }
}

void bindClientArrays(const Event& e)
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(e.elementBuffer));
    for (GLuint i = 0; i < e.attributes.size(); ++i) {
        const Event::Attribute& a = e.attributes[i];
        if (!a.enabled) {
            glDisableVertexAttribArray(i);
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
        glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), a.stride,
                              a.pointer);
        glEnableVertexAttribArray(i);
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(e.arrayBuffer));
}

// The draws of a frame replayed with nothing but GL calls.
class Floor {
public:
    // Builds the floor from two captured frames (A and B, with the camera moved between them)
    // and the per-frame records of a run; false with a reason when the frames differ in their
    // draws or a uniform changes in a way the floor cannot replay.
    bool build(const FrameCapture& a, const FrameCapture& b, std::vector<RecordedFrame> run, std::string* why);
    // The draws of a recorded frame; the caller ends the frame as the runtime's frames end
    // (endFrame).
    void frame(int index);
    int frames() const { return static_cast<int>(m_frameValues.size()); }

private:
    enum class Kind { Constant, PerDraw, PerPass, ModelViewProjection };
    struct DrawPlan {
        const Event* event;
        std::vector<Upload> perDraw;  // values differing from the program's previous draw
        int mvpSlot = -1;             // index into the program's slots, or -1
        std::array<float, 16> modelView{};
        int pass = 0;                 // index of the draw's (program, framebuffer) group
        bool firstOfPass = false;
    };
    struct ProgramPlan {
        std::vector<Kind> kinds;
        std::vector<Upload> constants;
        std::vector<const UniformSlot*> slots;
    };

    std::vector<Event> m_events;
    std::map<GLint, ProgramInfo> m_programs;
    std::map<GLint, ProgramPlan> m_plans;
    std::vector<DrawPlan> m_draws;  // parallel to the draw events
    std::vector<std::pair<GLint, GLint>> m_passes;  // (program, framebuffer)
    // Per frame, per pass: the values of the per-pass uniforms (slot order) and the projection.
    struct PassValues {
        std::vector<std::vector<float>> values;
        std::array<float, 16> projection{};
    };
    std::vector<std::vector<PassValues>> m_frameValues;
};

bool Floor::build(const FrameCapture& a, const FrameCapture& b, std::vector<RecordedFrame> run, std::string* why)
{
    if (a.drawArrays || b.drawArrays) {
        *why = "a frame draws arrays";
        return false;
    }
    if (a.events.size() != b.events.size()) {
        *why = "the two captured frames differ in their draws";
        return false;
    }
    m_events = a.events;
    m_programs = a.programs;
    for (size_t i = 0; i < m_events.size(); ++i) {
        const Event& ea = a.events[i];
        const Event& eb = b.events[i];
        if (ea.clear != eb.clear || ea.program != eb.program || ea.vertexArray != eb.vertexArray || ea.count != eb.count ||
            ea.framebuffer != eb.framebuffer) {
            *why = "the two captured frames differ at event " + std::to_string(i);
            return false;
        }
        // The floor draws from what such buffers hold after the runtime's last frame.
        if (!ea.clear && ea.vertexArray == 0 && ea.arrayData != eb.arrayData) {
            *why = "the vertex data of event " + std::to_string(i) + " changes from frame to frame";
            return false;
        }
    }
    // Passes: (program, framebuffer) groups in order of first draw.
    for (const Event& e : m_events) {
        if (e.clear) continue;
        const std::pair<GLint, GLint> key(e.program, e.framebuffer);
        if (std::find(m_passes.begin(), m_passes.end(), key) == m_passes.end()) m_passes.push_back(key);
    }
    auto passOf = [&](const Event& e) {
        return static_cast<int>(std::find(m_passes.begin(), m_passes.end(), std::pair(e.program, e.framebuffer)) -
                                m_passes.begin());
    };
    // Classify every uniform of every program over the draws of both frames.
    for (auto& [program, info] : m_programs) {
        ProgramPlan& plan = m_plans[program];
        const Event* firstDraw = nullptr;
        std::vector<size_t> draws;
        for (size_t i = 0; i < m_events.size(); ++i) {
            if (!m_events[i].clear && m_events[i].program == program) draws.push_back(i);
        }
        firstDraw = &m_events[draws.front()];
        for (size_t s = 0; s < info.uniforms.size(); ++s) {
            const UniformSlot& slot = info.uniforms[s];
            plan.slots.push_back(&slot);
            bool constant = true, perDraw = true, perPass = true;
            std::map<int, const std::vector<float>*> passA, passB;
            for (size_t i : draws) {
                const auto& va = a.events[i].values[s];
                const auto& vb = b.events[i].values[s];
                if (va != firstDraw->values[s] || vb != firstDraw->values[s]) constant = false;
                if (va != vb) perDraw = false;
                const int pass = passOf(m_events[i]);
                auto [ia, newA] = passA.emplace(pass, &va);
                auto [ib, newB] = passB.emplace(pass, &vb);
                if (*ia->second != va || *ib->second != vb) perPass = false;
            }
            Kind kind;
            if (constant) {
                kind = Kind::Constant;
                plan.constants.push_back(
                    {slot.location, slot.type, slot.size, slot.integer, nullptr});  // values filled below
            } else if (perDraw) {
                kind = Kind::PerDraw;
            } else if (perPass) {
                kind = Kind::PerPass;
            } else if (slot.name == "CC_MVPMatrix") {
                kind = Kind::ModelViewProjection;
            } else {
                *why = "uniform " + slot.name + " changes per draw and per frame";
                return false;
            }
            plan.kinds.push_back(kind);
        }
    }
    // Constant values point into the first draw of each program (m_events owns them).
    for (auto& [program, plan] : m_plans) {
        const Event* first = nullptr;
        for (const Event& e : m_events) {
            if (!e.clear && e.program == program) {
                first = &e;
                break;
            }
        }
        size_t c = 0;
        for (size_t s = 0; s < plan.kinds.size(); ++s) {
            if (plan.kinds[s] == Kind::Constant) plan.constants[c++].values = first->values[s].data();
        }
    }
    // Per draw: the uploads that differ from the program's previous draw in frame order.
    std::map<GLint, const Event*> previous;
    std::vector<bool> seenPass(m_passes.size(), false);
    for (const Event& e : m_events) {
        if (e.clear) continue;
        DrawPlan draw;
        draw.event = &e;
        draw.pass = passOf(e);
        draw.firstOfPass = !seenPass[static_cast<size_t>(draw.pass)];
        seenPass[static_cast<size_t>(draw.pass)] = true;
        const ProgramPlan& plan = m_plans[e.program];
        const Event* before = previous[e.program];
        for (size_t s = 0; s < plan.kinds.size(); ++s) {
            const UniformSlot& slot = *plan.slots[s];
            if (plan.kinds[s] == Kind::PerDraw && (!before || before->values[s] != e.values[s])) {
                draw.perDraw.push_back({slot.location, slot.type, slot.size, slot.integer, e.values[s].data()});
            }
            if (plan.kinds[s] == Kind::ModelViewProjection) {
                // The model-view is the projection's inverse times the captured product.
                fw::Mat4 projection(e.projection.data());
                fw::Mat4 mvp(e.values[s].data());
                const fw::Mat4 modelView = projection.getInversed() * mvp;
                std::copy(modelView.m, modelView.m + 16, draw.modelView.begin());
                draw.mvpSlot = static_cast<int>(s);
            }
        }
        previous[e.program] = &e;
        m_draws.push_back(std::move(draw));
    }
    // The per-pass values of every recorded frame.
    for (const RecordedFrame& recorded : run) {
        if (recorded.events != m_events.size()) {
            *why = "a recorded frame differs in its draws";
            return false;
        }
        std::vector<PassValues> passes(m_passes.size());
        std::vector<bool> filled(m_passes.size(), false);
        for (const Event& e : recorded.firstOfPass) {
            const int pass = passOf(e);
            if (pass == static_cast<int>(m_passes.size())) {
                *why = "a recorded frame differs in its draws";
                return false;
            }
            if (filled[static_cast<size_t>(pass)]) continue;
            filled[static_cast<size_t>(pass)] = true;
            passes[static_cast<size_t>(pass)].values = e.values;
            passes[static_cast<size_t>(pass)].projection = e.projection;
        }
        m_frameValues.push_back(std::move(passes));
    }
    return true;
}

void Floor::frame(int index)
{
    const std::vector<PassValues>& passValues = m_frameValues[static_cast<size_t>(index) % m_frameValues.size()];
    GLint framebuffer = -1;
    GLint program = -1;
    GLint vertexArray = -1;
    std::array<GLint, kTextureUnits> textures;
    textures.fill(-1);
    GLint activeUnit = -1;
    RenderStateRecord state;
    bool stateKnown = false;
    std::vector<GLint> programsSent;
    auto applyState = [&](const RenderStateRecord& s) {
        auto toggle = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        if (!stateKnown || s.cull != state.cull) toggle(GL_CULL_FACE, s.cull);
        if (!stateKnown || s.cullMode != state.cullMode) glCullFace(static_cast<GLenum>(s.cullMode));
        if (!stateKnown || s.frontFace != state.frontFace) glFrontFace(static_cast<GLenum>(s.frontFace));
        if (!stateKnown || s.depthTest != state.depthTest) toggle(GL_DEPTH_TEST, s.depthTest);
        if (!stateKnown || s.depthMask != state.depthMask) glDepthMask(s.depthMask);
        if (!stateKnown || s.depthFunc != state.depthFunc) glDepthFunc(static_cast<GLenum>(s.depthFunc));
        if (!stateKnown || s.blend != state.blend) toggle(GL_BLEND, s.blend);
        if (!stateKnown || s.blendSrc != state.blendSrc || s.blendDst != state.blendDst) {
            glBlendFunc(static_cast<GLenum>(s.blendSrc), static_cast<GLenum>(s.blendDst));
        }
        if (!stateKnown || s.viewport != state.viewport) glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
        state = s;
        stateKnown = true;
    };
    size_t drawIndex = 0;
    for (const Event& e : m_events) {
        if (e.framebuffer != framebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(e.framebuffer));
            framebuffer = e.framebuffer;
        }
        if (e.clear) {
            applyState(e.state);
            glClearColor(e.clearColor[0], e.clearColor[1], e.clearColor[2], e.clearColor[3]);
            glClearDepth(e.clearDepth);
            glClearStencil(e.clearStencil);
            glClear(e.mask);
            continue;
        }
        const DrawPlan& draw = m_draws[drawIndex++];
        const ProgramPlan& plan = m_plans[e.program];
        if (e.program != program) {
            glUseProgram(static_cast<GLuint>(e.program));
            program = e.program;
        }
        if (std::find(programsSent.begin(), programsSent.end(), e.program) == programsSent.end()) {
            programsSent.push_back(e.program);
            for (const Upload& u : plan.constants) upload(u);
        }
        if (draw.firstOfPass) {
            const PassValues& values = passValues[static_cast<size_t>(draw.pass)];
            for (size_t s = 0; s < plan.kinds.size(); ++s) {
                if (plan.kinds[s] != Kind::PerPass) continue;
                const UniformSlot& slot = *plan.slots[s];
                upload({slot.location, slot.type, slot.size, slot.integer, values.values[s].data()});
            }
        }
        for (const Upload& u : draw.perDraw) upload(u);
        if (draw.mvpSlot >= 0) {
            float mvp[16];
            multiply(passValues[static_cast<size_t>(draw.pass)].projection.data(), draw.modelView.data(), mvp);
            glUniformMatrix4fv(plan.slots[static_cast<size_t>(draw.mvpSlot)]->location, 1, GL_FALSE, mvp);
        }
        for (int unit = 0; unit < kTextureUnits; ++unit) {
            const GLint texture = e.textures[static_cast<size_t>(unit)];
            if (textures[static_cast<size_t>(unit)] == texture) continue;
            if (activeUnit != unit) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                activeUnit = unit;
            }
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            textures[static_cast<size_t>(unit)] = texture;
        }
        applyState(e.state);
        if (e.vertexArray != vertexArray) {
            glBindVertexArray(static_cast<GLuint>(e.vertexArray));
            vertexArray = e.vertexArray;
        }
        if (e.vertexArray == 0) bindClientArrays(e);
        glDrawElements(e.mode, e.count, e.indexType, e.indices);
    }
    // Hand GL back to the runtime's caches in a state they do not trust.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    fw::GL::invalidateStateCache();
}

// ---- The benchmark ----

// A window of that size made as the player makes its own (colour, depth and stencil bits), the
// Director's view; null when none could be made. Without an X server it is an offscreen view. The
// design area keeps its width, as the player's does in a window of about 16:9.
fw::GLView* openWindowView(int width, int height)
{
    fw::GLContextAttrs attributes;
    attributes.redBits = attributes.greenBits = attributes.blueBits = attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    fw::GLView::setGLContextAttrs(attributes);
    fw::GLView* view = fw::GLView::createWithRect("JX Frame Bench", fw::Rect(0.0f, 0.0f, static_cast<float>(width),
                                                                             static_cast<float>(height)));
    if (!view) return nullptr;
    view->retain();
    fw::Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::FIXED_WIDTH);
    return view;
}

struct World {
    fs::path root;
    bool ownsRoot = false;
    fw::GLView* view = nullptr;
    RunningWorld3D running;
    JXScene* rootScene = nullptr;

    // Packs the game into a folder of its own, or loads the one packed below packedRoot; draws
    // offscreen, or into a window of windowSize (width, height).
    bool open(benchmark::State& state, const char* packedRoot = nullptr, std::pair<int, int> windowSize = {0, 0})
    {
        ownsRoot = packedRoot == nullptr;
        root = ownsRoot ? fs::temp_directory_path() / ("jx_bench_frame3d_" + std::to_string(::getpid()))
                        : fs::path(packedRoot);
        if (windowSize.first > 0) {
            view = g_window = openWindowView(windowSize.first, windowSize.second);
        } else {
            view = bench::openOffscreenView();
        }
        if (!view) {
            state.SkipWithError("no OpenGL view");
            return false;
        }
        if ((ownsRoot && !packInto(root)) || !loadPacked(root)) {
            state.SkipWithError("the benchmark game could not be packed and loaded");
            return false;
        }
        auto scene = JXModelController::getInstance()->getModel<JXModelScene>(kScene);
        if (!scene) {
            state.SkipWithError("the loaded game has no scene");
            return false;
        }
        running.screen = JXScreenScene3D::create(scene);
        running.screen->init();
        running.screen->setShadowsEnabled(true);
        rootScene = JXScene::create();
        rootScene->addChild(running.screen);
        fw::Director* director = fw::Director::getInstance();
        director->runWithScene(rootScene);
        director->mainLoop(0.0f);
        g_sceneFrames = 1;
        for (int i = 0; i < 10; ++i) runtimeFrame();  // parented, first shadow maps drawn
        return true;
    }
    ~World()
    {
        if (running.screen && rootScene) {
            rootScene->removeChild(running.screen);
            running.screen->release();
            running.screen = nullptr;
        }
        if (view) bench::closeOffscreenView(view);
        g_window = nullptr;
        fw::AutoreleasePool::getInstance().clear();
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        JXModelController::getInstance()->clear();
        std::error_code error;
        if (ownsRoot) fs::remove_all(root, error);
    }
};

std::vector<uint8_t> viewPixels(fw::GLView* view)
{
    const fw::Size& size = view->getFrameSize();
    return view->readPixels(fw::Rect(0, 0, size.width, size.height));
}

// The model nodes whose draws run the light selection.
std::vector<JXSprite3D*> modelNodes(JXScreenScene3D* screen)
{
    std::vector<JXSprite3D*> nodes;
    for (JXEntityCc* entity : screen->getEntities()) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
            for (JXComponentAnimation3D* mesh : asset->getMeshComponents()) {
                if (JXSprite3D* sprite = mesh->getSprite()) nodes.push_back(sprite);
            }
        }
    }
    if (JXEntityGroundCc* ground = screen->getGround()) nodes.push_back(ground->getSprite());
    return nodes;
}

// The runtime's main-thread time per frame by phase, from the screen's frame profiler.
void reportPhases(benchmark::State& state)
{
    sceneFrameProfiler::profilerEnabled = true;
    sceneFrameProfiler::setReportPeriod(1.0e9f);
    const size_t updatesBefore = sceneFrameProfiler::updateRecords().size();
    const size_t visitsBefore = sceneFrameProfiler::visitRecords().size();
    const size_t rendersBefore = sceneFrameProfiler::renderRecords().size();
    for (int i = 0; i < kFrames; ++i) runtimeFrame();
    sceneFrameProfiler::profilerEnabled = false;
    const auto& updates = sceneFrameProfiler::updateRecords();
    const auto& visits = sceneFrameProfiler::visitRecords();
    const auto& renders = sceneFrameProfiler::renderRecords();
    auto average = [](auto begin, auto end, auto field) {
        double sum = 0.0;
        long n = 0;
        for (auto it = begin; it != end; ++it, ++n) sum += field(*it);
        return n ? sum / static_cast<double>(n) / 1000.0 : 0.0;  // microseconds to ms
    };
    const auto u0 = updates.begin() + static_cast<std::ptrdiff_t>(updatesBefore);
    state.counters["update_ms"] = average(u0, updates.end(), [](const auto& r) { return r.total; });
    static const char* const kPhaseNames[] = {"parenting", "scene_components", "entities_update", "purge",
                                              "path_update", "physics", "collision", "light_update"};
    for (int p = 0; p < sceneFrameProfiler::kUpdatePhaseCount; ++p) {
        const double ms = average(u0, updates.end(), [p](const auto& r) { return r.phases[p]; });
        if (p == 2 || p == 5 || p == 6 || p == 7 || ms >= 0.01) state.counters[std::string("update_") + kPhaseNames[p] + "_ms"] = ms;
    }
    const auto v0 = visits.begin() + static_cast<std::ptrdiff_t>(visitsBefore);
    const double visit = average(v0, visits.end(), [](const auto& r) { return r.total; });
    state.counters["visit_shadow_pass_ms"] = average(v0, visits.end(), [](const auto& r) { return r.shadowmap; });
    state.counters["visit_forward_pass_ms"] = average(v0, visits.end(), [](const auto& r) { return r.forward; });
    const auto r0 = renders.begin() + static_cast<std::ptrdiff_t>(rendersBefore);
    const double render = average(r0, renders.end(), [](const auto& r) { return r.total; });
    state.counters["visit_ms"] = visit;
    // The root scene's render is its visit (the screen's passes) followed by the renderer's
    // render: sorting the queues and submitting the commands to GL.
    state.counters["render_submit_ms"] = render - visit;
}

// The selection as the draws of one frame run it when every node chooses afresh (something moved):
// every model node once within one camera pass (the visiting camera set, a render between passes),
// its last choice forgotten.
void reportLightSelection(benchmark::State& state, JXScreenScene3D* screen)
{
    const std::vector<JXSprite3D*> nodes = modelNodes(screen);
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    double total = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        fw::Camera::setVisitingCamera(camera);
        const double start = nowMs();
        for (JXSprite3D* node : nodes) {
            node->clearLights();
            JXEntityLightCc::addNearestLights(node);
        }
        total += nowMs() - start;
        fw::Camera::setVisitingCamera(nullptr);
        renderer->render();
    }
    state.counters["light_selection_ms"] = total / kFrames;
    state.counters["lights_per_node"] = static_cast<double>(nodes.front()->getLightCount());
}

void reportAllocations(benchmark::State& state)
{
    bench::printAllocationSites = std::getenv("JX_BENCH_ALLOC_SITES") != nullptr;
    std::vector<double> counts;
    for (int i = 0; i < (bench::printAllocationSites ? 1 : kFrames); ++i) {
        bench::allocations = 0;
        bench::countAllocations = true;
        runtimeFrame();
        bench::countAllocations = false;
        counts.push_back(static_cast<double>(bench::allocations));
    }
    bench::printAllocationSites = false;
    state.counters["allocs_per_frame"] = median(counts);
    state.counters["allocs_max"] = *std::max_element(counts.begin(), counts.end());
}

void reportDrawCalls(benchmark::State& state, Floor& floor)
{
    DrawCounter runtime;
    g_observer = &runtime;
    runtimeFrame();
    DrawCounter bare;
    g_observer = &bare;
    floor.frame(0);
    endFrame();
    g_observer = nullptr;
    // The shadow map's framebuffer draws first, the view's own last.
    auto counts = [](const DrawCounter& c, size_t i) { return i < c.perFramebuffer.size() ? c.perFramebuffer[i].second : 0L; };
    state.counters["draws_shadow_pass"] = static_cast<double>(counts(runtime, 0));
    state.counters["draws_colour_pass"] = static_cast<double>(counts(runtime, 1));
    state.counters["floor_draws_shadow_pass"] = static_cast<double>(counts(bare, 0));
    state.counters["floor_draws_colour_pass"] = static_cast<double>(counts(bare, 1));
}

// The floor of the open world, from the runtime's own frames; false (the benchmark skipped) when
// it cannot be built. Its recorded run is recordCount frames from the scene's frame recordFrom on
// (at once after the two frames the floor is made from, when they come later), so that the floor
// replays the frames a runtime timed over that stretch draws. differing: the pixels in which the
// floor's replay of the last recorded frame differs from the runtime's picture of that frame.
bool buildFloor(benchmark::State& state, World& world, Floor& floor, long* differing, int recordFrom, int recordCount)
{
    const FrameCapture a = captureFrame(true);
    for (int i = 0; i < 30; ++i) runtimeFrame();
    const FrameCapture b = captureFrame(true);
    while (g_sceneFrames < recordFrom) runtimeFrame();
    std::vector<RecordedFrame> run;
    for (int i = 0; i < recordCount; ++i) run.push_back(recordFrame());
    const std::vector<uint8_t> runtimePicture = viewPixels(world.view);
    std::string why;
    if (!floor.build(a, b, std::move(run), &why)) {
        state.SkipWithError(("no floor: " + why).c_str());
        return false;
    }
    floor.frame(recordCount - 1);
    const std::vector<uint8_t> floorPicture = viewPixels(world.view);
    *differing = 0;
    for (size_t i = 0; i + 3 < runtimePicture.size() && i + 3 < floorPicture.size(); i += 4) {
        if (std::memcmp(&runtimePicture[i], &floorPicture[i], 4) != 0) ++*differing;
    }
    return true;
}

void BM_FrameAgainstFloor(benchmark::State& state)
{
    World world;
    if (!world.open(state)) return;
    fw::setDebugOutputSink([](const std::string&) {});
    Floor floor;
    long differing = 0;
    if (!buildFloor(state, world, floor, &differing, 0, kFrames)) {
        fw::setDebugOutputSink(nullptr);
        return;
    }
    state.counters["floor_pixels_differing"] = static_cast<double>(differing);

    std::vector<double> runtimeMs, floorMs, ratios;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<double> frames;
            for (int i = 0; i < kFrames; ++i) {
                const double start = nowMs();
                runtimeFrame();
                frames.push_back(nowMs() - start);
            }
            runtimeMs.push_back(median(frames));
            frames.clear();
            for (int i = 0; i < floor.frames(); ++i) {
                const double start = nowMs();
                floor.frame(i);
                endFrame();
                frames.push_back(nowMs() - start);
            }
            floorMs.push_back(median(frames));
            ratios.push_back(runtimeMs.back() / floorMs.back());
        }
    }
    state.counters["runtime_ms"] = median(runtimeMs);
    state.counters["runtime_min_ms"] = *std::min_element(runtimeMs.begin(), runtimeMs.end());
    state.counters["floor_ms"] = median(floorMs);
    state.counters["floor_min_ms"] = *std::min_element(floorMs.begin(), floorMs.end());
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());

    reportDrawCalls(state, floor);
    reportPhases(state);
    reportLightSelection(state, world.running.screen);
    reportAllocations(state);
    fw::setDebugOutputSink(nullptr);
}

BENCHMARK(BM_FrameAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The frame as a fresh process pays it ----

// Frames timed in each fresh process, the scene's frames drawn before them (the player's are timed
// so: scripts/measure-frame3d), and the pairs of processes.
constexpr int kFreshFrames = 60;
constexpr int kFreshSkip = 60;
constexpr int kFreshPairs = 5;
// What a side's process is told through its environment: the side, the packed game, the file for
// its result; for timing a side alone, also the cubes of the game it packs, the scene's frames
// before the timed ones, the frames it times and the window it draws into.
constexpr const char* kSideVariable = "JX_FRAME3D_SIDE";
constexpr const char* kGameVariable = "JX_FRAME3D_GAME";
constexpr const char* kResultVariable = "JX_FRAME3D_RESULT";
constexpr const char* kCubesVariable = "JX_FRAME3D_CUBES";
constexpr const char* kSkipVariable = "JX_FRAME3D_SKIP";
constexpr const char* kFramesVariable = "JX_FRAME3D_FRAMES";
constexpr const char* kWindowVariable = "JX_FRAME3D_WINDOW";
constexpr const char* kRestVariable = "JX_FRAME3D_REST_MS";

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time of the whole process (every thread, user and system), in milliseconds.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// The variable's number when it is set to one no less than least, else fallback.
int numberFromEnvironment(const char* name, int least, int fallback)
{
    const char* value = std::getenv(name);
    const int number = value && *value ? std::atoi(value) : least - 1;
    return number >= least ? number : fallback;
}

// One side of BM_FreshProcessFrame, in a process of its own: the runtime's frames soon after the
// world opens, as the player draws them, or the floor's replay of the same frames once it is
// built (none when its replay of the last recorded frame differs from the runtime's picture of it
// in a pixel). Writes the median frame, the page faults and the processor milliseconds per frame to the
// result file. For timing a side with another tool: JX_FRAME3D_SIDE=pack JX_FRAME3D_GAME=DIR packs
// the game into DIR (JX_FRAME3D_CUBES of them, default 1,000; its description in
// DIR/src/game.json), and JX_FRAME3D_SIDE=runtime|floor JX_FRAME3D_GAME=DIR
// JX_FRAME3D_RESULT=FILE runs one side on it (both with --benchmark_filter=BM_FreshSide), timing
// JX_FRAME3D_FRAMES frames (default 60) after the scene's first JX_FRAME3D_SKIP (default 60),
// offscreen or, with JX_FRAME3D_WINDOW=WIDTHxHEIGHT and an X server, in a window. Frames run back
// to back, or, with JX_FRAME3D_REST_MS=M, each after a sleep of M milliseconds: the rest a player
// pacing itself takes between frames, after which a frame can run more slowly (on a virtual
// machine whose idle processors halt into the host, it does).
void BM_FreshSide(benchmark::State& state)
{
    const std::string side = std::getenv(kSideVariable);
    if (side == "pack") {
        if (!packInto(std::getenv(kGameVariable), numberFromEnvironment(kCubesVariable, 1, kEntities))) {
            state.SkipWithError("the benchmark game could not be packed");
        }
        for (auto _ : state) {
        }
        return;
    }
    const int skip = numberFromEnvironment(kSkipVariable, 0, kFreshSkip);
    const int frameCount = numberFromEnvironment(kFramesVariable, 1, kFreshFrames);
    std::pair<int, int> windowSize(0, 0);
    if (const char* window = std::getenv(kWindowVariable)) {
        if (std::sscanf(window, "%dx%d", &windowSize.first, &windowSize.second) != 2 || windowSize.first <= 0 ||
            windowSize.second <= 0) {
            state.SkipWithError("JX_FRAME3D_WINDOW is not WIDTHxHEIGHT");
            return;
        }
    }
    World world;
    if (!world.open(state, std::getenv(kGameVariable), windowSize)) return;
    fw::setDebugOutputSink([](const std::string&) {});
    Floor floor;
    long differing = 0;
    // Both sides time the same frames of the camera's path: the runtime draws them, the floor
    // replays its recording of them.
    if (side == "floor" && !buildFloor(state, world, floor, &differing, skip, frameCount)) {
        fw::setDebugOutputSink(nullptr);
        return;
    }
    // A floor that does not draw the runtime's picture times other work: no result.
    if (differing != 0) {
        fw::setDebugOutputSink(nullptr);
        state.SkipWithError(("the floor's picture differs from the runtime's in " + std::to_string(differing) +
                             " pixels")
                                .c_str());
        return;
    }
    if (side != "floor") {
        while (g_sceneFrames < skip) runtimeFrame();
    }
    const char* restSetting = std::getenv(kRestVariable);
    const double restMs = restSetting ? std::max(0.0, std::atof(restSetting)) : 0.0;
    std::vector<double> frames;
    long faults = 0;
    double processor = 0.0;
    for (auto _ : state) {
        const long faultsBefore = minorFaults();
        const double processorBefore = processorMs();
        for (int i = 0; i < frameCount; ++i) {
            if (restMs > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(restMs));
            const double start = nowMs();
            if (side == "floor") {
                floor.frame(i);
                endFrame();
            } else {
                runtimeFrame();
            }
            frames.push_back(nowMs() - start);
        }
        processor = processorMs() - processorBefore;
        faults = minorFaults() - faultsBefore;
    }
    fw::setDebugOutputSink(nullptr);
    if (FILE* result = std::fopen(std::getenv(kResultVariable), "w")) {
        std::fprintf(result, "%f %f %f\n", median(frames), static_cast<double>(faults) / frameCount,
                     processor / frameCount);
        std::fclose(result);
    }
}

// Registered only in the processes BM_FreshProcessFrame starts.
const bool kFreshSideRegistered = std::getenv(kSideVariable) != nullptr &&
                                  benchmark::RegisterBenchmark("BM_FreshSide", BM_FreshSide)->Iterations(1) != nullptr;

struct SideResult {
    double frameMs = -1.0;
    double faultsPerFrame = 0.0;
    double processorMsPerFrame = 0.0;
};

// Runs this program again for one side; frameMs stays negative when the process failed.
SideResult runSide(const char* side, const fs::path& game)
{
    const fs::path resultFile = game / (std::string("result_") + side);
    std::vector<std::string> environment = {std::string(kSideVariable) + "=" + side,
                                            std::string(kGameVariable) + "=" + game.string(),
                                            std::string(kResultVariable) + "=" + resultFile.string()};
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^BM_FreshSide/";
    char* argv[] = {self.data(), filter.data(), nullptr};
    // The side's own report would only repeat what the result file holds.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    SideResult result;
    const bool started = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return result;
    }
    if (FILE* file = std::fopen(resultFile.c_str(), "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &result.frameMs, &result.faultsPerFrame, &result.processorMsPerFrame) != 3) {
            result.frameMs = -1.0;
        }
        std::fclose(file);
    }
    fs::remove(resultFile);
    return result;
}

// The runtime's frame in a fresh process (the world opened and ten frames drawn, nothing else run
// before) against the floor's frame in another, kFreshPairs pairs in alternating order.
void BM_FreshProcessFrame(benchmark::State& state)
{
    const fs::path game = fs::temp_directory_path() / ("jx_bench_frame3d_fresh_" + std::to_string(::getpid()));
    if (!packInto(game)) {
        state.SkipWithError("the benchmark game could not be packed");
        return;
    }
    std::vector<double> runtimeMs, floorMs, ratios, runtimeFaults, floorFaults, runtimeCpu, floorCpu, cpuRatios;
    for (auto _ : state) {
        for (int pair = 0; pair < kFreshPairs; ++pair) {
            // Alternating which goes first cancels a drift of the machine's speed.
            SideResult runtime, bare;
            if (pair % 2 == 0) {
                runtime = runSide("runtime", game);
                bare = runSide("floor", game);
            } else {
                bare = runSide("floor", game);
                runtime = runSide("runtime", game);
            }
            if (runtime.frameMs < 0.0 || bare.frameMs < 0.0) {
                state.SkipWithError("a side's process failed");
                break;
            }
            runtimeMs.push_back(runtime.frameMs);
            floorMs.push_back(bare.frameMs);
            ratios.push_back(runtime.frameMs / bare.frameMs);
            runtimeFaults.push_back(runtime.faultsPerFrame);
            floorFaults.push_back(bare.faultsPerFrame);
            runtimeCpu.push_back(runtime.processorMsPerFrame);
            floorCpu.push_back(bare.processorMsPerFrame);
            cpuRatios.push_back(runtime.processorMsPerFrame / bare.processorMsPerFrame);
        }
    }
    std::error_code error;
    fs::remove_all(game, error);
    if (ratios.empty()) return;
    state.counters["runtime_ms"] = median(runtimeMs);
    state.counters["floor_ms"] = median(floorMs);
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["runtime_faults_per_frame"] = median(runtimeFaults);
    state.counters["floor_faults_per_frame"] = median(floorFaults);
    state.counters["runtime_cpu_ms"] = median(runtimeCpu);
    state.counters["floor_cpu_ms"] = median(floorCpu);
    state.counters["cpu_ratio_median"] = median(cpuRatios);
}

BENCHMARK(BM_FreshProcessFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
