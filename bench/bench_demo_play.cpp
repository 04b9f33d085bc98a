// The bundled demo (demo/) played offscreen through the player's own start-up: the frame time of
// its "Demo World" scene with the scripted pieces (the block with its brain events and script,
// the falling crate with its script and trigger, the player cube with its key components and
// script, all under physics) against the same scene without them, that is the turning cube, the
// slab, the ground, the sun and the gliding camera alone.
//
// The demo is generated and packed as scripts/play does, with the loading screen leading straight
// to the world. A frame driver keeps a virtual clock (every frame one fixed step of 1/60 s), lets
// the world settle for a few frames and then times each of the next frames on the steady clock:
// the Director's whole frame (screen updates, scripts, physics, the shadow and forward passes)
// and the buffer swap, whose read-back waits for the software renderer to finish.
#include "JXGamePacker.h"
#include "JXPAppDelegate.h"
#include "JXPEntryPoint.h"
#include "JXPUiScreenStack.h"
#include "JXPasswordSlotPatcher.h"
#include "JXScreenScene3D.h"
#include "fs/FileUtils.h"
#include "gl/GLView.h"
#include "gl/WindowDriver.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "bench";
constexpr int kSettleFrames = 10;
constexpr int kMeasuredFrames = 240;
// game.json's ids: the loading screen, the world, and the world's scripted entities.
constexpr int kLoadingScreen = 20;
constexpr int kWorld = 50;
const int kScriptedEntities[] = {56, 57, 58};

// game.json with the loading screen's "Load" leading to the world; without scripts, the world's
// scripted entities are left out (their assets stay, unused).
nlohmann::json demoDescription(bool scripts)
{
    std::ifstream in(fs::path(JX_DEMO_SOURCE) / "game.json");
    nlohmann::json game = nlohmann::json::parse(in);
    for (nlohmann::json& model : game["models"]) {
        if (model["id"] == kLoadingScreen) {
            model["links"]["Load"] = nlohmann::json::array({{{"model", kWorld}, {"attribute", "Load"}}});
        }
        if (model["id"] == kWorld && !scripts) {
            nlohmann::json& children = model["children"];
            for (int id : kScriptedEntities) {
                children.erase(std::remove(children.begin(), children.end(), id), children.end());
            }
        }
    }
    return game;
}

// The demo exported into the folder (resources by demo/make_assets.py, data by the packer).
bool exportDemo(const fs::path& folder, bool scripts)
{
    const fs::path source = folder / "src";
    fs::create_directories(source);
    const std::string command = "python3 '" + (fs::path(JX_DEMO_SOURCE) / "make_assets.py").string() + "' '" +
                                source.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    writePackedGame(packGame(demoDescription(scripts), source), folder / "export", kPassword);
    return true;
}

// Waits for the world, lets it settle, times kMeasuredFrames frames, then closes the view.
class TimingDriver : public fw::WindowDriver {
public:
    TimingDriver(fw::GLView* view, std::vector<double>& seconds) : fw::WindowDriver(view), m_seconds(seconds) {}

    int64_t nowNs() override { return m_nowNs; }
    void sleepNs(int64_t ns) override { m_nowNs += ns; }
    void swapBuffers() override
    {
        fw::WindowDriver::swapBuffers();
        const auto now = std::chrono::steady_clock::now();
        if (m_worldFrames > kSettleFrames && static_cast<int>(m_seconds.size()) < kMeasuredFrames) {
            m_seconds.push_back(std::chrono::duration<double>(now - m_frameStart).count());
        }
        if (JXPUiScreenStack::getInstance()->getGameScreen3D()) {
            ++m_worldFrames;
        }
        if (static_cast<int>(m_seconds.size()) == kMeasuredFrames || ++m_frames > kFrameLimit) {
            requestClose();
        }
    }
    void pollEvents() override
    {
        fw::WindowDriver::pollEvents();
        m_frameStart = std::chrono::steady_clock::now();
    }

private:
    static constexpr int kFrameLimit = 5000;
    std::vector<double>& m_seconds;
    std::chrono::steady_clock::time_point m_frameStart = std::chrono::steady_clock::now();
    int64_t m_nowNs = 0;
    int m_frames = 0;
    int m_worldFrames = 0;
};

// The seconds of each measured frame; empty when the demo could not be played.
std::vector<double> playWorld(bool scripts)
{
    const fs::path root = fs::temp_directory_path() / ("jx_bench_demo_play_" + std::to_string(::getpid()));
    std::vector<double> seconds;
    if (exportDemo(root, scripts)) {
        ::setenv("JX_GL_DRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        const fs::path exported = root / "export";
        fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
        JXPAppDelegate application;
        JXPPlayerRunOptions options;
        options.passwordSlot = encodePasswordSlot(kPassword);
        options.makeFrameDriver = [&seconds](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
            return std::make_unique<TimingDriver>(view, seconds);
        };
        if (runPlayer(options) != 0) {
            seconds.clear();
        }
    }
    fs::remove_all(root);
    return seconds;
}

// Argument 1: the world with its scripted pieces; 0: without them. Each iteration is one frame.
void BM_DemoWorldFrame(benchmark::State& state)
{
    const std::vector<double> seconds = playWorld(state.range(0) != 0);
    if (static_cast<int>(seconds.size()) < kMeasuredFrames) {
        state.SkipWithError("the demo world was not played to the end");
        return;
    }
    std::size_t frame = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds[frame++ % seconds.size()]);
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2] * 1000.0;
}

BENCHMARK(BM_DemoWorldFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
