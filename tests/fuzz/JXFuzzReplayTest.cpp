// Every fuzz target of a reader of outside data, replayed on its seeds, on the inputs that once
// broke it and on a fixed number of random changes of its seeds. The long runs are scripts/fuzz.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "fuzz/fixtures/JXDataFilePiecesFuzz.h"
#include "fuzz/fixtures/JXFuzzTarget.h"
#include "fuzz/fixtures/JXGameDataLoaderFuzz.h"
#include "fuzz/fixtures/JXGraphicsFuzz.h"
#include "fuzz/fixtures/JXSaveTextFuzz.h"
#include "fuzz/fixtures/JXSavedSettingsFuzz.h"
#include "fuzz/fixtures/JXShaderIncludeFuzz.h"
#include "os/DebugOutput.h"

// Mesa keeps a few allocations of its driver until process exit; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libglapi\n";
}

namespace {

struct Replay {
    const char* name;
    std::function<JXFuzzTarget()> make;
    int changedInputs;
};

const Replay kReplays[] = {
    {"AtlasPlist", atlasPlistFuzzTarget, 200},
    {"BitmapFont", bitmapFontFuzzTarget, 200},
    {"Image", imageFuzzTarget, 200},
    {"ShaderInclude", shaderIncludeFuzzTarget, 300},
    {"ScoreText", scoreTextFuzzTarget, 500},
    {"CheckpointText", checkpointTextFuzzTarget, 500},
    {"LockStateText", lockStateTextFuzzTarget, 500},
    {"SavedSettings", savedSettingsFuzzTarget, 200},
    {"GameDataLoader", [] { return gameDataLoaderFuzzTarget(std::string(JX_TEST_SOURCE_DIR) + "/fixtures"); }, 60},
    {"DataFilePieces", [] { return dataFilePiecesFuzzTarget(std::string(JX_TEST_SOURCE_DIR) + "/fixtures"); }, 40},
};

void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.name; }

class FuzzReplay : public ::testing::TestWithParam<Replay> {
protected:
    void SetUp() override
    {
        fw::setDebugOutputSink([](const std::string&) {});
    }
    void TearDown() override { fw::setDebugOutputSink(nullptr); }
};

TEST_P(FuzzReplay, SeedsFindingsAndChangedSeedsAreHandledSoundly)
{
    JXFuzzTarget target = GetParam().make();
    if (!target.setUp()) GTEST_SKIP() << "no offscreen GL view";
    const std::vector<std::string> seeds = target.seeds();
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) EXPECT_EQ(target.runOne(seed), "") << "seed of " << seed.size() << " bytes";
    for (const std::string& found : target.regressions) EXPECT_EQ(target.runOne(found), "") << found;
    std::mt19937 random(57);
    for (int run = 0; run < GetParam().changedInputs; ++run) {
        const std::string input = mutateFuzzInput(seeds[random() % seeds.size()], random);
        ASSERT_EQ(target.runOne(input), "") << "changed input " << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) { return std::string(info.param.name); });

}  // namespace
