// Creating, registering and looking up 100,000 models: the cost the loader pays per data file
// entry, measured so later changes to the model base and the store can be compared.
#include "JXModel.h"
#include "JXModelController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kModels = 100000;

class BenchModel : public JXModel {
    JX_MODEL_IDENTITY(BenchModel, JXModel)
    JX_MODEL_CLONE(BenchModel)

public:
    // As every model class makes its models: outside the loader's arena, as at run time.
    static std::shared_ptr<BenchModel> create() { return makeModel<BenchModel>(); }

protected:
    BenchModel() : JXModel("") {}
    BenchModel(const BenchModel& source) : JXModel(source) {}
};

std::vector<std::shared_ptr<BenchModel>> createModels()
{
    std::vector<std::shared_ptr<BenchModel>> models;
    // Reserved up front so that BM_CreateModels does not time the vector growing and moving its
    // pointers.
    models.reserve(kModels);
    for (int i = 0; i < kModels; ++i) {
        models.push_back(BenchModel::create());
    }
    return models;
}

void BM_CreateModels(benchmark::State& state)
{
    for (auto _ : state) {
        JXModelController::getInstance()->clear();
        // The vector is a temporary that dies at the end of this statement, so the time covers
        // releasing the models as well as making them.
        benchmark::DoNotOptimize(createModels());
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_CreateModels)->Unit(benchmark::kMillisecond);

void BM_RegisterModels(benchmark::State& state)
{
    JXModelController* store = JXModelController::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        store->clear();
        // Made while the timer is paused, so that only the addModel calls are measured.
        auto models = createModels();
        state.ResumeTiming();
        for (const auto& model : models) {
            store->addModel(model);
        }
        state.PauseTiming();
        store->clear();
        // Emptied before the timer resumes: left to the end of the scope, the vector would release
        // its 100,000 pointers inside the timing.
        models.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_RegisterModels)->Unit(benchmark::kMillisecond);

void BM_LookUpModels(benchmark::State& state)
{
    JXModelController* store = JXModelController::getInstance();
    store->clear();
    // The temporary vector lasts only as long as this loop. After it the lookups depend on what
    // the store itself holds.
    for (const auto& model : createModels()) {
        store->addModel(model);
    }
    for (auto _ : state) {
        // Counts on the store, once cleared and filled, holding its models under the ids 1 to
        // kModels.
        for (int id = 1; id <= kModels; ++id) {
            benchmark::DoNotOptimize(store->getModel(id));
        }
    }
    store->clear();
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_LookUpModels)->Unit(benchmark::kMillisecond);

void BM_CreateRegisterAndLookUp(benchmark::State& state)
{
    JXModelController* store = JXModelController::getInstance();
    for (auto _ : state) {
        // Timed here, unlike in BM_RegisterModels: from the second iteration on it includes
        // dropping the models of the iteration before.
        store->clear();
        for (int i = 0; i < kModels; ++i) {
            store->addModel(BenchModel::create());
        }
        for (int id = 1; id <= kModels; ++id) {
            // The typed lookup, where BM_LookUpModels uses the plain one, so this time is not
            // simply the sum of the other benchmarks.
            benchmark::DoNotOptimize(store->getModel<BenchModel>(id));
        }
    }
    store->clear();
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_CreateRegisterAndLookUp)->Unit(benchmark::kMillisecond);

} // namespace
