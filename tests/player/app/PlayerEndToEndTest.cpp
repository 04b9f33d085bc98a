// Runs the exported player as a process with the offscreen driver and reads its log.
#include "../fixtures/PlayerGame.h"
#include "../fixtures/PlayerProcess.h"
#include "JXPCloseWatcher.h"
#include "JXScriptRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlayerEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("jx_player_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Offscreen, with the saved settings below the test's own folder, in the home given.
    std::map<std::string, std::string> environment(const std::string& home = "xdg") const
    {
        std::map<std::string, std::string> variables = glDriverPreload();
        variables.insert({{"JX_GL_DRIVER", "offscreen"},
                          {"XDG_DATA_HOME", (root_ / home).string()},
                          {"LSAN_OPTIONS", leakSuppressionOptions(root_)}});
        return variables;
    }
    fs::path settingsFile(const fs::path& executable, const std::string& home = "xdg") const
    {
        return root_ / home / executable.filename() / "UserDefault.xml";
    }
    // A saved-settings file that a failed run must leave as it is.
    void writeSettings(const fs::path& executable, const std::string& text, const std::string& home = "xdg") const
    {
        fs::create_directories(settingsFile(executable, home).parent_path());
        std::ofstream(settingsFile(executable, home), std::ios::binary) << text;
    }

    // A run of the player that a close signal is to end.
    struct SignalledRun {
        int signal = 0;
        // Its saved settings' home below the test's folder.
        std::string home;
        std::unique_ptr<PlayerProcess> process;
        std::chrono::steady_clock::time_point signalledAt;
        PlayerExit exit;
    };
    // One run per close signal, all at once, each with its saved settings (the text given) in a
    // home of its own, so that the grace periods of their closes pass together.
    std::vector<SignalledRun> startOneRunPerSignal(const fs::path& player, const std::string& settings) const
    {
        std::vector<SignalledRun> runs;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            SignalledRun run{signal, "xdg-" + std::to_string(signal), nullptr, {}, {}};
            writeSettings(player, settings, run.home);
            run.process = std::make_unique<PlayerProcess>(player, environment(run.home));
            runs.push_back(std::move(run));
        }
        return runs;
    }
    // Sends each run its signal once its log has the line; false, with a failure that shows the
    // log, when a run ends or times out before it.
    static bool signalEveryRunAfterLine(std::vector<SignalledRun>& runs, const std::string& line)
    {
        for (SignalledRun& run : runs) {
            if (!run.process->waitForLine(line)) {
                ADD_FAILURE() << "no \"" << line << "\"\n" << run.process->log();
                return false;
            }
            run.signalledAt = std::chrono::steady_clock::now();
            kill(run.process->pid(), run.signal);
        }
        return true;
    }
    static void waitForEveryRun(std::vector<SignalledRun>& runs)
    {
        std::vector<PlayerProcess*> processes;
        for (const SignalledRun& run : runs) {
            processes.push_back(run.process.get());
        }
        const std::vector<PlayerExit> exits = waitForEveryExit(processes);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            runs[i].exit = exits[i];
        }
    }

    fs::path root_;
};

const char* const kSavedSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
    "<JXP_fullscreen>false</JXP_fullscreen>\n</userDefaultRoot>\n";

// Appends the text to the exported game's "scripts/init.js"; returns the script's path.
fs::path appendToInitScript(const fs::path& player, const std::string& text)
{
    const fs::path initScript = player.parent_path() / "data/scripts/init.js";
    const std::string script = readWholeFile(initScript) + text;
    std::ofstream(initScript, std::ios::binary | std::ios::trunc) << script;
    return initScript;
}

}  // namespace

// Start-up lines in order, the first screen, and a clean exit on the close request with the
// progress saved under the game's real "QV Version".
TEST_F(PlayerEndToEndTest, StartsLoadsOpensTheFirstScreenAndClosesCleanly)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    const std::string firstScreen = "[JXServices] Screen On Enter: Main Menu";
    ASSERT_TRUE(process.waitForLine(firstScreen)) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();

    const auto& lines = process.lines();
    int at = 0;
    for (const char* expected :
         {"Steam initialized: 0", "[JXPAppDelegate] game loading: start", "[JXPAppDelegate] loading time: ",
          "End loading data", "Start Atlas loading", "loading atlas", "data/atlases/atlas_ID5.plist", "loading atlas",
          "data/atlases/atlas_ID9.plist", "loading screens", firstScreen.c_str(),
          "[JXPSettingsController] - save complete"}) {
        const int found = findLine(lines, expected, at);
        ASSERT_GE(found, 0) << "missing after line " << at << ": " << expected << "\n" << process.log();
        at = found + 1;
    }
    EXPECT_EQ(countLines(lines, "Unable to load data"), 0);
    EXPECT_EQ(countLines(lines, "Error Loading"), 0);
    EXPECT_EQ(countLines(lines, "save while not loaded"), 0) << "one exit save, before the store is cleared";
    EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();
    EXPECT_EQ(countLines(lines, "constructor"), 0) << "the start-up scripts define every math constructor";

    const std::string saved = readWholeFile(settingsFile(player));
    EXPECT_NE(saved.find("qv-7"), std::string::npos) << saved;
}

// The player finds a file whatever the case of its name, below two folders whose names differ only
// in case as well: "scripts/init.js" packed as "Scripts/init.js" beside the "scripts/" folder that
// holds "Event.js" still defines the math constructors.
TEST_F(PlayerEndToEndTest, FindsAStartUpScriptBelowAFolderThatDiffersOnlyInCase)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "game", "");
    const fs::path data = player.parent_path() / "data";
    ASSERT_TRUE(fs::exists(data / "scripts/Event.js"));
    fs::create_directories(data / "Scripts");
    fs::rename(data / "scripts/init.js", data / "Scripts/init.js");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    EXPECT_EQ(countLines(process.lines(), "constructor"), 0) << process.log();
}

// With JX_PROFILER=1 the loader thread logs its own and its read-ahead threads' usage once, as it
// ends (before the main thread takes the load over); without it, never.
TEST_F(PlayerEndToEndTest, TheLoaderThreadLogsItsUsageOnlyWithTheProfiler)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "game", "s3cret");
    for (const bool profiler : {true, false}) {
        SCOPED_TRACE(profiler ? "JX_PROFILER=1" : "no JX_PROFILER");
        std::map<std::string, std::string> variables = environment();
        if (profiler) {
            variables["JX_PROFILER"] = "1";
        }
        PlayerProcess process(player, variables);
        ASSERT_TRUE(process.waitForLine("loading screens")) << process.log();
        process.requestClose();
        EXPECT_EQ(process.waitForExit(), 0) << process.log();

        const auto& lines = process.lines();
        const char* const usage = "Loader Thread: Processor: ";
        ASSERT_EQ(countLines(lines, usage), profiler ? 1 : 0) << process.log();
        if (profiler) {
            const int at = findLine(lines, usage, 0);
            EXPECT_GT(findLine(lines, "End loading data", at), at) << process.log();
            EXPECT_NE(lines[static_cast<std::size_t>(at)].find("; Read-Ahead Threads: Processor: "), std::string::npos)
                << lines[static_cast<std::size_t>(at)];
        }
    }
}

