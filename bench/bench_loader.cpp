// A full load of a packed game of 20,000 models (about 20 MB of data files) through the loader,
// warm (the process has loaded before), against its floors: the same entries decrypted and
// inflated by libzip alone, and their MessagePack objects parsed by msgpack-cxx alone, every
// entry's content kept until the parse (the floor) or each entry inflated in pieces into one
// reused window and every piece parsed as soon as it is inflated (the streaming floor).
//
// On a shared machine absolute times drift: BM_LoadAgainstFloor measures the two floors and the
// full load in turn within each iteration and reports the medians and the ratios
// ("full_over_floor", "full_over_stream_floor").
// Peak heap is the most heap in use above the start, also per byte of data ("peak_per_data"); both
// are left out when glibc's heap is not the one in use.
// "allocations_per_model" counts the C++ heap allocations (operator new) the loading thread makes
// per model loaded; the read-ahead threads' buffers are not among them. The cold figure (a fresh
// process per load) is bench_cold_load's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "BenchLoaderGame.h"
#include "CountedAllocations.h"
#include "os/DebugOutput.h"

namespace {

// The game, packed and written once, removed at exit.
struct BenchGame : bench::LoaderGame {
    BenchGame()
        : bench::LoaderGame(std::filesystem::temp_directory_path() / ("jx_bench_loader_" + std::to_string(getpid())))
    {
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

// Empties the store and the key table, as a fresh start-up finds them; not part of a load.
void resetStore()
{
    JXModelController::getInstance()->clear();
    JXKeyTable::replace({});
}

// The load's log lines go nowhere while the benchmark runs.
struct QuietLog {
    QuietLog() { fw::setDebugOutputSink([](const std::string&) {}); }
    ~QuietLog()
    {
        resetStore();
        fw::setDebugOutputSink(nullptr);
    }
};

void BM_FullLoad(benchmark::State& state)
{
    const bool heapCounted = bench::heapIsCounted();
    const BenchGame& bench = game();
    const QuietLog quiet;
    const std::string slot = encodePasswordSlot(bench::kLoaderPassword);
    double peak = 0;
    long allocations = 0;
    for (auto _ : state) {
        resetStore();
        const auto start = std::chrono::steady_clock::now();
        bench::PeakHeap heap;
        bench::allocations = 0;
        bench::countAllocations = true;
        const bool loaded = bench::fullLoad(slot, [&] { heap.sample(); });
        bench::countAllocations = false;
        allocations = bench::allocations;
        state.SetIterationTime(bench::millisecondsSince(start) / 1000.0);
        if (!loaded) {
            state.SkipWithError("the load failed");
            break;
        }
        peak = std::max(peak, heap.megabytes());
    }
    state.counters["allocations_per_model"] = static_cast<double>(allocations) / static_cast<double>(bench::loadedModels());
    if (heapCounted) {
        state.counters["peak_heap_MB"] = peak;
        state.counters["peak_per_data"] = peak * 1024.0 * 1024.0 / static_cast<double>(bench.dataBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FullLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// Floor, first half: every entry decrypted and inflated into one buffer of its size.
void BM_FloorDecryptInflate(benchmark::State& state)
{
    const bool heapCounted = bench::heapIsCounted();
    const BenchGame& bench = game();
    double peak = 0;
    for (auto _ : state) {
        bench::PeakHeap heap;
        const std::vector<bench::EntryBytes> entries =
            bench::decryptAndInflate(bench.archivePath(), bench::kLoaderPassword, [&] { heap.sample(); });
        benchmark::DoNotOptimize(entries.data());
        peak = std::max(peak, heap.megabytes());
    }
    if (heapCounted) {
        state.counters["peak_heap_MB"] = peak;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FloorDecryptInflate)->Unit(benchmark::kMillisecond);

// Floor, second half: the same bytes parsed.
void BM_FloorParse(benchmark::State& state)
{
    const BenchGame& bench = game();
    const std::vector<bench::EntryBytes> entries =
        bench::decryptAndInflate(bench.archivePath(), bench::kLoaderPassword, [] {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::parseObjects(entries));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.dataBytes));
}
BENCHMARK(BM_FloorParse)->Unit(benchmark::kMillisecond);

// The floor and the full load in turn, each iteration starting with the other one than the last.
void BM_LoadAgainstFloor(benchmark::State& state)
{
    const BenchGame& bench = game();
    const QuietLog quiet;
    const std::string slot = encodePasswordSlot(bench::kLoaderPassword);
    bench::Timings decryptInflate;
    bench::Timings parse;
    bench::Timings floor;
    bench::Timings streamFloor;
    bench::Timings load;
    // Each iteration's own ratios: the three ran one after another, on the machine as it was then.
    bench::Timings loadOverFloor;
    bench::Timings loadOverStreamFloor;
    // Both floors must parse every object: the streaming floor's pieces cut objects apart.
    std::size_t floorObjects = 0;
    std::size_t streamFloorObjects = 0;
    const auto measureFloor = [&] {
        auto start = std::chrono::steady_clock::now();
        const std::vector<bench::EntryBytes> entries =
            bench::decryptAndInflate(bench.archivePath(), bench::kLoaderPassword, [] {});
        const double first = bench::millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        floorObjects = bench::parseObjects(entries);
        benchmark::DoNotOptimize(floorObjects);
        const double second = bench::millisecondsSince(start);
        decryptInflate.add(first);
        parse.add(second);
        floor.add(first + second);
    };
    const auto measureStreamFloor = [&] {
        const auto start = std::chrono::steady_clock::now();
        streamFloorObjects = bench::streamEntries(bench.archivePath(), bench::kLoaderPassword);
        benchmark::DoNotOptimize(streamFloorObjects);
        streamFloor.add(bench::millisecondsSince(start));
    };
    bool loaded = true;
    const auto measureLoad = [&] {
        resetStore();
        const auto start = std::chrono::steady_clock::now();
        loaded = bench::fullLoad(slot, [] {}) && loaded;
        load.add(bench::millisecondsSince(start));
    };
    // Each iteration starts with another of the three than the last.
    const std::function<void()> measures[] = {measureFloor, measureLoad, measureStreamFloor};
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < 3; ++turn) {
            measures[(first + turn) % 3]();
        }
        first = (first + 1) % 3;
        state.SetIterationTime((floor.values.back() + load.values.back() + streamFloor.values.back()) / 1000.0);
        loadOverFloor.add(load.values.back() / floor.values.back());
        loadOverStreamFloor.add(load.values.back() / streamFloor.values.back());
        if (!loaded) {
            state.SkipWithError("the load failed");
            break;
        }
        if (streamFloorObjects != floorObjects) {
            state.SkipWithError("the two floors parsed different numbers of objects");
            break;
        }
    }
    state.counters["decrypt_inflate_ms"] = decryptInflate.median();
    state.counters["parse_ms"] = parse.median();
    state.counters["floor_ms"] = floor.median();
    state.counters["stream_floor_ms"] = streamFloor.median();
    state.counters["full_load_ms"] = load.median();
    state.counters["full_over_floor"] = loadOverFloor.median();
    state.counters["full_over_stream_floor"] = loadOverStreamFloor.median();
}
BENCHMARK(BM_LoadAgainstFloor)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
