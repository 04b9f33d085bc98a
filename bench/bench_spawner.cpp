// A spawner firing every fixed step for a minute of steps (3,600) on a 3D screen, each true
// spawning one entity of a unit-actor asset: the time per spawn (the spawn itself and the step
// that parents and updates what was spawned so far) and the model store's growth, since every
// spawn of a unit actor adds an entity-asset model to the store for good.
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXComponentSpawner.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelComponentSpawner.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStepsPerMinute = 3600;
constexpr float kStep = 1.0f / 60.0f;

void BM_SpawnerEveryStepForAMinute(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL");
        return;
    }
    auto actor = JXModelAssetUnitActor::create();
    JXModelController::getInstance()->addModel(actor);
    auto spawnerModel = JXModelComponentSpawner::create();
    dynamic_cast<JXAttributeString&>(*spawnerModel->getAttribute("Spawn Asset")).setValue(std::to_string(actor->getId()));
    auto spawnerAsset = JXModelAsset::create();
    spawnerAsset->addChild(spawnerModel);
    auto scene = JXModelScene::create();
    auto owner = JXModelEntityAsset::create();
    owner->setAsset(spawnerAsset);
    scene->addChild(owner);

    double storeGrowth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        JXScreenScene3D* screen = JXScreenScene3D::create(scene);
        screen->init();
        screen->update(kStep);  // the spawner's entity joins
        JXComponent* spawner = nullptr;
        for (JXEntityCc* entity : screen->getEntities()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) spawner = asset->getComponentByModel(spawnerModel.get());
        }
        const std::size_t modelsBefore = JXModelController::getInstance()->getModelCount();
        state.ResumeTiming();
        for (int step = 0; step < kStepsPerMinute; ++step) {
            spawner->onBoolSignal(nullptr, spawnerModel->getEnabled(), true);
            screen->update(kStep);
        }
        state.PauseTiming();
        storeGrowth = static_cast<double>(JXModelController::getInstance()->getModelCount() - modelsBefore);
        screen->release();
        fw::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerMinute);
    state.counters["time_per_spawn"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kStepsPerMinute), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["store_growth_per_minute"] = storeGrowth;
    JXModelController::getInstance()->clear();
    bench::closeOffscreenView(view);
}
BENCHMARK(BM_SpawnerEveryStepForAMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