// A damaged archive, a file that is no archive at all and a wrong password: one error line naming
// the archive (the log's last, or the password's line after it), a failure status, settings
// untouched, and an orderly exit (no sanitizer report in the sanitizer build: the early return
// tears down in the same order as a normal end).
TEST_F(PlayerEndToEndTest, BadDataEndsWithOneErrorLineAndAFailureStatus)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "damaged", "s3cret");
    {
        std::string archive = readWholeFile(player.parent_path() / "data/data.pkg");
        for (std::size_t i = archive.size() / 4; i < archive.size() / 2; ++i) {
            archive[i] = static_cast<char>(archive[i] ^ 0x5A);
        }
        std::ofstream(player.parent_path() / "data/data.pkg", std::ios::binary | std::ios::trunc) << archive;
    }
    // The last entry's data overwritten: found by the loader thread, after the loading screen came.
    const fs::path lateEntry = exportPlayerGame(playerGameDescription(), root_ / "late", "s3cret");
    {
        std::string archive = readWholeFile(lateEntry.parent_path() / "data/data.pkg");
        const std::size_t end = archive.rfind("PK\x05\x06", std::string::npos, 4);
        std::uint32_t directory = 0;
        std::memcpy(&directory, archive.data() + end + 16, sizeof(directory));
        for (std::size_t i = archive.rfind("PK\x03\x04", directory, 4) + 60; i < directory; ++i) {
            archive[i] = static_cast<char>(i * 31);
        }
        std::ofstream(lateEntry.parent_path() / "data/data.pkg", std::ios::binary | std::ios::trunc) << archive;
    }
    const fs::path notZip = exportPlayerGame(playerGameDescription(), root_ / "notzip", "s3cret");
    std::ofstream(notZip.parent_path() / "data/data.pkg", std::ios::binary | std::ios::trunc) << "x\n";
    // The wrong password: a player patched with another password beside the first archive.
    const fs::path wrong = exportPlayerGame(playerGameDescription(), root_ / "wrong", "s3cret");
    const fs::path other = exportPlayerGame(playerGameDescription(), root_ / "other", "another");
    fs::copy_file(other, wrong, fs::copy_options::overwrite_existing);

    for (const fs::path& executable : {player, lateEntry, notZip, wrong}) {
        SCOPED_TRACE(executable.string());
        writeSettings(executable, kSavedSettings);
        PlayerProcess process(executable, environment());
        const int status = process.waitForExit(std::chrono::seconds(60));
        EXPECT_NE(status, 0) << process.log();
        EXPECT_NE(status, -1) << "no crash and no hang\n" << process.log();
        EXPECT_EQ(countLines(process.lines(), "Unable to load data: "), 1) << process.log();
        // The line names the archive (and the entry, when the damage lies in one).
        const std::string archive = (executable.parent_path() / "data/data.pkg").string();
        EXPECT_EQ(countLines(process.lines(), "Unable to load data: " + archive + ": "), 1) << process.log();
        // Only the wrong password is told apart from a damaged archive, on a line of its own.
        const int passwordLine =
            findLine(process.lines(), "The archive's password does not match this player's: " + archive);
        if (executable == wrong) {
            EXPECT_EQ(passwordLine,
                      findLine(process.lines(), "Unable to load data: " + archive + ": Keys.pack: Unable to open a file: Error P17") + 1)
                << process.log();
        } else {
            EXPECT_EQ(passwordLine, -1) << process.log();
        }
        // The reason is what the log ends with.
        const int reason = executable == wrong ? passwordLine : findLine(process.lines(), "Unable to load data: ");
        EXPECT_EQ(reason + 1, static_cast<int>(process.lines().size())) << process.log();
        EXPECT_EQ(countLines(process.lines(), "loading screens"), 0);
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        EXPECT_EQ(readWholeFile(settingsFile(executable)), kSavedSettings);
    }
}

class PlayerStartupFailureTest : public PlayerEndToEndTest {};

// Every export that cannot start says so and ends: after the lines of the failure, one line saying
// what was looked for and where, the log's last, then status 1, with no crash, no hang and the
// saved settings as they were. Each case is a copy of the test game with one thing missing or broken.
TEST_F(PlayerStartupFailureTest, EndsWithWhatWasLookedForAndStatus1)
{
    nlohmann::json noStartScreen = playerGameDescription();
    noStartScreen["models"].erase(4);
    nlohmann::json notConnected = playerGameDescription();
    notConnected["models"][4].erase("links");
    struct Case {
        const char* name;
        nlohmann::json description;
        // What the export loses after packing: "data" (the whole folder), "archive" (emptied),
        // "archive folder" (a folder in its place).
        std::string removed;
        // Written over the exported "scripts/init.js" when not empty.
        std::string initScript;
        // In this order; "@" stands for the export's folder.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no data beside the player", playerGameDescription(), "data", "",
         {"Failed to load keys", "Error Loading. No start screen",
          "No game data: looked for data.pkg (missing) and for loose data files (Keys.pack, *.attributes.pack: none) "
          "in @/data/"}},
        {"an empty archive", playerGameDescription(), "archive", "",
         {"Failed to load keys", "Error Loading. No start screen", "No game data: looked for data.pkg (empty)"}},
        // The archive unpacked into a folder of its name (to look inside it) is named as such.
        {"a folder where the archive belongs", playerGameDescription(), "archive folder", "",
         {"Failed to load keys", "Error Loading. No start screen",
          "No game data: looked for data.pkg (a folder, not the archive file) and for loose data files"}},
        {"no start screen", noStartScreen, "", "",
         {"Error Loading. No start screen",
          "Looked for a start screen (a JXModelScreenStart model, the loading screen); there is none in "
          "@/data/data.pkg"}},
        {"a start screen leading nowhere", notConnected, "", "",
         {"Error Loading. Start screen is not connected",
          "Looked for the screen or scene that the start screen's \"Load\" port links to; there is none in "
          "@/data/data.pkg"}},
        {"a syntax error in init.js", playerGameDescription(), "", "function JSVec3() {}\nvar broken = ;\n",
         {"JXScriptRuntime::errorHandler - JS error: @/data/scripts/init.js:2: expected expression, got ';'",
          "JXBaseScriptContext - init.js error"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const fs::path folder = root_ / "game";
        const fs::path player = exportPlayerGame(item.description, folder, "s3cret");
        if (item.removed == "data") {
            fs::remove_all(folder / "data");
        } else if (item.removed == "archive") {
            std::ofstream(folder / "data/data.pkg", std::ios::binary | std::ios::trunc);
        } else if (item.removed == "archive folder") {
            fs::remove(folder / "data/data.pkg");
            fs::create_directory(folder / "data/data.pkg");
        }
        if (!item.initScript.empty()) {
            std::ofstream(folder / "data/scripts/init.js", std::ios::binary | std::ios::trunc) << item.initScript;
        }
        writeSettings(player, kSavedSettings);
        PlayerProcess process(player, environment());
        EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 1) << process.log();
        int at = 0;
        for (std::string line : item.lines) {
            for (std::size_t mark; (mark = line.find('@')) != std::string::npos;) {
                line.replace(mark, 1, folder.string());
            }
            const int found = findLine(process.lines(), line, at);
            ASSERT_GE(found, 0) << "missing after line " << at << ": " << line << "\n" << process.log();
            at = found + 1;
        }
        // The reason is what the log ends with.
        EXPECT_EQ(at, static_cast<int>(process.lines().size())) << process.log();
        EXPECT_EQ(countLines(process.lines(), "[JXServices] Screen On Enter: Main Menu"), 0);
        EXPECT_EQ(countLines(process.lines(), "terminate called"), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        EXPECT_EQ(readWholeFile(settingsFile(player)), kSavedSettings);
    }
}

// A font whose page picture was left out of the export: the picture is named as missing, the
// font file is not called malformed, and the game plays on without the font.
TEST_F(PlayerStartupFailureTest, MissingFontPagePictureIsNamed)
{
    const fs::path source = root_ / "src" / "title.fnt";
    fs::create_directories(source.parent_path());
    std::ofstream(source) << "info face=\"Title\" size=16\ncommon lineHeight=16 base=12 pages=1\n"
                             "page id=0 file=\"title_0.png\"\nchars count=1\n"
                             "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    nlohmann::json description = playerGameDescription();
    description["models"][3]["file"] = source.string();
    const fs::path player = exportPlayerGame(description, root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const std::string picture = (root_ / "game/data/fonts/title_0.png").string();
    EXPECT_GE(findLine(process.lines(), "[BMFontConfiguration] font page picture not found: " + picture + " ("), 0)
        << process.log();
    EXPECT_EQ(countLines(process.lines(), "malformed font file"), 0) << process.log();
}

// The help: what the player is, where it looks for the game and what it writes; status 0, and
// nothing loaded or opened.
TEST_F(PlayerStartupFailureTest, HelpSaysWhereTheGameIsLookedForAndWhatIsWritten)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "game", "s3cret");
    PlayerProcess process(player, environment(), {"--help"});
    EXPECT_EQ(process.waitForExit(std::chrono::seconds(30)), 0) << process.log();
    const std::string help = process.log();
    const std::string expected[] = {"usage: Player_Fixture [--help]", (root_ / "game/data/data.pkg").string(),
                                    "$XDG_DATA_HOME/Player_Fixture/UserDefault.xml", "standard error"};
    for (const std::string& text : expected) {
        EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
    }
    EXPECT_EQ(countLines(process.lines(), "Steam initialized"), 0) << help;
    EXPECT_FALSE(fs::exists(settingsFile(player).parent_path()));
}

