// The load a player pays at every launch: a fresh process that loads the packed 20,000-model game
// once and exits, timed against two floors, each a fresh process too: one that only decrypts,
// inflates and parses the same entries, keeping every entry's content until it parses (the
// floor), and one that inflates each entry in pieces into one reused window and parses every
// piece as soon as it is inflated, as the player's loader reads a data file (the streaming floor,
// the least any loader pays). All three are this program, so all pay the same process start.
//
//   bench_cold_load [RUNS]             packs the game into a temporary folder, then starts the
//                                      three processes RUNS times each (default 9), in turn, and
//                                      prints the minimum and median wall and processor time,
//                                      page faults and peak resident memory of each and the
//                                      medians of the load's ratios to each floor (the loader's
//                                      read-ahead threads hide part of its work from the wall
//                                      time)
//   bench_cold_load --pack DIR         only packs the game into DIR (for timing the modes below
//                                      with another tool)
//   bench_cold_load --load DIR         one full load of DIR/data/data.pkg; exit status 0 when
//                                      complete
//   bench_cold_load --floor DIR        the floor over the same archive
//   bench_cold_load --stream-floor DIR the streaming floor over the same archive
//
// Each of the last three prints one line with the load's own figures, without the process's
// start: the processor time and page faults of this thread from just before the load to its
// end, and those of the loader's read-ahead threads (none in a floor), as the player logs its
// loader thread's with JX_PROFILER=1 (scripts/measure-load reads both).
//
// JX_BENCH_LOADER_MODELS=200000 makes the game ten times as large (every mode).
#include <fcntl.h>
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
#include "os/ThreadUsage.h"

extern char** environ;

