// 500 3D model nodes of one packed mesh (a cube, read once through the 3D sprite cache) sharing
// one material program, each with a program state of its own, drawn offscreen through a
// perspective camera: the frame time and the draw calls of the last frame. The second benchmark
// times a material state request for a name already in the program cache.
#include <benchmark/benchmark.h>

#include "3d/Sprite3DCache.h"
#include "JXAttributeString.h"
#include "JXMaterialFeatures.h"
#include "JXModelMesh.h"
#include "JXShaderPrograms.h"
#include "JXSprite3D.h"
#include "MeshBenchFolder.h"
#include "OffscreenBench.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgramState.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {

constexpr int kNodes = 500;

const char* const kFragmentShader = R"(uniform vec4 u_color;
uniform int lightCount;
uniform vec3 lightColor[7];
void main()
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 7; ++i) {
        if (i < lightCount) sum += lightColor[i];
    }
    gl_FragColor = u_color + vec4(sum, 0.0);
}
)";

JXMaterialFeatures shadedFeatures()
{
    JXMaterialFeatures features;
    features.shading = true;
    return features;
}

void BM_FiveHundredPackedMeshNodes(benchmark::State& state)
{
    bench::MeshFolder folder("model", kFragmentShader);
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::Director* director = fw::Director::getInstance();
    fw::Scene* scene = fw::Scene::create();
    fw::Camera* camera = fw::Camera::createPerspective(60.0f, 1136.0f / 640.0f, 1.0f, 1000.0f);
    camera->setCameraFlag(fw::CameraFlag::USER1);
    scene->addChild(camera);
    auto mesh = JXModelMesh::create();
    mesh->setId(1);
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    for (int i = 0; i < kNodes; ++i) {
        fw::Sprite3D* node = JXSprite3D::createFromMesh(mesh);
        if (!node) {
            state.SkipWithError("the packed mesh did not load");
            bench::closeOffscreenView(view);
            return;
        }
        static_cast<JXSprite3D*>(node)->setGLProgramStateRecursively(buildMaterialShader(shadedFeatures()));
        node->setPosition3D(fw::Vec3(static_cast<float>(i % 25) * 4.0f - 48.0f, static_cast<float>(i / 25) * 3.0f - 30.0f, -100.0f));
        node->setRotation3D(fw::Vec3(static_cast<float>(i % 90), static_cast<float>(i % 45), 0));
        node->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
        scene->addChild(node);
    }
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
    state.counters["nodes"] = kNodes;
    bench::closeOffscreenView(view);
    fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
}

void BM_MaterialStateOfACachedProgram(benchmark::State& state)
{
    bench::MeshFolder folder("model", kFragmentShader);
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    buildMaterialShader(shadedFeatures());  // compiled here, outside the timing
    int pending = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildMaterialShader(shadedFeatures()));
        // The states are autoreleased, as a frame's end would free them.
        if (++pending == 4096) {
            fw::AutoreleasePool::getInstance().clear();
            pending = 0;
        }
    }
    bench::closeOffscreenView(view);
}

BENCHMARK(BM_FiveHundredPackedMeshNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialStateOfACachedProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