// The close request at three moments of loading a large game: during start-up (before the
// loader's first step), in the middle of the first pass and during the last step. Each run exits
// with 0 and nothing of the loader comes after the exit save; a run that closed before the end of
// loading has saved nothing.
TEST_F(PlayerEndToEndTest, ClosingWhileLoadingStopsTheLoaderAndExitsCleanly)
{
    const fs::path player = exportPlayerGame(largePlayerGameDescription(1500), root_ / "large", "s3cret");
    struct Moment {
        const char* name;
        // The close request follows the first line with this text after the line `after`.
        const char* after;
        const char* closeOn;
        bool stopsBeforeTheFirstStep;
    };
    const Moment moments[] = {
        {"start-up", "", "Steam initialized: 0", true},
        {"mid-load", "[JXPAppDelegate] game loading: start",
         "load data(0) for class from archive file: JXModelSpriteContainer.0.attributes.pack", false},
        {"last step", "[JXPAppDelegate] game loading: start",
         "load data(1) for class from archive file: JXModelScreenStart.0.connections.pack", false},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        writeSettings(player, kSavedSettings);
        PlayerProcess process(player, environment());
        ASSERT_TRUE(process.waitForLine(moment.after)) << process.log();
        const auto after = static_cast<std::size_t>(findLine(process.lines(), moment.after));
        ASSERT_TRUE(process.waitForLine(moment.closeOn, std::chrono::seconds(60), after + 1)) << process.log();
        process.requestClose();
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        const auto& lines = process.lines();
        EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();

        const int launch = findLine(lines, "[JXPAppDelegate] game loading: start");
        // Once the data are loaded they count as loaded, even when the close then stops the atlases
        // and the first screen is never made: the exit save keeps the progress.
        const bool finished = findLine(lines, "End loading data") >= 0;
        int loaderLast = -1;
        for (int i = std::max(launch, 0); i < static_cast<int>(lines.size()); ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            if (line.find("[JXModelController] load data") != std::string::npos ||
                line.find("[JXPAppDelegate] loading stopped") != std::string::npos) {
                loaderLast = i;
            }
        }
        const int exitSave = findLine(lines, finished ? "[JXPSettingsController] - save complete"
                                                      : "[JXPSettingsController] - save while not loaded");
        ASSERT_GE(exitSave, 0) << process.log();
        EXPECT_LT(loaderLast, exitSave) << process.log();
        if (moment.stopsBeforeTheFirstStep) {
            EXPECT_GE(findLine(lines, "[JXPAppDelegate] loading stopped", launch), 0) << process.log();
            EXPECT_EQ(findLine(lines, "[JXModelController] load data", launch), -1) << process.log();
        }
        if (!finished) {
            EXPECT_EQ(readWholeFile(settingsFile(player)), kSavedSettings);
        } else {
            EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
        }
    }
}

// Every close signal, sent before the player can have handled anything: it waits, blocked, until
// the first step of start-up takes it, and the run is the clean close (exit 0, the loader stopped
// before its first step, the exit save refused as nothing was loaded, the saved file untouched).
TEST_F(PlayerEndToEndTest, CloseSignalInTheFirstMomentsIsTheCleanClose)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "early", "s3cret");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        writeSettings(player, kSavedSettings);
        PlayerProcess process(player, environment(), {}, {.blocked = {signal}, .ignored = {}});
        ASSERT_EQ(kill(process.pid(), signal), 0);
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        const auto& lines = process.lines();
        const int launch = findLine(lines, "[JXPAppDelegate] game loading: start");
        ASSERT_GE(launch, 0) << process.log();
        EXPECT_GE(findLine(lines, "[JXPAppDelegate] loading stopped", launch), 0) << process.log();
        EXPECT_EQ(findLine(lines, "[JXModelController] load data", launch), -1) << process.log();
        EXPECT_GE(findLine(lines, "[JXPSettingsController] - save while not loaded"), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();
        EXPECT_EQ(readWholeFile(settingsFile(player)), kSavedSettings);
    }
}

// A start-up script that never ends: every close signal stops it once the grace period has
// passed, and the run ends as a close before the loop does (status 0, no error, nothing loaded so
// nothing saved), where the player used to need SIGKILL.
TEST_F(PlayerEndToEndTest, CloseSignalStopsAStartUpScriptThatNeverEnds)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "endless", "s3cret");
    const fs::path initScript = appendToInitScript(player, "log(\"init.js loops\");\nfor (;;) {}\n");
    std::vector<SignalledRun> runs = startOneRunPerSignal(player, kSavedSettings);
    ASSERT_TRUE(signalEveryRunAfterLine(runs, "JS Log: init.js loops"));
    waitForEveryRun(runs);
    for (const SignalledRun& run : runs) {
        SCOPED_TRACE(strsignal(run.signal));
        const PlayerProcess& process = *run.process;
        EXPECT_EQ(run.exit.status, 0) << process.log();
        const auto& lines = process.lines();
        // The line is where the engine was when it checked for the interrupt: in or at the loop.
        EXPECT_GE(findLine(lines, "JXScriptRuntime - the player is closing: script stopped [" + initScript.string() +
                                      ", line: "),
                  0)
            << process.log();
        EXPECT_EQ(countLines(lines, "init.js error"), 0) << process.log();
        EXPECT_EQ(countLines(lines, "JS error"), 0) << process.log();
        EXPECT_EQ(countLines(lines, "Steam initialized"), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();
        EXPECT_EQ(readWholeFile(settingsFile(player, run.home)), kSavedSettings);
    }
}

