// A close while the graphics driver makes the storage of the atlas sheet's texture, run through the
// player's own start-up in a process of its own: the sheet is given up at once, the progress is
// saved while the driver's call still runs, and the run would end the process there; the test lets
// the call finish instead, and the run ends as usual.
#include "../fixtures/PlayerGame.h"
#include "JXPAppDelegate.h"
#include "JXPEntryPoint.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"
#include "os/WindowsStandIns.h"
#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/TextureStorageChecks.h"
#include "store/UserDefault.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kSheetSide = 256;
constexpr const char* kSheetPassword = "h0ld";

// The test game whose first atlas's sheet is a one-colour PNG of kSheetSide pixels square, the
// largest picture of the game.
fs::path exportHeldSheetGame(const fs::path& root)
{
    return exportPlayerGame(oneColourSheetGameDescription(root / "art", kSheetSide), root / "game", kSheetPassword)
        .parent_path();
}

// Plays the export offscreen in this process; the sheet's storage call is held, and a close comes
// from another thread meanwhile, as a close signal does. Ends the process: 0 when the run ended
// with status 0 after it had saved the progress while the call was still held.
[[noreturn]] void playWithTheSheetsStorageCallHeld(const fs::path& exported)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    ::setenv("XDG_DATA_HOME", (exported / "xdg").c_str(), 1);
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    JXPAppDelegate application;
    fwtest::StorageCalls calls(true, size_t{4} * kSheetSide * kSheetSide);
    std::thread closer([&calls] {
        calls.waitForCall();
        fw::win::requestClose(nullptr);
    });
    bool savedWhileHeld = false;
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kSheetPassword);
    options.whileDriverBusyAtExit = [&] {
        savedWhileHeld = fw::TextureStorage::driverBusy() && fs::exists(fw::UserDefault::getXMLFilePath());
        calls.release();
    };
    const int status = runPlayer(options);
    closer.join();
    std::exit(status == 0 && savedWhileHeld ? 0 : 1);
}

TEST(PlayerStorageCloseDeathTest, ACloseDuringTheSheetsStorageCallSavesWhileTheCallRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fwtest::TempDir dir;
    const fs::path exported = exportHeldSheetGame(dir.file(""));
    using ::testing::AllOf;
    using ::testing::ContainsRegex;
    EXPECT_EXIT(playWithTheSheetsStorageCallHeld(exported), ::testing::ExitedWithCode(0),
                AllOf(ContainsRegex("texture .*atlas_ID5.png not loaded: the player is closing\n(.*\n)*"
                                    "\\[JXPSettingsController\\] - save complete\n(.*\n)*"
                                    "The graphics driver is still making a texture's storage"),
                      ::testing::Not(ContainsRegex("loading screens|Error"))));
}

}  // namespace
