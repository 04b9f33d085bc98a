// A full load of a packed game of 20,000 models (about 20 MB of data files) through the loader,
// against the floor of its two halves: decrypting and inflating the same entries with libzip
// alone, and unpacking the same MessagePack bytes alone. Each reports the peak of heap bytes in
// use above its start ("peak_heap_MB").
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <msgpack.hpp>

#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXModelController.h"
#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace {

constexpr int kModels = 20000;
const char* const kPassword = "bench-password";

// The game, packed and written once, removed at exit. A third each of sprites, sprite
// containers (each holding one sprite) and image objects (each referring to a container), with
// texts long enough for about 1 KB per model.
struct BenchGame {
    std::filesystem::path root;
    JXPackedGame packed;
    std::size_t dataBytes = 0;

    BenchGame()
        : root(std::filesystem::temp_directory_path() / ("jx_bench_loader_" + std::to_string(getpid())))
    {
        nlohmann::json models = nlohmann::json::array();
        models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}, {"attributes", {{"User ID", "bench"}}}});
        const std::string filler(1300, 'x');
        for (int i = 0; i + 3 <= kModels; i += 3) {
            const int sprite = 10 + i;
            models.push_back({{"class", "JXModelSprite"},
                              {"id", sprite},
                              {"attributes",
                               {{"Name", "sprite " + std::to_string(i)},
                                {"Image Hash", filler + std::to_string(i)},
                                {"Size", {64, 32}},
                                {"Offset", {1.5, -2.0}}}}});
            models.push_back({{"class", "JXModelSpriteContainer"},
                              {"id", sprite + 1},
                              {"children", {sprite}},
                              {"attributes", {{"Name", "container " + filler.substr(0, 550)}, {"Animation Speed", 2.5}}}});
            models.push_back({{"class", "JXModelObjectImage"},
                              {"id", sprite + 2},
                              {"attributes", {{"Name", "image " + filler.substr(0, 750)}, {"Image", sprite + 1}, {"Z Depth", i % 7}}}});
        }
        packed = packGame({{"models", models}}, root);
        for (const auto& file : packed.dataFiles) {
            dataBytes += file.second.size();
        }
        writePackedGame(packed, root, kPassword);
        fw::FileUtils::getInstance()->setSearchPaths({root.string() + "/"});
    }
    ~BenchGame()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

const BenchGame& game()
{
    static const BenchGame instance;
    return instance;
}

std::int64_t heapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

struct PeakHeap {
    std::int64_t start = heapInUse();
    std::int64_t peak = start;
    void sample() { peak = std::max(peak, heapInUse()); }
    double megabytes() const { return static_cast<double>(peak - start) / (1024.0 * 1024.0); }
};

// The application's start-up and loader thread, one after the other on this thread.
void BM_FullLoad(benchmark::State& state)
{
    const BenchGame& bench = game();
    fw::setDebugOutputSink([](const std::string&) {});
    const std::string slot = encodePasswordSlot(kPassword);
    JXModelController* store = JXModelController::getInstance();
    store->setArchivePresent();
    double peak = 0;
    for (auto _ : state) {
        store->clear();
        JXKeyTable::replace({});
        PeakHeap heap;
        store->openDataArchive("data/data.pkg", slot);
        store->clear();
        while (!store->loadNextDataFile(slot)) {
            heap.sample();
        }
        heap.sample();
        store->closeDataArchive();
        if (store->hasLoadFailed() || store->getModelCount() != static_cast<std::size_t>(kModels / 3 * 3 + 1)) {
            state.SkipWithError("the load failed");
            break;
        }
        peak = std::max(peak, heap.megabytes());
    }
    store->clear();
    fw::setDebugOutputSink(nullptr);
    state.counters["peak_heap_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);

// Floor, first half: every entry decrypted and inflated by libzip into one buffer per entry.
void BM_FloorDecryptInflate(benchmark::State& state)
{
    const BenchGame& bench = game();
    const std::string path = (bench.root / "data/data.pkg").string();
    double peak = 0;
    for (auto _ : state) {
        PeakHeap heap;
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        std::int64_t total = 0;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
            std::vector<unsigned char> buffer(stat.size);
            zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, kPassword);
            total += zip_fread(file, buffer.data(), buffer.size());
            zip_fclose(file);
            heap.sample();
        }
        zip_discard(archive);
        benchmark::DoNotOptimize(total);
        peak = std::max(peak, heap.megabytes());
    }
    state.counters["peak_heap_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FloorDecryptInflate)->Unit(benchmark::kMillisecond);

// Floor, second half: every MessagePack object of the same data files unpacked, one zone each.
void BM_FloorUnpack(benchmark::State& state)
{
    const BenchGame& bench = game();
    double peak = 0;
    for (auto _ : state) {
        PeakHeap heap;
        std::size_t objects = 0;
        for (const auto& file : bench.packed.dataFiles) {
            const std::string& bytes = file.second;
            std::size_t offset = 0;
            while (offset < bytes.size()) {
                msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size(), offset);
                benchmark::DoNotOptimize(handle.get().type);
                ++objects;
            }
            heap.sample();
        }
        benchmark::DoNotOptimize(objects);
        peak = std::max(peak, heap.megabytes());
    }
    state.counters["peak_heap_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FloorUnpack)->Unit(benchmark::kMillisecond);

}  // namespace