// A component script whose "update" never ends, in the first frame of the first scene: nothing
// is saved while it runs, every close signal stops it once the grace period has passed, and the
// run ends as any close does (status 0, the progress saved, the exit save's own script hook
// answering).
TEST_F(PlayerEndToEndTest, CloseSignalStopsAComponentUpdateThatNeverEnds)
{
    const fs::path player = exportPlayerGame(endlessUpdateGameDescription(), root_ / "endless", "s3cret");
    std::vector<SignalledRun> runs = startOneRunPerSignal(player, kSavedSettings);
    ASSERT_TRUE(signalEveryRunAfterLine(runs, "JS Log: update loops"));
    // The save can only follow the stop, a grace period after the signal. The runs are signalled
    // one after the other as their lines come: on a busy machine the first may be past its grace
    // period, and rightly saved, by the time the last is signalled. A file read before its run's
    // grace period ended must still be the old one.
    for (const SignalledRun& run : runs) {
        const std::string saved = readWholeFile(settingsFile(player, run.home));
        if (std::chrono::steady_clock::now() - run.signalledAt < JXScriptRuntime::kCloseGrace) {
            EXPECT_EQ(saved, kSavedSettings) << strsignal(run.signal);
        }
    }
    waitForEveryRun(runs);
    for (const SignalledRun& run : runs) {
        SCOPED_TRACE(strsignal(run.signal));
        const PlayerProcess& process = *run.process;
        EXPECT_EQ(run.exit.status, 0) << process.log();
        EXPECT_GE(run.exit.endedAt - run.signalledAt, JXScriptRuntime::kCloseGrace) << "not stopped before its time";
        expectEndlessUpdateStoppedBeforeTheSave(process);
        const std::string saved = readWholeFile(settingsFile(player, run.home));
        EXPECT_NE(saved.find("qv-7"), std::string::npos) << saved;
        EXPECT_NE(saved.find("SettingsJS"), std::string::npos) << saved;
    }
}

// A 3D scene whose "Sub Steps" a hand-edited description sets to a billion (the tool offers 0 to 20;
// the player plays the value as it is): its first frame's physics step would run for hours, outside
// any script, where no grace period can stop it. A close signal still ends the player, once the
// game has not moved on for the close's stall limit, not before: one line, status 1, and the saved
// file as it was, as no exit save could run.
TEST_F(PlayerEndToEndTest, ACloseDuringEngineWorkThatNeverEndsEndsThePlayerAfterTheStallLimit)
{
    nlohmann::json description =
        sceneScriptGameDescription("billion sub-steps", "log(\"the scene starts\");\n");
    for (nlohmann::json& model : description["models"]) {
        if (model["class"] == "JXModelScene") {
            model["attributes"]["Sub Steps"] = 1000000000;
        }
    }
    const fs::path player = exportPlayerGame(description, root_ / "stall", "s3cret");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: the scene starts")) << process.log();
    // Into the first frame's physics step.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalledAt = std::chrono::steady_clock::now();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 1) << process.log();
    EXPECT_GE(std::chrono::steady_clock::now() - signalledAt, JXPCloseWatcher::kStallLimit) << "ended before its time";
    const auto& lines = process.lines();
    EXPECT_EQ(findLine(lines, "JXPCloseWatcher - the player is closing, but the game has not moved on for 10 s: the "
                              "player ends now, without its exit save"),
              static_cast<int>(lines.size()) - 1)
        << process.log();
    EXPECT_EQ(countLines(lines, "JS Error"), 0) << process.log();
    EXPECT_EQ(readWholeFile(settingsFile(player)), kSavedSettings);
}

// SIGTERM while the first atlas's sheet is decoded, a progressive JPEG whose 500 scans take
// seconds: the decode gives the picture up, with one plain line, and the player ends as for any
// close (status 0, the progress saved), without loading the rest or opening the first screen. The
// other close signals reach the same close request. How soon a decode gives up is the decoder's
// test (ImageDecodeClose); the seconds from the signal to the exit are measured by
// scripts/measure-close-decode.
TEST_F(PlayerEndToEndTest, CloseSignalDuringALongAtlasDecodeGivesThePictureUpAndEndsThePlayer)
{
    const fs::path player = exportPlayerGame(longAtlasDecodeGameDescription(root_ / "art"), root_ / "atlas", "s3cret");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine(kLongAtlasDecodeStarts)) << process.log();
    // Well into the scans.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    expectAtlasGivenUpBeforeTheSave(process, player);
    EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
}

// The terminal closed under a pipe: the log's reader is gone, then SIGHUP comes. Writing the log
// does not end the player, and the close saves the progress.
TEST_F(PlayerEndToEndTest, HangUpWithTheLogsReaderGoneStillSavesTheProgress)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "hangup", "s3cret");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
    process.closeLog();
    ASSERT_EQ(kill(process.pid(), SIGHUP), 0);
    EXPECT_EQ(process.waitForExit(), 0);
    EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
}

// A file size limit (as a nearly full disk gives) stops the exit save part-way: the player says
// so in one line and ends as a close does, and the progress saved before stays whole.
TEST_F(PlayerEndToEndTest, ASaveBeyondTheFileSizeLimitIsReportedAndKeepsTheOldFile)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "fsize", "s3cret");
    const std::string saved = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n<entry key=\"long\" value=\"" +
                              std::string(200000, 'x') + "\" />\n</userDefaultRoot>\n";
    writeSettings(player, saved);
    std::map<std::string, std::string> variables = environment();
    variables["MESA_SHADER_CACHE_DISABLE"] = "true";
    rlimit unlimited {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    limited.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    PlayerProcess process(player, variables);  // the child keeps the limit
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const std::string line = "[UserDefault] could not write a new " + settingsFile(player).string() + ": " +
                             std::strerror(EFBIG);
    EXPECT_NE(std::find(process.lines().begin(), process.lines().end(), line), process.lines().end()) << process.log();
    EXPECT_EQ(readWholeFile(settingsFile(player)), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(settingsFile(player).parent_path()), fs::directory_iterator()), 1);
}

// Started under nohup (SIGHUP ignored), the player outlives its terminal; the close request still
// closes it.
TEST_F(PlayerEndToEndTest, HangUpIgnoredByTheLauncherStaysIgnored)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "nohup", "s3cret");
    PlayerProcess process(player, environment(), {}, {.blocked = {}, .ignored = {SIGHUP}});
    ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
    ASSERT_EQ(kill(process.pid(), SIGHUP), 0);
    EXPECT_FALSE(process.waitForLine("[JXPSettingsController] - save", std::chrono::seconds(1))) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
}

// Two games exported on one machine are two executables named after the games, each with its
// own saved-progress folder: running one does not touch the other's file.
TEST_F(PlayerEndToEndTest, TwoGamesKeepSeparateSavedProgress)
{
    nlohmann::json second = playerGameDescription();
    second["models"][0]["attributes"]["Application Name"] = "Second Game";
    second["models"][0]["attributes"]["QV Version"] = "qv-8";
    const fs::path first = exportPlayerGame(playerGameDescription(), root_ / "first", "s3cret");
    const fs::path other = exportPlayerGame(second, root_ / "second", "s3cret");
    EXPECT_EQ(first.filename(), "Player_Fixture");
    EXPECT_EQ(other.filename(), "Second_Game");

    for (const fs::path& executable : {first, other}) {
        SCOPED_TRACE(executable.string());
        PlayerProcess process(executable, environment());
        ASSERT_TRUE(process.waitForLine("[JXServices] Screen On Enter: Main Menu")) << process.log();
        process.requestClose();
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
    }
    EXPECT_NE(readWholeFile(settingsFile(first)).find("qv-7"), std::string::npos);
    EXPECT_EQ(readWholeFile(settingsFile(first)).find("qv-8"), std::string::npos);
    EXPECT_NE(readWholeFile(settingsFile(other)).find("qv-8"), std::string::npos);
    EXPECT_EQ(readWholeFile(settingsFile(other)).find("qv-7"), std::string::npos);
}

