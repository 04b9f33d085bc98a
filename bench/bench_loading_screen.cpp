// The full load of the loader benchmark's game (20,000 models) on a loader thread, as the player
// runs it, with the loading screen drawing a frame every 1/60 s on the main thread meanwhile,
// against the same load while the main thread only waits. The game is the loader benchmark's with
// a start screen added: the splash, a loading bar and a label counting the percent.
//
// On a shared machine absolute times drift: each iteration runs both loads, in turn starting with
// the other one, and the medians and their ratio ("with_over_without") are reported.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchLoaderGame.h"
#include "JXPUiScreenStack.h"
#include "OffscreenBench.h"
#include "gl/GLHeaders.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"

namespace {

namespace fs = std::filesystem;

// A picture of one colour written as a PNG file.
void writePicture(const fs::path& path, int width, int height, unsigned char grey)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), grey);
    fw::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), width, height, 8);
    image.saveToFile(path.string());
}

// The loader game with its loading screen, packed below root; the sources of its resources in
// root/src.
struct LoadingScreenGame {
    fs::path root = fs::temp_directory_path() / ("jx_bench_loading_screen_" + std::to_string(::getpid()));
    std::size_t models = 0;

    LoadingScreenGame()
    {
        const fs::path source = root / "src";
        fs::create_directories(source);
        writePicture(source / "Default.png", 568, 320, 40);
        writePicture(source / "block.png", 8, 12, 255);
        std::string fnt = "info face=\"Block\" size=16\ncommon lineHeight=16 base=12 scaleW=8 scaleH=12 pages=1\n"
                          "page id=0 file=\"block.png\"\n";
        for (int c = 48; c < 58; ++c) {
            fnt += "char id=" + std::to_string(c) +
                   " x=1 y=1 width=6 height=10 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n";
        }
        FILE* out = std::fopen((source / "block.fnt").c_str(), "w");
        std::fputs(fnt.c_str(), out);
        std::fclose(out);

        nlohmann::json description = bench::loaderGameDescription();
        nlohmann::json& list = description["models"];
        list.push_back({{"class", "JXModelFont"}, {"id", 30001}, {"file", "block.fnt"}});
        list.push_back({{"class", "JXModelScreenStart"}, {"id", 30002}, {"children", {30003, 30004}}});
        list.push_back({{"class", "JXModelObjectLoadingBar"},
                        {"id", 30003},
                        {"attributes", {{"Position", {568, 200}}, {"Scale", {1, 1}}, {"Opacity", 1}}}});
        list.push_back({{"class", "JXModelObjectLabel"},
                        {"id", 30004},
                        {"attributes",
                         {{"Action", "kLoadingCounter"}, {"Font", "30001"}, {"Position", {568, 260}},
                          {"Scale", {1, 1}}, {"Opacity", 1}, {"Stick To Edge", false}}}});
        description["files"] = {{"Default.png", "Default.png"}, {"fonts/block.png", "block.png"}};
        models = list.size();
        writePackedGame(packGame(description, source), root, bench::kLoaderPassword);
        fw::FileUtils::getInstance()->setSearchPaths({root.string() + "/", (root / "data").string() + "/"});
    }
    ~LoadingScreenGame()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Opens the archive with the loading screen's preload, as start-up does; empties the store as
// start-up does once the loading screen holds what it shows.
void openArchive(const std::string& slot, bool showLoadingScreen)
{
    JXModelController* store = JXModelController::getInstance();
    store->clear();
    JXKeyTable::replace({});
    store->setArchivePresent();
    store->openDataArchive("data/data.pkg", slot);
    if (showLoadingScreen) {
        JXPUiScreenStack::getInstance()->showLoadingScreen();
        fw::Director::getInstance()->mainLoop(0.0f);
    }
    store->clear();
}

// Milliseconds of one load on a loader thread; the main thread draws a frame every 1/60 s
// meanwhile when `draw` is set (and counts them), else waits. False when the load failed.
bool timeLoad(const std::string& slot, bool draw, double& milliseconds, int& frames)
{
    JXModelController* store = JXModelController::getInstance();
    fw::Director* director = fw::Director::getInstance();
    std::atomic<bool> done{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread loader([&] {
        while (!store->loadNextDataFile(slot)) {
        }
        done.store(true);
    });
    frames = 0;
    if (draw) {
        constexpr auto interval = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        while (!done.load()) {
            director->mainLoop(1.0f / 60.0f);
            glFinish();
            ++frames;
            next += interval;
            std::this_thread::sleep_until(next);
        }
    }
    loader.join();
    milliseconds = bench::millisecondsSince(start);
    store->closeDataArchive();
    const bool loaded = !store->hasLoadFailed();
    JXPUiScreenStack::getInstance()->clear();
    director->mainLoop(0.0f);
    return loaded;
}

void BM_LoadWithAndWithoutLoadingScreen(benchmark::State& state)
{
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::setDebugOutputSink([](const std::string&) {});
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    {
        const LoadingScreenGame game;
        const std::string slot = encodePasswordSlot(bench::kLoaderPassword);
        bench::Timings with;
        bench::Timings without;
        bench::Timings framesDrawn;
        bool screenFirst = true;
        for (auto _ : state) {
            for (const bool screen : {screenFirst, !screenFirst}) {
                openArchive(slot, screen);
                double milliseconds = 0;
                int frames = 0;
                if (!timeLoad(slot, screen, milliseconds, frames)) {
                    state.SkipWithError("the load failed");
                    break;
                }
                (screen ? with : without).add(milliseconds);
                if (screen) {
                    framesDrawn.add(frames);
                }
            }
            screenFirst = !screenFirst;
        }
        state.counters["with_screen_ms"] = with.median();
        state.counters["without_screen_ms"] = without.median();
        state.counters["with_over_without"] = without.median() > 0 ? with.median() / without.median() : 0.0;
        state.counters["frames_per_load"] = framesDrawn.median();
        JXModelController::getInstance()->clear();
        JXKeyTable::replace({});
    }
    fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
    bench::closeOffscreenView(view);
    fw::setDebugOutputSink(nullptr);
}
BENCHMARK(BM_LoadWithAndWithoutLoadingScreen)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
