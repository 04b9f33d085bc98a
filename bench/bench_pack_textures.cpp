// The packer over a game of large textures: eight sprite containers kept out of the atlases,
// each showing a 2048 x 2048 picture of noise (a PNG file of about 16 MB). The packer reads every
// such picture through the player's decoder, so that one the player would refuse stops the pack:
// the time of a pack is mostly those reads and decodes.
//
// The file of each picture is read in one piece: gathered byte by byte, the reads took more than
// half of the pack (539 ms here, 236 ms read in one piece).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "JXGamePacker.h"
#include "renderer/Image.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTextures = 8;
constexpr int kTextureSide = 2048;

// The game's description and its pictures below a temporary folder, removed at the end.
class TextureGame {
public:
    TextureGame() : root_(fs::temp_directory_path() / ("jx_bench_pack_textures_" + std::to_string(::getpid())))
    {
        fs::create_directories(root_ / "tex");
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kTextureSide) * kTextureSide * 4);
        std::mt19937 random(7);
        for (unsigned char& byte : pixels) {
            byte = static_cast<unsigned char>(random());
        }
        fw::Image image;
        image.initWithRawData(pixels.data(), pixels.size(), kTextureSide, kTextureSide, 8);
        nlohmann::json models = nlohmann::json::array();
        models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}, {"attributes", {{"User ID", "bench"}}}});
        for (int i = 0; i < kTextures; ++i) {
            const std::string file = "tex/" + std::to_string(i) + ".png";
            image.saveToFile((root_ / file).string());
            models.push_back({{"class", "JXModelSprite"}, {"id", 10 + 2 * i}, {"file", file}});
            models.push_back({{"class", "JXModelSpriteContainer"},
                              {"id", 11 + 2 * i},
                              {"children", {10 + 2 * i}},
                              {"attributes", {{"Name", "texture " + std::to_string(i)}, {"Excluded From Atlas", true}}}});
        }
        description_ = {{"models", models}};
    }
    ~TextureGame()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TextureGame(const TextureGame&) = delete;
    TextureGame& operator=(const TextureGame&) = delete;

    const nlohmann::json& description() const { return description_; }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
    nlohmann::json description_;
};

void BM_PackLargeTextures(benchmark::State& state)
{
    const TextureGame game;
    for (auto _ : state) {
        const JXPackedGame packed = packGame(game.description(), game.root());
        benchmark::DoNotOptimize(packed.resources.size());
    }
    state.counters["textures"] = kTextures;
}
BENCHMARK(BM_PackLargeTextures)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