// The close and the game's scripts: a close lets a script finish, and ends a script that does not
// within the grace period, at every step of the close.
class PlayerCloseTest : public PlayerEndToEndTest {
protected:
    // The game scripts' own saved values ("SettingsJS") in a saved-settings file; null when the
    // file has none.
    static nlohmann::json savedScriptSettings(const fs::path& file)
    {
        const std::string text = readWholeFile(file);
        const std::string key = "key=\"SettingsJS\" value=\"";
        const std::size_t start = text.find(key);
        if (start == std::string::npos) {
            return nullptr;
        }
        const std::size_t from = start + key.size();
        std::string value = text.substr(from, text.find('"', from) - from);
        for (std::size_t quote; (quote = value.find("&quot;")) != std::string::npos;) {
            value.replace(quote, 6, "\"");
        }
        return nlohmann::json::parse(value, nullptr, false);
    }
};

namespace {

// Saved settings whose script values hold the session "before".
const char* const kSavedSession =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
    "<entry key=\"SettingsJS\" value=\"{&quot;session&quot;:&quot;before&quot;}\"/>\n</userDefaultRoot>\n";

// The script of a component whose "update" changes the game's saved values in two steps with work
// between them: a few milliseconds in most frames, 300 in every fourth, so that closes land in
// the middle of an update that the close watcher looks at.
const char* const kTwoStepUpdate = R"(var frames = 0;
function update(dt) {
    if (frames === 0) {
        log("update runs");
    }
    frames++;
    GameSettings.a = (GameSettings.a || 0) + 1;
    var end = Date.now() + (frames % 4 === 0 ? 300 : 5);
    while (Date.now() < end) {}
    GameSettings.b = (GameSettings.b || 0) + 1;
}
)";

}  // namespace

// Closes at many moments of a game whose "scripts/init.js" works for 300 ms and whose component's
// "update" changes two saved values with work between them: before and during init.js, while
// loading and at moments of play. No close cuts a script: every run ends with status 0 and no
// "script stopped", and a run that saved kept both values equal.
TEST_F(PlayerCloseTest, AFiniteScriptIsNeverCutByACloseAtAnyMoment)
{
    const fs::path player = exportPlayerGame(sceneScriptGameDescription("Worker", kTwoStepUpdate), root_ / "game", "s3cret");
    appendToInitScript(player, "log(\"init.js works\");\nvar initEnd = Date.now() + 300;\nwhile (Date.now() < initEnd) {}\n");
    struct Moment {
        const char* name;
        // The close follows this line by the delay; an empty line: the close comes first thing.
        const char* line;
        int delayMs;
    };
    const Moment moments[] = {
        {"before init.js", "", 0},
        {"in init.js", "JS Log: init.js works", 0},
        {"while loading", "[JXPAppDelegate] game loading: start", 0},
        {"first update", "JS Log: update runs", 0},
        {"play 80 ms", "JS Log: update runs", 80},
        {"play 200 ms", "JS Log: update runs", 200},
        {"play 350 ms", "JS Log: update runs", 350},
        {"play 600 ms", "JS Log: update runs", 600},
    };
    const std::size_t count = std::size(moments);
    for (std::size_t i = 0; i < count; ++i) {
        writeSettings(player, kSavedSettings, "xdg-" + std::to_string(i));
    }
    // Three runs at a time, each lane one after the other.
    constexpr std::size_t kLanes = 3;
    std::vector<std::unique_ptr<PlayerProcess>> processes(count);
    std::vector<int> statuses(count, -1);
    std::vector<std::thread> lanes;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        lanes.emplace_back([&, lane] {
            for (std::size_t i = lane; i < count; i += kLanes) {
                const bool first = *moments[i].line == '\0';
                processes[i] = std::make_unique<PlayerProcess>(
                    player, environment("xdg-" + std::to_string(i)), std::vector<std::string>{},
                    PlayerSignals{first ? std::vector<int>{SIGTERM} : std::vector<int>{}, {}});
                PlayerProcess& process = *processes[i];
                if (first || process.waitForLine(moments[i].line)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(moments[i].delayMs));
                    process.requestClose();
                }
                statuses[i] = process.waitForExit();
            }
        });
    }
    for (std::thread& lane : lanes) {
        lane.join();
    }
    for (std::size_t i = 0; i < processes.size(); ++i) {
        SCOPED_TRACE(moments[i].name);
        const PlayerProcess& process = *processes[i];
        EXPECT_EQ(statuses[i], 0) << process.log();
        EXPECT_EQ(countLines(process.lines(), "script stopped"), 0) << process.log();
        EXPECT_EQ(countLines(process.lines(), "JS Error"), 0) << process.log();
        EXPECT_EQ(countLines(process.lines(), "save JS error"), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        const fs::path saved = settingsFile(player, "xdg-" + std::to_string(i));
        if (findLine(process.lines(), "[JXPSettingsController] - save complete") < 0) {
            EXPECT_EQ(readWholeFile(saved), kSavedSettings);
            EXPECT_LT(i, 3u) << "a close in play saves";
            continue;
        }
        const nlohmann::json values = savedScriptSettings(saved);
        ASSERT_TRUE(values.is_object()) << readWholeFile(saved);
        EXPECT_GE(values.value("a", 0), 1) << values.dump();
        EXPECT_EQ(values.value("a", 0), values.value("b", -1)) << values.dump();
    }
}

// The exit save calls the scripts' "SettingsToJSON", here one that takes 800 ms. A second close
// signal while it runs changes nothing: the save ends and keeps the session's value. One that
// never returns is stopped once the grace period has passed: the save says what it could not
// write and the saved values stay those from before; the run ends with status 0 all the same.
TEST_F(PlayerCloseTest, ASecondCloseDuringTheExitSaveKeepsTheSessionsValues)
{
    const std::string update = "var started = false;\nfunction update(dt) {\n    if (!started) {\n"
                                "        started = true;\n        GameSettings.session = \"this run\";\n"
                                "        log(\"update runs\");\n    }\n}\n";
    const fs::path player = exportPlayerGame(sceneScriptGameDescription("Session", update), root_ / "game", "s3cret");
    struct Case {
        const char* name;
        const char* saveWork;
        const char* session;
    };
    const Case cases[] = {
        {"a long save", "var end = Date.now() + 800;\n    while (Date.now() < end) {}\n", "this run"},
        {"a save that never returns", "for (;;) {}\n", "before"},
    };
    const std::string initScript = readWholeFile(player.parent_path() / "data/scripts/init.js");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(player.parent_path() / "data/scripts/init.js", std::ios::binary | std::ios::trunc) << initScript;
        appendToInitScript(player, std::string("var quickSettingsToJSON = SettingsToJSON;\n"
                                               "SettingsToJSON = function () {\n    log(\"saving\");\n    ") +
                                       c.saveWork + "    return quickSettingsToJSON();\n};\n");
        writeSettings(player, kSavedSession);
        PlayerProcess process(player, environment());
        ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
        process.requestClose();
        ASSERT_TRUE(process.waitForLine("JS Log: saving")) << process.log();
        process.requestClose();
        ASSERT_EQ(kill(process.pid(), SIGINT), 0);
        EXPECT_EQ(process.waitForExit(), 0) << process.log();
        const bool stuck = std::string(c.session) == "before";
        EXPECT_EQ(countLines(process.lines(), "save JS error"), stuck ? 1 : 0) << process.log();
        EXPECT_EQ(countLines(process.lines(), "JXScriptRuntime - the player is closing: script stopped ["), stuck ? 1 : 0)
            << process.log();
        EXPECT_GE(findLine(process.lines(), "[JXPSettingsController] - save complete"), 0) << process.log();
        EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
        EXPECT_EQ(savedScriptSettings(settingsFile(player)).value("session", ""), c.session);
    }
}

