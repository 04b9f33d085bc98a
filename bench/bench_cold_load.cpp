// The load a player pays at every launch: a fresh process that loads the packed 20,000-model game
// once and exits, timed against a fresh process that only decrypts, inflates and parses the same
// entries (the floor). Both are this program, so both pay the same process start.
//
//   bench_cold_load [RUNS]      packs the game into a temporary folder, then starts the two
//                               processes RUNS times each (default 9), in turn, and prints the
//                               minimum and median wall and processor time of each and their
//                               ratios (the loader's read-ahead threads hide part of its work
//                               from the wall time)
//   bench_cold_load --pack DIR  only packs the game into DIR (for timing the two below with
//                               another tool)
//   bench_cold_load --load DIR  one full load of DIR/data/data.pkg; exit status 0 when complete
//   bench_cold_load --floor DIR the floor over the same archive
//
// JX_BENCH_LOADER_MODELS=200000 makes the game ten times as large (every mode).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLoaderGame.h"
#include "os/DebugOutput.h"

extern char** environ;

namespace {

int runLoad(const std::string& folder)
{
    fw::setDebugOutputSink([](const std::string&) {});
    fw::FileUtils::getInstance()->setSearchPaths({folder + "/"});
    const bool loaded = bench::fullLoad(encodePasswordSlot(bench::kLoaderPassword), [] {});
    // Leaving at once: tearing the store down is not part of a launch.
    std::fflush(nullptr);
    _exit(loaded ? 0 : 1);
}

int runFloor(const std::string& folder)
{
    const std::vector<bench::EntryBytes> entries =
        bench::decryptAndInflate(folder + "/data/data.pkg", bench::kLoaderPassword, [] {});
    const std::size_t objects = bench::parseObjects(entries);
    _exit(objects > bench::loadedModels() ? 0 : 1);
}

// Wall and processor milliseconds (user and system, of every thread) of one run of this program
// with the arguments; negative when it failed.
struct ChildTimes {
    double wall = -1.0;
    double processor = -1.0;
};

ChildTimes timeChild(const std::string& mode, const std::string& folder)
{
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv = {self.data(), const_cast<char*>(mode.c_str()), const_cast<char*>(folder.c_str()),
                               nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return {};
    }
    const double elapsed = bench::millisecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    const auto milliseconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return {elapsed, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

int compare(int runs)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("jx_bench_cold_load_" + std::to_string(getpid()));
    std::size_t dataBytes = 0;
    {
        fw::setDebugOutputSink([](const std::string&) {});
        dataBytes = bench::LoaderGame(folder).dataBytes;
        fw::setDebugOutputSink(nullptr);
    }
    bench::Timings load, floor, ratios;
    bench::Timings loadProcessor, floorProcessor, processorRatios;
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        // Alternating which goes first cancels a drift of the machine's speed.
        ChildTimes loadTimes;
        ChildTimes floorTimes;
        if (run % 2 == 0) {
            loadTimes = timeChild("--load", folder.string());
            floorTimes = timeChild("--floor", folder.string());
        } else {
            floorTimes = timeChild("--floor", folder.string());
            loadTimes = timeChild("--load", folder.string());
        }
        failed = loadTimes.wall < 0 || floorTimes.wall < 0;
        load.add(loadTimes.wall);
        floor.add(floorTimes.wall);
        ratios.add(loadTimes.wall / floorTimes.wall);
        loadProcessor.add(loadTimes.processor);
        floorProcessor.add(floorTimes.processor);
        processorRatios.add(loadTimes.processor / floorTimes.processor);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed) {
        std::fprintf(stderr, "bench_cold_load: a child process failed\n");
        return 1;
    }
    std::printf("cold load of %d models, %.1f MB of data files, %d runs each\n", bench::loaderModels(),
                static_cast<double>(dataBytes) / (1024.0 * 1024.0), runs);
    std::printf("wall time\n");
    std::printf("  %-22s min %8.1f ms   median %8.1f ms\n", "full load", load.min(), load.median());
    std::printf("  %-22s min %8.1f ms   median %8.1f ms\n", "floor", floor.min(), floor.median());
    std::printf("  %-22s %.2f (median of the pairs' ratios)\n", "full load / floor", ratios.median());
    std::printf("processor time (user + system, all threads)\n");
    std::printf("  %-22s min %8.1f ms   median %8.1f ms\n", "full load", loadProcessor.min(), loadProcessor.median());
    std::printf("  %-22s min %8.1f ms   median %8.1f ms\n", "floor", floorProcessor.min(), floorProcessor.median());
    std::printf("  %-22s %.2f (median of the pairs' ratios)\n", "full load / floor", processorRatios.median());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--load") {
        return runLoad(args[1]);
    }
    if (args.size() == 2 && args[0] == "--floor") {
        return runFloor(args[1]);
    }
    if (args.size() == 2 && args[0] == "--pack") {
        fw::setDebugOutputSink([](const std::string&) {});
        bench::LoaderGame game{std::filesystem::path(args[1])};
        return 0;
    }
    if (args.size() <= 1) {
        const int runs = args.empty() ? 9 : std::atoi(args[0].c_str());
        if (runs > 0) {
            return compare(runs);
        }
    }
    std::fprintf(stderr, "usage: bench_cold_load [RUNS] | --pack DIR | --load DIR | --floor DIR\n");
    return 2;
}
