// A 3D scene of 5,000 asset entities: the time of the screen's initialisation (world, entity
// nodes and their components, default camera) and of parenting every entity made (what the first
// update's Parenting phase does, through attachPendingEntityNow until that phase exists). The
// entities sit directly in the scene: a level section's entities are made by the level path,
// which does not place sections yet.
#include "JXMinimalModelClasses.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXSceneStandIns.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntities = 5000;

std::shared_ptr<JXModelScene> sceneOf(int entities)
{
    auto scene = JXModelScene::create();
    auto asset = JXModelAsset::create();
    asset->addChild(JXModelComponentDelay::create());
    for (int i = 0; i < entities; ++i) {
        auto entity = JXModelEntityAsset::create();
        entity->setAsset(asset);
        scene->addChild(entity);
    }
    return scene;
}

void attachAll(JXScreenScene3D* screen)
{
    while (!screen->getPendingParenting().empty()) {
        screen->attachPendingEntityNow(screen->getPendingParenting().front().entity);
    }
}

void BM_Init(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    auto scene = sceneOf(kEntities);
    for (auto _ : state) {
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        state.PauseTiming();
        attachAll(screen);
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    bench::closeOffscreenView(view);
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

void BM_FirstParenting(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    auto scene = sceneOf(kEntities);
    for (auto _ : state) {
        state.PauseTiming();
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        state.ResumeTiming();
        attachAll(screen);
        state.PauseTiming();
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    bench::closeOffscreenView(view);
}
BENCHMARK(BM_FirstParenting)->Unit(benchmark::kMillisecond);

}  // namespace