// As the game loads, the player hands the saved text to the scripts' "JSONToSettings", here one
// that never returns on that call. A close stops it once the grace period has passed: the scripts
// then hold the values "ResetSettings" set, not the saved ones, so the exit save keeps the saved
// values as they were instead of writing those over them, and says so; the progress is saved and
// the run ends with status 0.
TEST_F(PlayerCloseTest, AStoppedRestoreOfTheScriptsValuesLeavesTheirSavedValuesAsTheyWere)
{
    const std::string update = "function update(dt) {\n    GameSettings.session = \"this run\";\n}\n";
    const fs::path player = exportPlayerGame(sceneScriptGameDescription("Session", update), root_ / "game", "s3cret");
    // The first call comes at start-up, before the game's data are loaded; the second as they are.
    appendToInitScript(player, "var restores = 0;\nvar wholeJSONToSettings = JSONToSettings;\n"
                               "JSONToSettings = function (text) {\n    if (++restores === 2) {\n"
                               "        log(\"restoring\");\n        for (;;) {}\n    }\n"
                               "    wholeJSONToSettings(text);\n};\n");
    writeSettings(player, kSavedSession);
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: restoring")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const auto& lines = process.lines();
    const int stopped = findLine(lines, "JXScriptRuntime - the player is closing: script stopped [");
    EXPECT_GE(stopped, 0) << process.log();
    EXPECT_GT(findLine(lines, "save JS kept: \"JSONToSettings\" was stopped"), stopped) << process.log();
    EXPECT_GE(findLine(lines, "[JXPSettingsController] - save complete"), 0) << process.log();
    EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();
    EXPECT_EQ(savedScriptSettings(settingsFile(player)).value("session", ""), "before")
        << readWholeFile(settingsFile(player));
    EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
}

// A close that waits on the system rather than on the game is never cut by the close's stall
// limit, however long the wait: the whole process stopped (SIGSTOP) for longer than the limit in
// the middle of the close. The close ends as it would have without the wait: the running script
// stopped, the progress saved, status 0.
TEST_F(PlayerCloseTest, ACloseThatWaitsOnTheSystemIsNotCutByTheStallLimit)
{
    const auto pastTheLimit = JXPCloseWatcher::kStallLimit + std::chrono::seconds(2);
    const fs::path player = exportPlayerGame(endlessUpdateGameDescription(), root_ / "waits", "s3cret");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: update loops")) << process.log();
    process.requestClose();
    // Once the close has begun, within the script's grace period.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(process.pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(pastTheLimit);
    ASSERT_EQ(kill(process.pid(), SIGCONT), 0);
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    EXPECT_EQ(countLines(process.lines(), "JXPCloseWatcher - "), 0) << process.log();
    EXPECT_GE(findLine(process.lines(), "JXScriptRuntime - the player is closing: script stopped ["), 0)
        << process.log();
    EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
}

namespace {

// A frame's update that logs 10 KB and counts the frames in the saved values.
const char* const kChattyUpdate =
    "var filler = new Array(201).join(\"x\");\nvar frames = 0;\n"
    "function update(dt) {\n    frames++;\n    GameSettings.frames = frames;\n"
    "    if (frames === 1) {\n        log(\"update runs\");\n    }\n"
    "    for (var i = 0; i < 50; ++i) {\n        log(filler);\n    }\n}\n";

}  // namespace

// A launcher that pipes the log and never reads it: a game that logs 10 KB a frame fills the pipe
// within the first frames. The game plays on all the same (its frames go on while nobody reads),
// and a close ends within moments, with the progress saved, while still nobody reads.
TEST_F(PlayerCloseTest, ALogNobodyReadsNeitherStopsThePlayNorHoldsTheClose)
{
    const fs::path player = exportPlayerGame(
        sceneScriptGameDescription("chatty", kChattyUpdate),
        root_ / "game", "s3cret");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    process.requestClose();
    // Well within the close's stall limit, whose end would be status 1.
    EXPECT_EQ(process.waitForExitUnread(std::chrono::seconds(8)), 0);
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    EXPECT_GT(savedScriptSettings(settingsFile(player)).value("frames", 0), 30)
        << readWholeFile(settingsFile(player));
}

// A terminal that stops reading (a frozen terminal window, unlike one paused with Ctrl-S) holds
// the game in the log line being written, one write of at most 4 KB, until it reads again. A
// close signal still ends the player at once, with its exit save, while nobody reads: it cuts that
// write short.
TEST_F(PlayerCloseTest, ATerminalThatStopsReadingDoesNotHoldTheClose)
{
    const fs::path player = exportPlayerGame(
        sceneScriptGameDescription("chatty", kChattyUpdate),
        root_ / "game", "s3cret");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment(), {}, {}, true);
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    // The terminal's buffer fills within the first frames.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    process.requestClose();
    // Well within the close's stall limit, whose end would be status 1.
    EXPECT_EQ(process.waitForExitUnread(std::chrono::seconds(8)), 0);
    EXPECT_EQ(process.waitForExit(), 0) << process.log().substr(0, 2000);
    EXPECT_GT(savedScriptSettings(settingsFile(player)).value("frames", 0), 0) << readWholeFile(settingsFile(player));
}

