// The component runtime's per-step costs: one fixed-step update of every entity's compound
// (1,000 entities of one asset with ten components each), and signals through the port maps.
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXComponent.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComponentsPerAsset = 10;

// An asset of ten components, each with a bool input and a bool output; every output is linked
// to the next component's input, the last one's to nobody.
std::shared_ptr<JXModelAsset> chainAsset()
{
    auto asset = JXModelAsset::create();
    JXBaseAttribute* previousOutput = nullptr;
    for (int i = 0; i < kComponentsPerAsset; ++i) {
        auto component = JXModelComponentSlide::create();
        component->setName("C" + std::to_string(i));
        auto* input = new JXAttributeBool("PIn", component.get());
        input->setConnectionType(JXBaseAttribute::kConnectionInput, true);
        auto* output = new JXAttributeBool("POut", component.get());
        output->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
        if (previousOutput) {
            previousOutput->connect(input);
        }
        previousOutput = output;
        asset->addChild(component);
    }
    return asset;
}

struct World {
    std::shared_ptr<JXModelAsset> asset = chainAsset();
    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    std::vector<JXEntityAssetCc*> entities;

    explicit World(int entityCount)
    {
        for (int i = 0; i < entityCount; ++i) {
            auto model = JXModelEntityAsset::create();
            model->setAsset(asset);
            JXEntityAssetCc* entity = JXEntityAssetCc::create(model, screen);
            entity->initComponents();
            entity->startComponents();
            entities.push_back(entity);
        }
    }
    ~World()
    {
        for (JXEntityAssetCc* entity : entities) {
            entity->release();
        }
        screen->release();
    }
};

// One fixed step: updateComponents on every entity.
void BM_UpdateComponentsOfAllEntities(benchmark::State& state)
{
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (JXEntityAssetCc* entity : world.entities) {
            entity->updateComponents(1.0f / 60);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kComponentsPerAsset);
}
BENCHMARK(BM_UpdateComponentsOfAllEntities)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 100,000 signals, each from one component's output to the next component's input.
void BM_SignalsThroughThePortMap(benchmark::State& state)
{
    World world(1);
    JXEntityAssetCc* entity = world.entities.front();
    JXComponent* sender = entity->getComponents().front();
    JXBaseAttribute* output = sender->getModel()->getAttribute("POut");
    constexpr int kSignals = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kSignals; ++i) {
            entity->emitSignalBool(sender, output, (i & 1) != 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSignals);
}
BENCHMARK(BM_SignalsThroughThePortMap)->Unit(benchmark::kMillisecond);

}  // namespace
