// The offscreen driver's warm-up (made at process start, as the player's main makes it) changes
// nothing the player shows: the demo's loading screen, the first frame of the run, is the same
// pixel for pixel with and without it.
#include "../fixtures/DemoSession.h"
#include "gl/GLDriverWarmUp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set by the test for the processes it starts: the folder of the exported demo.
constexpr const char* kExportVariable = "JX_WARM_UP_TEST_EXPORT";

// Runs the player's start-up on the exported demo in this process until its first frame is
// drawn, writes that frame's pixels to the file and ends the process (0 when written). The loader
// is stopped before its first step, so that the bar and the counter show 0 % in every run.
[[noreturn]] void writeFirstFrame(const fs::path& root, const std::string& name)
{
    using namespace demotest;
    ::setenv("XDG_DATA_HOME", (root / ("xdg-" + name)).c_str(), 1);
    prepareRun();
    const fs::path exported = root / "export";
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    const fs::path file = root / (name + ".rgba");
    JXPAppDelegate application;
    application.requestLoaderStop();
    std::string stoppedAt;
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kPassword);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, "warm_up_" + name, stoppedAt);
        DemoSession& s = *driver;
        s.shootFirstFrame("loading", [&file](const Frame& f) {
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(f.rgba.data()), static_cast<std::streamsize>(f.rgba.size()));
        });
        s.add("close", [&s] {
            s.requestClose();
            return true;
        });
        return driver;
    };
    const int status = runPlayer(options);
    std::exit(status == 0 && fs::exists(file) ? 0 : 1);
}

std::vector<char> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LoadingScreenDriverWarmUpDeathTest, TheFirstFrameIsTheSameWithAndWithoutTheWarmUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    // The processes below run this test again from its start: they find the demo exported.
    const char* exported = std::getenv(kExportVariable);
    fwtest::TempDir dir;
    const fs::path root = exported ? fs::path(exported) : fs::path(dir.file(""));
    if (!exported) {
        ASSERT_NO_FATAL_FAILURE(demotest::exportDemo(root));
        ::setenv(kExportVariable, root.c_str(), 1);
    }
    EXPECT_EXIT(
        {
            const fw::GLDriverWarmUp warmUp;
            // All its steps: a start-up that reaches the view first has it stop early.
            for (int i = 0; i < 2000 && fw::GLDriverWarmUp::running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            writeFirstFrame(root, "warmed");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(writeFirstFrame(root, "cold"), ::testing::ExitedWithCode(0), "");
    ::unsetenv(kExportVariable);

    const std::vector<char> warmed = readAll(root / "warmed.rgba");
    const std::vector<char> cold = readAll(root / "cold.rgba");
    ASSERT_FALSE(cold.empty());
    EXPECT_TRUE(warmed == cold) << "the loading screen differs with the warm-up";
}

}  // namespace