namespace {

// The load's own figures: this thread's since `before`, and the read-ahead threads'.
void printOwnUsage(const fw::ThreadUsage& before, const fw::ThreadUsage& readAhead)
{
    const fw::ThreadUsage own = fw::ThreadUsage::ofCallingThread() - before;
    std::printf("load thread: processor %.1f ms, minor faults %ld, major faults %ld; read-ahead threads: processor "
                "%.1f ms, minor faults %ld, major faults %ld\n",
                own.processorMs, own.minorFaults, own.majorFaults, readAhead.processorMs, readAhead.minorFaults,
                readAhead.majorFaults);
    std::fflush(nullptr);
}

int runLoad(const std::string& folder)
{
    fw::setDebugOutputSink([](const std::string&) {});
    fw::FileUtils::getInstance()->setSearchPaths({folder + "/"});
    const fw::ThreadUsage before = fw::ThreadUsage::ofCallingThread();
    const bool loaded = bench::fullLoad(encodePasswordSlot(bench::kLoaderPassword), [] {});
    printOwnUsage(before, JXModelController::getInstance()->readAheadUsage());
    // Leaving at once: tearing the store down is not part of a launch.
    _exit(loaded ? 0 : 1);
}

int runFloor(const std::string& folder)
{
    const fw::ThreadUsage before = fw::ThreadUsage::ofCallingThread();
    const std::vector<bench::EntryBytes> entries =
        bench::decryptAndInflate(folder + "/data/data.pkg", bench::kLoaderPassword, [] {});
    const std::size_t objects = bench::parseObjects(entries);
    printOwnUsage(before, {});
    _exit(objects > bench::loadedModels() ? 0 : 1);
}

int runStreamFloor(const std::string& folder)
{
    const fw::ThreadUsage before = fw::ThreadUsage::ofCallingThread();
    const std::size_t objects = bench::streamEntries(folder + "/data/data.pkg", bench::kLoaderPassword);
    printOwnUsage(before, {});
    _exit(objects > bench::loadedModels() ? 0 : 1);
}

// Wall and processor milliseconds (user and system, of every thread), page faults (each the
// first touch of a page of memory) and peak resident memory of one run of this program with the
// arguments; negative times when it failed.
struct ChildTimes {
    double wall = -1.0;
    double processor = -1.0;
    double pageFaults = 0.0;
    double peakMegabytes = 0.0;
};

ChildTimes timeChild(const std::string& mode, const std::string& folder)
{
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv = {self.data(), const_cast<char*>(mode.c_str()), const_cast<char*>(folder.c_str()),
                               nullptr};
    // The child's line of its own figures is not part of this comparison's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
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
    return {elapsed, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
            static_cast<double>(usage.ru_minflt + usage.ru_majflt), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// One side's runs: every figure of each run.
struct Side {
    const char* name;
    const char* mode;
    bench::Timings wall, processor, pageFaults, peak;

    void add(const ChildTimes& times)
    {
        wall.add(times.wall);
        processor.add(times.processor);
        pageFaults.add(times.pageFaults);
        peak.add(times.peakMegabytes);
    }
};

// The medians of the runs' ratios of one side to another (runs of one round paired).
void printRatios(const Side& side, const Side& floor)
{
    bench::Timings wall, processor, pageFaults;
    for (std::size_t run = 0; run < side.wall.values.size(); ++run) {
        wall.add(side.wall.values[run] / floor.wall.values[run]);
        processor.add(side.processor.values[run] / floor.processor.values[run]);
        pageFaults.add(side.pageFaults.values[run] / floor.pageFaults.values[run]);
    }
    std::printf("  %s / %s: wall %.2f, processor %.2f, page faults %.2f (medians of the rounds' ratios)\n", side.name,
                floor.name, wall.median(), processor.median(), pageFaults.median());
}

int compare(int runs)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("jx_bench_cold_load_" + std::to_string(getpid()));
    // Packed by a process of its own: a child's peak resident memory counts its parent's at the
    // start, which must not be the packer's.
    if (timeChild("--pack", folder.string()).wall < 0) {
        std::fprintf(stderr, "bench_cold_load: packing the game failed\n");
        return 1;
    }
    const std::size_t dataBytes = bench::archiveContentBytes(folder / "data/data.pkg");
    Side load{"full load", "--load", {}, {}, {}, {}};
    Side floor{"floor", "--floor", {}, {}, {}, {}};
    Side streamFloor{"streaming floor", "--stream-floor", {}, {}, {}, {}};
    Side* const sides[] = {&load, &floor, &streamFloor};
    bool failed = false;
    for (int run = 0; run < runs && !failed; ++run) {
        // Each round starts with another side than the last: a drift of the machine's speed
        // falls on all of them alike.
        for (int turn = 0; turn < 3 && !failed; ++turn) {
            Side& side = *sides[(run + turn) % 3];
            const ChildTimes times = timeChild(side.mode, folder.string());
            failed = times.wall < 0;
            side.add(times);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed) {
        std::fprintf(stderr, "bench_cold_load: a child process failed\n");
        return 1;
    }
    std::printf("cold load of %d models, %.1f MB of data files, %d runs each\n", bench::loaderModels(),
                static_cast<double>(dataBytes) / (1024.0 * 1024.0), runs);
    for (const Side* side : sides) {
        std::printf("%s\n", side->name);
        std::printf("  %-14s min %8.1f ms   median %8.1f ms\n", "wall", side->wall.min(), side->wall.median());
        std::printf("  %-14s min %8.1f ms   median %8.1f ms\n", "processor", side->processor.min(),
                    side->processor.median());
        std::printf("  %-14s min %8.0f      median %8.0f\n", "page faults", side->pageFaults.min(),
                    side->pageFaults.median());
        std::printf("  %-14s min %8.1f MB   median %8.1f MB\n", "peak resident", side->peak.min(), side->peak.median());
    }
    std::printf("processor time: user and system, every thread\n");
    printRatios(load, floor);
    printRatios(load, streamFloor);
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
    if (args.size() == 2 && args[0] == "--stream-floor") {
        return runStreamFloor(args[1]);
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
    std::fprintf(stderr, "usage: bench_cold_load [RUNS] | --pack DIR | --load DIR | --floor DIR | --stream-floor DIR\n");
    return 2;
}
