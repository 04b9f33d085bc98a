// The save of a game whose "SettingsToJSON" returns a large text (the values a game keeps for
// itself): the whole save as the close makes it (the hook called, its text taken into the store,
// the store's file written, synced and put in place), against its floor, the same bytes written
// to a new file and synced. The text is made once, by the start-up script; the hook only returns
// it. The argument is the text's size in MiB; `over_floor` is the median of each iteration's own
// ratio, `save_MiB_per_s` the save's rate over the text.
#include "JXPSettingsController.h"
#include "JXScriptContext.h"
#include "ScriptBenchFolder.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: the bytes written to a new file of their own and synced.
void writeAndSync(const std::filesystem::path& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

void BM_ExitSaveOfALargeScriptText(benchmark::State& state)
{
    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    const bench::ScriptFolder folder("exit_save");
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("jx_bench_exit_save_xdg_" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    fw::UserDefault::purgeSharedUserDefault();
    fw::setDebugOutputSink([](const std::string&) {});
    {
        const std::string path = fw::FileUtils::getInstance()->fullPathForFilename("scripts/init.js");
        std::ofstream(path, std::ios::app) << "var kept = JSON.stringify({ values: 'x'.repeat(" << size - 13
                                           << ") });\nfunction SettingsToJSON() { return kept; }\n";
    }
    auto context = std::make_unique<JXScriptContext>();
    JXPSettingsController::setDataLoaded(true);
    JXPSettingsController* settings = JXPSettingsController::getInstance();
    const std::string floorBytes(size, 'x');
    const std::filesystem::path floorFile = data / "floor.bin";
    std::vector<double> ratios;
    double saveMs = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        settings->save();
        const double save = millisecondsSince(start);
        start = Clock::now();
        writeAndSync(floorFile, floorBytes);
        const double floor = millisecondsSince(start);
        state.SetIterationTime((save + floor) / 1000.0);
        ratios.push_back(save / floor);
        saveMs += save;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["over_floor"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    state.counters["save_MiB_per_s"] =
        saveMs > 0.0 ? static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / (saveMs / 1000.0)
                     : 0.0;
    if (fw::UserDefault::getInstance()->getStringForKey("SettingsJS").size() != size) {
        state.SkipWithError("the saved text is not the hook's");
    }
    context.reset();
    JXPSettingsController::destroyInstance();
    JXPSettingsController::setDataLoaded(false);
    fw::UserDefault::purgeSharedUserDefault();
    fw::setDebugOutputSink(nullptr);
    ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ExitSaveOfALargeScriptText)->Arg(16)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