// A crash while the log's reader has fallen behind (a launcher that reads its pipe only now and
// then): the lines that waited in the player reach the reader when it reads again, in order and
// up to the crash, then one line names the signal; the player ends by it.
TEST_F(PlayerCloseTest, ACrashWritesTheLogLinesThatWaitedForASlowReader)
{
    const fs::path player = exportPlayerGame(
        sceneScriptGameDescription("chatty", "var filler = new Array(201).join(\"x\");\nvar frames = 0;\n"
                                             "function update(dt) {\n    frames++;\n"
                                             "    if (frames === 1) {\n        log(\"update runs\");\n    }\n"
                                             "    for (var i = 0; i < 10; ++i) {\n        log(filler);\n    }\n"
                                             "    log(\"frame \" + frames);\n}\n"),
        root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    // Unread meanwhile: the pipe (64 KB) fills within the first second, and the rest waits in the
    // player.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(kill(process.pid(), SIGSEGV), 0);
    const int status = process.waitForExit();
    const std::vector<std::string>& lines = process.lines();
    const int note = findLine(lines, "[DebugOutput] the process ends on signal 11 (SIGSEGV)");
    ASSERT_GE(note, 0) << process.log().substr(0, 2000);
#ifdef JX_ADDRESS_SANITIZER
    // The sanitizer's handler takes over after the log's, reports and ends the process its way.
    EXPECT_GT(countSanitizerReports(std::vector<std::string>(lines.begin() + note, lines.end())), 0);
    EXPECT_NE(status, 0);
#else
    EXPECT_EQ(status, -1) << "not ended by the signal";
#endif
    int frames = 0;
    std::size_t bytes = 0;
    for (int i = 0; i < note; ++i) {
        bytes += lines[i].size() + 1;
        if (lines[i].rfind("JS Log: frame ", 0) == 0) {
            ASSERT_EQ(std::stoi(lines[i].substr(14)), ++frames) << "a frame's lines are missing: " << lines[i];
        }
    }
    // Well beyond what the pipe held when the reader stopped.
    EXPECT_GT(bytes, std::size_t{2} * 65536);
}

// A close with the signal blocked at start, so that it comes before "scripts/init.js" runs, and an
// init.js that never ends: the close stays pending, the script is stopped once the grace period
// has passed and the run ends as a close before the loop does (status 0, nothing saved).
TEST_F(PlayerCloseTest, AnEarlyCloseEndsAnEndlessInitScript)
{
    const fs::path player = exportPlayerGame(playerGameDescription(), root_ / "game", "s3cret");
    const fs::path initScript = appendToInitScript(player, "for (;;) {}\n");
    writeSettings(player, kSavedSettings);
    PlayerProcess process(player, environment(), {}, {.blocked = {SIGTERM}, .ignored = {}});
    const auto closedAt = std::chrono::steady_clock::now();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    EXPECT_GE(std::chrono::steady_clock::now() - closedAt, JXScriptRuntime::kCloseGrace);
    EXPECT_GE(findLine(process.lines(),
                       "JXScriptRuntime - the player is closing: script stopped [" + initScript.string() + ", line: "),
              0)
        << process.log();
    EXPECT_EQ(countLines(process.lines(), "init.js error"), 0) << process.log();
    EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
    EXPECT_EQ(readWholeFile(settingsFile(player)), kSavedSettings);
}

// A component whose "onRemove" never returns: the close saves the progress, then the screens'
// teardown runs the hook, which is stopped once the grace period has passed; the run ends with
// status 0. (The window's close button does the same: test_player_window.)
TEST_F(PlayerCloseTest, AnEndlessOnRemoveAtTheCloseIsStoppedAndTheRunEnds)
{
    const fs::path player = exportPlayerGame(endlessOnRemoveGameDescription(), root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    expectEndlessOnRemoveStoppedAfterTheSave(process);
    EXPECT_NE(readWholeFile(settingsFile(player)).find("qv-7"), std::string::npos);
}

// Six entities of the asset "Looper", whose "onRemove" never returns, beside three of an asset
// whose "onRemove" works for 1.2 s and three of one whose "onRemove" is quick. The close stops the
// first endless hook once its grace period has passed and calls that function for no other
// entity, saying so in one line with the count; every hook of the other assets gets its call and
// runs to its end. The run ends with status 0.
TEST_F(PlayerCloseTest, AnEndlessOnRemoveIsStoppedOnceHoweverManyEntitiesHaveIt)
{
    const std::string started = "var started = false;\nfunction update(dt) {\n    if (!started) {\n"
                                "        started = true;\n        log(\"update runs\");\n    }\n}\n";
    nlohmann::json game =
        sceneScriptGameDescription("endless onRemove", started + "function onRemove() {\n    for (;;) {}\n}\n");
    ASSERT_EQ(game["models"][6]["id"], 70);
    // Asset id, its script component's name and "onRemove", and how many entities have it.
    struct Asset {
        int id;
        const char* component;
        const char* onRemove;
        int entities;
    };
    const Asset assets[] = {
        {72, "endless onRemove", nullptr, 6},
        {74, "slow onRemove",
         "function onRemove() {\n    var end = Date.now() + 1200;\n    while (Date.now() < end) {}\n"
         "    log(\"slow hook done\");\n}\n",
         3},
        {76, "quick onRemove", "function onRemove() {\n    log(\"quick hook done\");\n}\n", 3},
    };
    int entity = 80;
    int entities = 0;
    for (const Asset& asset : assets) {
        if (asset.onRemove) {
            game["models"].push_back({{"class", "JXModelAssetUnitActor"},
                                      {"id", asset.id},
                                      {"children", {asset.id + 1}},
                                      {"attributes", {{"Name", asset.component}}}});
            game["models"].push_back({{"class", "JXModelComponentScript"},
                                      {"id", asset.id + 1},
                                      {"attributes", {{"Name", asset.component}}},
                                      {"script", started + asset.onRemove}});
        }
        // The scene has the first entity of "Looper" already.
        for (int i = asset.id == 72 ? 1 : 0; i < asset.entities; ++i, ++entity) {
            game["models"][6]["children"].push_back(entity);
            game["models"].push_back({{"class", "JXModelEntityAsset"},
                                      {"id", entity},
                                      {"attributes", {{"Name", "entity " + std::to_string(entity)}, {"Asset", asset.id}}}});
        }
        entities += asset.entities;
    }
    const fs::path player = exportPlayerGame(game, root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    for (int i = 0, from = 0; i < entities; ++i) {
        ASSERT_TRUE(process.waitForLine("JS Log: update runs", std::chrono::seconds(60), from)) << process.log();
        from = findLine(process.lines(), "JS Log: update runs", from) + 1;
    }
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const auto& lines = process.lines();
    EXPECT_EQ(countLines(lines, "script stopped"), 1) << process.log();
    expectEndlessOnRemoveStoppedAfterTheSave(process);
    EXPECT_EQ(countLines(lines, "JXComponentScript - the player is closing: \"onRemove\" skipped 5 more times after "
                                "its stop [asset: Looper, component: endless onRemove]"),
              1)
        << process.log();
    EXPECT_EQ(countLines(lines, "JS Log: slow hook done"), 3) << process.log();
    EXPECT_EQ(countLines(lines, "JS Log: quick hook done"), 3) << process.log();
}

// The same for script components a script makes itself, which have no component model: the
// entity's "onRemove" makes six whose "onRemove" is a closure of one line that never returns,
// three whose hook works for 1.2 s and three with a quick hook, released by the close after it.
// The first endless closure is stopped, the other five are skipped (one line with the count and the
// place of the closure's source); every other hook runs to its end. The run ends with status 0.
TEST_F(PlayerCloseTest, AnEndlessOnRemoveOfComponentsAScriptMadeIsStoppedOnce)
{
    const std::string script = "var started = false;\n"
                               "function update(dt) {\n"
                               "    if (!started) {\n"
                               "        started = true;\n"
                               "        log(\"update runs\");\n"
                               "    }\n"
                               "}\n"
                               "function slow() {\n"
                               "    var end = Date.now() + 1200;\n"
                               "    while (Date.now() < end) {}\n"
                               "    log(\"slow hook done\");\n"
                               "}\n"
                               "function onRemove() {\n"
                               "    for (var i = 0; i < 6; i++) {\n"
                               "        var endless = new ComponentScript();\n"
                               "        endless.onRemove = function () { for (;;) {} };\n"  // line 16
                               "    }\n"
                               "    for (var j = 0; j < 3; j++) {\n"
                               "        var finite = new ComponentScript();\n"
                               "        finite.onRemove = slow;\n"
                               "        var quick = new ComponentScript();\n"
                               "        quick.onRemove = function () { log(\"quick hook done\"); };\n"
                               "    }\n"
                               "}\n";
    const fs::path player =
        exportPlayerGame(sceneScriptGameDescription("maker", script), root_ / "game", "s3cret");
    PlayerProcess process(player, environment());
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const auto& lines = process.lines();
    EXPECT_EQ(countLines(lines, "script stopped"), 1) << process.log();
    EXPECT_EQ(countLines(lines, "JXComponentScript - the player is closing: \"onRemove\" skipped 5 more times after "
                                "its stop [asset: Looper, component: maker, line: 16]"),
              1)
        << process.log();
    EXPECT_EQ(countLines(lines, "JS Log: slow hook done"), 3) << process.log();
    EXPECT_EQ(countLines(lines, "JS Log: quick hook done"), 3) << process.log();
    EXPECT_GE(findLine(lines, "[JXPSettingsController] - save complete"), 0) << process.log();
    EXPECT_EQ(countLines(lines, "JS Error"), 0) << process.log();
    EXPECT_EQ(countSanitizerReports(lines), 0) << process.log();
}

// The scripts the close itself runs, the exit save's "SettingsToJSON" and the screens' "onRemove",
// come after the last frame. What they make that the player hands over to be released later (the
// touch listener of enableTouch, an entity, a component) is released all the same: the close ends
// with status 0, the progress saved, and no leak in the sanitizer build. Each hook makes several,
// so that the leak check sees them whatever stale addresses the stack keeps. One run per case, all
// at once.
TEST_F(PlayerCloseTest, WhatTheClosesScriptsMakeIsReleased)
{
    // The component's script keeps its component for "SettingsToJSON"; `made` is what a hook
    // makes, six times over.
    const std::string update = "var started = false;\nfunction update(dt) {\n    if (!started) {\n"
                               "        started = true;\n        closingComponent = component;\n"
                               "        log(\"update runs\");\n    }\n}\n";
    const auto onRemove = [&](const std::string& made) {
        return update + "function onRemove() {\n    for (var i = 0; i < 6; i++) {\n        " + made +
               ";\n    }\n    log(\"close hook made\");\n}\n";
    };
    const auto settingsToJSON = [](const std::string& made) {
        return "var plainSettingsToJSON = SettingsToJSON;\nSettingsToJSON = function () {\n"
               "    for (var i = 0; i < 6; i++) {\n        " +
               made + ";\n    }\n    log(\"close hook made\");\n    return plainSettingsToJSON();\n};\n";
    };
    struct Case {
        const char* name;
        std::string componentScript;
        // Added to "scripts/init.js".
        std::string initScript;
    };
    const Case cases[] = {
        {"enableTouch in onRemove", onRemove("component.enableTouch()"), ""},
        {"enableTouch in SettingsToJSON", update, settingsToJSON("closingComponent.enableTouch(true, 2)")},
        {"an entity made in SettingsToJSON", update, settingsToJSON("closingComponent.scene().create(\"Looper\")")},
        {"a component made in onRemove", onRemove("component.entity().createComponent(\"3D Model\", \"model\")"), ""},
        {"a script component made in onRemove", onRemove("new ComponentScript()"), ""},
    };
    const std::size_t count = std::size(cases);
    std::vector<fs::path> players;
    std::vector<std::unique_ptr<PlayerProcess>> processes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string game = "game-" + std::to_string(i);
        players.push_back(exportPlayerGame(sceneScriptGameDescription("Closing", cases[i].componentScript),
                                           root_ / game, "s3cret"));
        appendToInitScript(players[i], "var closingComponent = null;\n" + cases[i].initScript);
        processes.push_back(std::make_unique<PlayerProcess>(players[i], environment("xdg-" + game)));
    }
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(processes[i]->waitForLine("JS Log: update runs")) << cases[i].name << "\n" << processes[i]->log();
        processes[i]->requestClose();
    }
    const std::vector<PlayerExit> exits = waitForEveryExit(processes);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& lines = processes[i]->lines();
        EXPECT_EQ(exits[i].status, 0) << processes[i]->log();
        EXPECT_GE(findLine(lines, "JS Log: close hook made"), 0) << processes[i]->log();
        EXPECT_GE(findLine(lines, "[JXPSettingsController] - save complete"), 0) << processes[i]->log();
        EXPECT_EQ(countLines(lines, "JS Error"), 0) << processes[i]->log();
        EXPECT_EQ(countSanitizerReports(lines), 0) << processes[i]->log();
        const fs::path saved = settingsFile(players[i], "xdg-game-" + std::to_string(i));
        EXPECT_NE(readWholeFile(saved).find("qv-7"), std::string::npos) << readWholeFile(saved);
    }
}

