// The nearest-light selection with 500 model nodes and 60 point lights (plus the sun) in one
// scene. The first benchmark draws the whole scene offscreen through a perspective camera: every
// node runs the selection at every draw (a walk over the whole registry and a sort, nothing
// cached). The second runs the selection alone for the 500 nodes, as one frame's draws do; its
// time over the first's is the selection's share of the frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "JXEntityLightCc.h"
#include "JXSprite3D.h"
#include "OffscreenBench.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgramState.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

namespace {

constexpr int kNodes = 500;
constexpr int kPointLights = 60;

const char* const kVertexShader = R"(attribute vec4 a_position;
void main() { gl_Position = CC_MVPMatrix * a_position; }
)";
const char* const kFragmentShader = R"(uniform int lightCount;
uniform vec3 lightColor[7];
uniform float lightInvertedRange[7];
void main()
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) sum += lightColor[i] * lightInvertedRange[i];
    }
    gl_FragColor = vec4(sum, 1.0);
}
)";

struct LitScene {
    fw::GLViewEGL* view = nullptr;
    std::vector<JXSprite3D*> nodes;

    bool open()
    {
        view = bench::openOffscreenView();
        if (!view) return false;
        fw::Scene* scene = fw::Scene::create();
        fw::Camera* camera = fw::Camera::createPerspective(60.0f, 1136.0f / 640.0f, 1.0f, 1000.0f);
        camera->setCameraFlag(fw::CameraFlag::USER1);
        scene->addChild(camera);
        fw::GLProgram* program = fw::GLProgram::createWithByteArrays(kVertexShader, kFragmentShader);
        fw::Mesh* first = bench::positionCube();
        for (int i = 0; i < kNodes; ++i) {
            JXSprite3D* node = JXSprite3D::create();
            node->addMesh(i == 0 ? first : fw::Mesh::create("cube", first->getMeshIndexData()));
            node->setGLProgramStateRecursively(fw::GLProgramState::create(program));
            node->setPosition3D(fw::Vec3(static_cast<float>(i % 25) * 4.0f - 48.0f, static_cast<float>(i / 25) * 3.0f - 30.0f, -100.0f));
            node->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
            scene->addChild(node);
            nodes.push_back(node);
        }
        for (int i = 0; i < kPointLights; ++i) {
            JXEntityLightCc* light = JXEntityLightCc::create(JXEntityLightCc::kPoint);
            light->setPosition3D(fw::Vec3(static_cast<float>(i % 10) * 10.0f - 50.0f, static_cast<float>(i / 10) * 10.0f - 30.0f, -95.0f));
            light->color = fw::Vec3(1.0f, 0.5f, 0.25f);
            scene->addChild(light);
        }
        scene->addChild(JXEntityLightCc::create(JXEntityLightCc::kDirectional));
        fw::Director::getInstance()->runWithScene(scene);
        fw::Director::getInstance()->mainLoop(0.0f);
        return true;
    }
};

void BM_FrameOf500LitNodesAnd60Lights(benchmark::State& state)
{
    LitScene lit;
    if (!lit.open()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::Director* director = fw::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    state.counters["lights_per_node"] = static_cast<double>(lit.nodes.front()->getLightCount());
    bench::closeOffscreenView(lit.view);
}

void BM_SelectionFor500NodesOneFrame(benchmark::State& state)
{
    LitScene lit;
    if (!lit.open()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    for (auto _ : state) {
        for (JXSprite3D* node : lit.nodes) {
            node->clearLights();  // forgets the last choice: each selection runs in full
            JXEntityLightCc::addNearestLights(node);
        }
    }
    state.counters["nodes"] = kNodes;
    bench::closeOffscreenView(lit.view);
}

BENCHMARK(BM_FrameOf500LitNodesAnd60Lights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionFor500NodesOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
