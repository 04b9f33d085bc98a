// Looking a name up below a game's data folder, deep in a home folder as the player's install puts
// it, each folder on the way holding 300 other entries:
//  - BM_LookUpMissingName: a name found nowhere (a sprite's effect picture most sprites lack, asked
//    for at every texture a sprite takes); every spelling of it is tried below the data folder;
//  - BM_LookUpNameInOtherCase: a name found in another case than on disk.
#include <benchmark/benchmark.h>

#include "fs/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class LookUpFolder {
public:
    LookUpFolder() {
        std::string pattern = (fs::temp_directory_path() / "jx_bench_lookup_XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        fs::path folder = root_;
        for (const char* part : {"home", "player", ".local", "share", "jxplayer", "games", "Cave", "data"}) {
            for (int i = 0; i < 300; ++i) std::ofstream(folder / ("entry" + std::to_string(i)));
            folder /= part;
            fs::create_directory(folder);
        }
        data_ = folder.string() + "/";
        fs::create_directory(folder / "sprites");
        std::ofstream(folder / "sprites" / "Hero.png") << "x";
    }
    ~LookUpFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    LookUpFolder(const LookUpFolder&) = delete;
    LookUpFolder& operator=(const LookUpFolder&) = delete;

    const std::string& data() const { return data_; }

private:
    fs::path root_;
    std::string data_;
};

void lookUp(benchmark::State& state, const char* name, bool found) {
    const LookUpFolder folder;
    fw::FileUtils* files = fw::FileUtils::getInstance();
    const std::vector<std::string> before = files->getSearchPaths();
    files->setSearchPaths({folder.data()});
    for (auto _ : state) {
        const std::string path = files->fullPathForFilename(name);
        if (path.empty() == found) state.SkipWithError("the look-up did not give what the folder holds");
        benchmark::DoNotOptimize(path);
    }
    files->setSearchPaths(before);
}

void BM_LookUpMissingName(benchmark::State& state) { lookUp(state, "sprites/hero_effect.png", false); }
BENCHMARK(BM_LookUpMissingName);

void BM_LookUpNameInOtherCase(benchmark::State& state) { lookUp(state, "Sprites/hero.png", true); }
BENCHMARK(BM_LookUpNameInOtherCase);

}  // namespace