// The start-up scripts make what the player releases later (script components), and the player
// never starts its loop: init.js fails after making them, a close stops init.js after it made them,
// or a close came before the loop. Every way out releases them: no leak in the sanitizer build, the
// status of the way out, and the saved settings untouched (no exit save where nothing was loaded).
// One run per case, all at once.
TEST_F(PlayerCloseTest, WhatTheStartUpScriptsMakeIsReleasedWhenTheLoopNeverStarts)
{
    const std::string made =
        "for (var i = 0; i < 6; i++) {\n    new ComponentScript();\n}\nlog(\"start-up components made\");\n";
    struct Case {
        const char* name;
        // Added to "scripts/init.js" after what makes the components.
        std::string initScriptEnd;
        // Whether a close is sent, blocked, at the start (it comes before init.js runs).
        bool earlyClose;
        int status;
    };
    const Case cases[] = {
        {"init.js fails", "throw new Error(\"start-up fails\");\n", false, 1},
        {"a close stops init.js", "for (;;) {}\n", true, 0},
        {"a close before the loop", "", true, 0},
    };
    const std::size_t count = std::size(cases);
    std::vector<fs::path> players;
    std::vector<std::unique_ptr<PlayerProcess>> processes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string game = "game-" + std::to_string(i);
        players.push_back(exportPlayerGame(playerGameDescription(), root_ / game, "s3cret"));
        appendToInitScript(players[i], made + cases[i].initScriptEnd);
        writeSettings(players[i], kSavedSettings, "xdg-" + game);
        PlayerSignals signals;
        if (cases[i].earlyClose) {
            signals.blocked = {SIGTERM};
        }
        processes.push_back(std::make_unique<PlayerProcess>(players[i], environment("xdg-" + game),
                                                            std::vector<std::string>{}, signals));
        if (cases[i].earlyClose) {
            processes[i]->requestClose();
        }
    }
    const std::vector<PlayerExit> exits = waitForEveryExit(processes);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& lines = processes[i]->lines();
        EXPECT_EQ(exits[i].status, cases[i].status) << processes[i]->log();
        EXPECT_GE(findLine(lines, "JS Log: start-up components made"), 0) << processes[i]->log();
        EXPECT_EQ(countLines(lines, "[JXServices] Screen On Enter: Main Menu"), 0) << processes[i]->log();
        EXPECT_EQ(countSanitizerReports(lines), 0) << processes[i]->log();
        EXPECT_EQ(readWholeFile(settingsFile(players[i], "xdg-game-" + std::to_string(i))), kSavedSettings);
    }
}

// A removal hook that makes, at every removal, an object with the same hook: each release at the
// close makes the next one. The close releases them a bounded number of times and ends with status
// 0 all the same; what the last hook made is left to the end of the process (the leak check is off
// for this run: the game itself never lets go of it).
TEST_F(PlayerCloseTest, RemovalHooksThatMakeTheirNextForeverStillLetTheCloseEnd)
{
    const std::string script = "var started = false;\nfunction update(dt) {\n    if (!started) {\n"
                               "        started = true;\n        log(\"update runs\");\n    }\n}\n"
                               "function nextLink() {\n    log(\"link released\");\n"
                               "    var next = new ComponentScript();\n    next.onRemove = nextLink;\n}\n"
                               "function onRemove() {\n    var first = new ComponentScript();\n"
                               "    first.onRemove = nextLink;\n}\n";
    const fs::path player = exportPlayerGame(sceneScriptGameDescription("Chain", script), root_ / "game", "s3cret");
    std::map<std::string, std::string> variables = environment();
    variables["LSAN_OPTIONS"] += ":detect_leaks=0";
    PlayerProcess process(player, variables);
    ASSERT_TRUE(process.waitForLine("JS Log: update runs")) << process.log();
    process.requestClose();
    EXPECT_EQ(process.waitForExit(), 0) << process.log();
    const int released = countLines(process.lines(), "JS Log: link released");
    EXPECT_GT(released, 0) << process.log();
    EXPECT_LT(released, 100) << process.log();
    EXPECT_GE(findLine(process.lines(), "[JXPSettingsController] - save complete"), 0) << process.log();
    EXPECT_EQ(countSanitizerReports(process.lines()), 0) << process.log();
}
