// 1,000 asset entities with one mesh component each (a packed cube read once through the 3D
// sprite cache; every other mesh casts no shadow) in a scene with a sun, drawn offscreen through
// the shadow-map pass and the forward pass: the frame time with the draw calls of both passes,
// the entities' shadow-pass visits alone (the hide-and-show walk over their meshes, and the
// queueing of what stays shown), and the heap taken per entity when the screen builds them
// (node, compound, mesh component with its own program state on the shared program).
#include <benchmark/benchmark.h>

#include <vector>

#include "3d/Sprite3DCache.h"
#include "HeapInUse.h"
#include "JXAttributeBool.h"
#include "JXAttributeMesh.h"
#include "JXAttributeString.h"
#include "JXAttributeVector3D.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelLightSun.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "JXShadowmapPass.h"
#include "MeshBenchFolder.h"
#include "OffscreenBench.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "renderer/Renderer.h"

namespace {

constexpr int kEntities = 1000;

const char* const kFragmentShader = R"(uniform vec4 diffuseColor;
void main() { gl_FragColor = diffuseColor; }
)";

// A sun and kEntities entities in a grid in front of the default camera, each showing the cube
// through one mesh component; every other component casts no shadow.
std::shared_ptr<JXModelScene> litScene()
{
    auto scene = JXModelScene::create();
    scene->addChild(JXModelLightSun::create());
    auto mesh = JXModelMesh::create();
    mesh->setId(1);
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    std::shared_ptr<JXModelAsset> assets[2];
    for (int kind = 0; kind < 2; ++kind) {
        assets[kind] = JXModelAsset::create();
        auto component = JXModelComponentAnimation3D::create();
        component->getMesh()->setValue(mesh);
        component->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
        component->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(kind == 0);
        component->getAttribute<JXAttributeVector3D>("Scale")->setValue(fw::Vec3(0.1f, 0.1f, 0.1f));
        assets[kind]->addChild(component);
    }
    for (int i = 0; i < kEntities; ++i) {
        auto entity = JXModelEntityAsset::create();
        entity->setAsset(assets[i % 2]);
        entity->setPosition(fw::Vec3(static_cast<float>(i % 40) * 0.25f - 5.0f, 0.0f, static_cast<float>(i / 40) * -0.25f));
        scene->addChild(entity);
    }
    return scene;
}

// The screen of the lit scene shown by a root scene, its entities parented, the first frame drawn;
// measure gets the screen. Skipped without EGL.
template <class Measure>
void onLitScreen(benchmark::State& state, Measure&& measure)
{
    bench::MeshFolder folder("entities", kFragmentShader);
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    JXScreenScene3D* screen = JXScreenScene3D::create(litScene());
    screen->init();
    JXScene* root = JXScene::create();
    root->addChild(screen);
    fw::Director* director = fw::Director::getInstance();
    director->runWithScene(root);
    director->mainLoop(0.0f);
    measure(screen);
    root->removeChild(screen);
    screen->release();
    bench::closeOffscreenView(view);
    fw::AutoreleasePool::getInstance().clear();
    fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
}

void BM_FrameWithShadowAndForwardPasses(benchmark::State& state)
{
    onLitScreen(state, [&](JXScreenScene3D*) {
        fw::Director* director = fw::Director::getInstance();
        for (auto _ : state) {
            director->mainLoop(1.0f / 60.0f);
            glFinish();
        }
        state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawnBatches());
        state.counters["entities"] = kEntities;
    });
}

// Each iteration visits every entity as the shadow pass does; the queued commands are rendered
// away outside the timing.
void BM_ShadowPassVisitOfTheEntities(benchmark::State& state)
{
    onLitScreen(state, [&](JXScreenScene3D* screen) {
        std::vector<JXEntityAssetCc*> entities;
        for (JXEntityCc* entity : screen->getEntities()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) entities.push_back(asset);
        }
        fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
        const fw::Mat4 transform = screen->getNodeToWorldTransform();
        for (auto _ : state) {
            screen->setCurrentPass(screen->getShadowPass());
            for (JXEntityAssetCc* entity : entities) entity->visit(renderer, transform, 0);
            screen->setCurrentPass(nullptr);
            state.PauseTiming();
            renderer->render();
            state.ResumeTiming();
        }
        state.counters["entities"] = static_cast<double>(entities.size());
    });
}

// The heap the screen's initialisation and first step take, per entity (includes each mesh
// component's program state and the entity's node, compound and script object); left out when
// glibc's heap is not the one in use.
void BM_HeapPerEntity(benchmark::State& state)
{
    const bool heapCounted = bench::heapIsCounted();
    bench::MeshFolder folder("entities", kFragmentShader);
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    auto scene = litScene();
    double perEntity = 0.0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        screen->update(1.0f / 60.0f);
        const std::size_t after = bench::heapInUse();
        perEntity = static_cast<double>(after - before) / kEntities;
        state.PauseTiming();
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    if (heapCounted) {
        state.counters["bytes_per_entity"] = perEntity;
    }
    bench::closeOffscreenView(view);
    fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
}

BENCHMARK(BM_FrameWithShadowAndForwardPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowPassVisitOfTheEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeapPerEntity)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
