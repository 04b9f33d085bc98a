// The demo world grown to 1,000 cubes: a sun with shadows, a camera, the 10 x 10 ground and
// 1,000 packed cubes standing on it, drawn offscreen with the standard material and ground
// shaders every export carries (tools/jxpack/shaders). Measured: the frame with and without the shadow-map pass (with the draw
// calls of the frame: the ground is queued twice per visit), the Light Update (the sun's shadow
// camera fitted around the main camera's view) per step, and the start-up of the screen to its
// first drawn frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "3d/Sprite3DCache.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXEntityLightSunCc.h"
#include "JXModelAsset.h"
#include "JXModelCamera.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelEntityGround.h"
#include "JXModelLightSun.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "MeshBenchFolder.h"
#include "OffscreenBench.h"
#include "RunningWorld3D.h"
#include "base/AutoreleasePool.h"
#include "gl/GLHeaders.h"
#include "renderer/Renderer.h"

namespace {

constexpr int kCubes = 1000;

std::string standardShader(const char* name)
{
    std::ifstream in(std::filesystem::path(JX_STANDARD_SHADERS) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mesh folder with the standard shaders in place of the benchmark's plain pair.
struct DemoFolder {
    DemoFolder()
    {
        for (const char* name : {"JXGeneric.vsh", "JXGeneric.fsh", "JXTextureGround.vsh", "JXTextureGround.fsh"}) {
            std::ofstream(folder.root() / "data/shaders" / name, std::ios::binary) << standardShader(name);
        }
    }
    bench::MeshFolder folder{"demo_world", ""};
};

std::shared_ptr<JXModelScene> demoWorld()
{
    auto scene = JXModelScene::create();
    auto camera = JXModelCamera::create();
    camera->setPosition(fw::Vec3(-4.5f, 6.0f, -7.8f));
    camera->setRotation(fw::Vec3(-31.7f, -150.0f, 0.0f));
    scene->addChild(camera);
    auto sun = JXModelLightSun::create();
    sun->setRotation(fw::Vec3(-50.0f, 30.0f, 0.0f));
    sun->getAttribute<JXAttributeFloat>("Shadow Distance")->setValue(1500.0f);
    scene->addChild(sun);
    auto ground = JXModelEntityGround::create();
    ground->getAttribute<JXAttributeStringList>("Ground Type")->setValue("kNoTexture");
    ground->getAttribute<JXAttributeFloat>("Width")->setValue(10.0f);
    ground->getAttribute<JXAttributeFloat>("Length")->setValue(10.0f);
    scene->addChild(ground);
    auto mesh = JXModelMesh::create();
    mesh->setId(1);
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    auto asset = JXModelAsset::create();
    auto component = JXModelComponentAnimation3D::create();
    component->getMesh()->setValue(mesh);
    component->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    component->getAttribute<JXAttributeStringList>("Material")->setValue("kDefault");
    component->getAttribute<JXAttributeVector3D>("Scale")->setValue(fw::Vec3(0.1f, 0.1f, 0.1f));
    asset->addChild(component);
    for (int i = 0; i < kCubes; ++i) {
        auto entity = JXModelEntityAsset::create();
        entity->setAsset(asset);
        entity->setPosition(fw::Vec3(static_cast<float>(i % 32) * 0.6f - 9.3f, 0.1f, static_cast<float>(i / 32) * 0.6f - 9.3f));
        scene->addChild(entity);
    }
    return scene;
}

// The world's screen shown by a root scene, its first frame drawn; measure gets the screen.
template <class Measure>
void onDemoWorld(benchmark::State& state, Measure&& measure)
{
    DemoFolder files;
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    RunningWorld3D running;
    running.screen = JXScreenScene3D::create(demoWorld());
    running.screen->init();
    JXScene* root = JXScene::create();
    root->addChild(running.screen);
    fw::Director* director = fw::Director::getInstance();
    director->runWithScene(root);
    director->mainLoop(0.0f);
    measure(running.screen);
    root->removeChild(running.screen);
    running.screen->release();
    running.screen = nullptr;
    bench::closeOffscreenView(view);
    fw::AutoreleasePool::getInstance().clear();
    fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
}

// Argument 1: with the shadow-map pass; 0: shadows switched off.
void BM_DemoWorldFrame(benchmark::State& state)
{
    onDemoWorld(state, [&](JXScreenScene3D* screen) {
        screen->setShadowsEnabled(state.range(0) != 0);
        fw::Director* director = fw::Director::getInstance();
        for (auto _ : state) {
            director->mainLoop(1.0f / 60.0f);
            glFinish();
        }
        state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
        state.counters["cubes"] = kCubes;
    });
}

void BM_LightUpdatePerStep(benchmark::State& state)
{
    onDemoWorld(state, [&](JXScreenScene3D* screen) {
        JXEntityLightSunCc* sun = screen->getSun();
        if (!sun || !screen->getMainCamera()) {
            state.SkipWithError("no sun or camera");
            return;
        }
        for (auto _ : state) {
            sun->updateShadowCamera(screen->getMainCamera());
        }
    });
}

// From the scene model to the first drawn frame: screen creation and initialisation (entity
// nodes, components, programs on a warm program cache) and the first frame.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    DemoFolder files;
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    auto scene = demoWorld();
    RunningWorld3D running;
    fw::Director* director = fw::Director::getInstance();
    for (auto _ : state) {
        running.screen = JXScreenScene3D::create(scene);
        running.screen->init();
        JXScene* root = JXScene::create();
        root->addChild(running.screen);
        director->runWithScene(root);
        director->mainLoop(1.0f / 60.0f);
        glFinish();
        state.PauseTiming();
        root->removeChild(running.screen);
        running.screen->release();
        running.screen = nullptr;
        director->runWithScene(JXScene::create());
        director->mainLoop(0.0f);
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    bench::closeOffscreenView(view);
    fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
}

BENCHMARK(BM_DemoWorldFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightUpdatePerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
