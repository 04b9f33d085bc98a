// The player's script context answers the saved settings' script hooks through the game's
// start-up scripts: "SettingsToJSON" on save, "JSONToSettings" on load, "ResetSettings" on reset.
#include "JXModelController.h"
#include "JXPSettingsController.h"
#include "JXScriptContext.h"
#include "JXScriptRuntime.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ScriptSettingsHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("jx_script_settings_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "scripts");
        setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
        fw::UserDefault::purgeSharedUserDefault();
        fw::FileUtils::getInstance()->setSearchPaths({root_.string()});
        JXPSettingsController::destroyInstance();
        JXPSettingsController::setDataLoaded(true);
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        context_.reset();
        fw::setDebugOutputSink(nullptr);
        JXPSettingsController::destroyInstance();
        JXPSettingsController::setDataLoaded(false);
        fw::UserDefault::purgeSharedUserDefault();
        fw::FileUtils::destroyInstance();
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root_);
    }

    // The game's init.js: the six constructors every game defines, then the given hooks (the
    // demo's own init.js defines hooks of its own).
    void startScripts(const std::string& hooks)
    {
        static const char* const constructors =
            "function JSVec2(x, y) { this.x = x; this.y = y; }\n"
            "function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }\n"
            "function JSAABB(min, max) { this.min = min; this.max = max; }\n"
            "function JSOBB(center, xAxis, yAxis, zAxis, extents) {}\n"
            "function JSRay(origin, direction) { this.origin = origin; this.direction = direction; }\n"
            "function JSRect(minX, minY, maxX, maxY) {}\n";
        std::ofstream(root_ / "scripts/init.js", std::ios::binary) << constructors << hooks;
        context_.reset();
        context_ = std::make_unique<JXScriptContext>();
    }
    static JXPSettingsController& settings() { return *JXPSettingsController::getInstance(); }
    static std::string saved() { return fw::UserDefault::getInstance()->getStringForKey("SettingsJS"); }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    std::vector<std::string> log;

private:
    fs::path root_;
    std::unique_ptr<JXScriptContext> context_;
};

}  // namespace

TEST_F(ScriptSettingsHooks, SaveStoresTheScriptsTextOnly)
{
    startScripts("var answer = '{\"level\":3}';\nfunction SettingsToJSON() { return answer; }\n");
    settings().save();
    EXPECT_EQ(saved(), "{\"level\":3}");
    EXPECT_TRUE(logged("save: {\"level\":3}"));

    // A result that is not a string leaves the stored text as it was, and the log says what came
    // instead (the values themselves rather than their JSON text, a missing return).
    const std::pair<const char*, const char*> wrongResults[] = {
        {"return 42;", "a number"},
        {"return { level: 4 };", "an object"},
        {"JSON.stringify({ level: 4 });", "nothing (undefined)"},
    };
    for (const auto& [body, kind] : wrongResults) {
        SCOPED_TRACE(body);
        startScripts(std::string("function SettingsToJSON() { ") + body + " }\n");
        log.clear();
        settings().save();
        EXPECT_TRUE(logged(std::string("[JSAPI] \"SettingsToJSON\" returned ") + kind +
                           ", not a text: return the text of the values to keep (JSON.stringify(GameSettings))"));
        EXPECT_TRUE(logged("save JS error"));
        EXPECT_EQ(saved(), "{\"level\":3}");
    }
}

// An error in the start-up script's "SettingsToJSON" (the exit save calls it) names the script and
// the line, as every script error does; the stored text stays as it was.
TEST_F(ScriptSettingsHooks, AnErrorInSettingsToJSONNamesTheStartUpScriptAndLine)
{
    startScripts("function SettingsToJSON() {\n    throw new Error('no settings');\n}\n");
    fw::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"level\":3}");
    log.clear();
    settings().save();
    const std::string initScript = fw::FileUtils::getInstance()->fullPathForFilename("scripts/init.js");
    // Six lines of constructors come first.
    EXPECT_TRUE(logged("JS Error [" + initScript + ", line: 8] - no settings")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged("save JS error"));
    EXPECT_EQ(saved(), "{\"level\":3}");
}

// Characters beyond the 8 bits the store keeps (a snowman, an emoji in a player's name) are
// saved as the JSON escapes of their UTF-16 units: the game's text comes back whole, where
// narrowing each to its low byte would cut the text at a zero and lose the game's saved values.
TEST_F(ScriptSettingsHooks, CharactersBeyondEightBitsComeBackWhole)
{
    const std::string hooks = "var name = 'Jos\\u00e9 \\u2603 \\ud83d\\ude00';\n"
                              "function SettingsToJSON() { return JSON.stringify({ name: name, coins: 7 }); }\n"
                              "function JSONToSettings(text) { var s = JSON.parse(text);\n"
                              "    log('back', s.name === name, s.coins); }\n";
    startScripts(hooks);
    settings().save();
    EXPECT_EQ(saved(), "{\"name\":\"Jos\xE9 \\u2603 \\ud83d\\ude00\",\"coins\":7}");

    // Read back from the file by a new store, as the next start does.
    fw::UserDefault::purgeSharedUserDefault();
    startScripts(hooks);
    log.clear();
    settings().load();
    EXPECT_TRUE(logged("JS Log: back true 7 "));
}

// A text the hook builds from pieces (joined only when it is read), of 8-bit characters and with a
// character beyond them, is saved whole, escaped as a text made in one piece is.
TEST_F(ScriptSettingsHooks, ATextBuiltFromPiecesIsSavedWhole)
{
    const std::pair<const char*, std::string> cases[] = {
        {"var tail = 'b'.repeat(3000);\n", "{\"a\":\"" + std::string(3000, 'b') + "\xE9\"}"},
        {"var tail = 'b'.repeat(3000) + '\\u2603';\n", "{\"a\":\"" + std::string(3000, 'b') + "\\u2603\xE9\"}"},
    };
    for (const auto& [tail, expected] : cases) {
        SCOPED_TRACE(tail);
        startScripts(std::string(tail) +
                     "function SettingsToJSON() { return '{\"a\":\"' + tail + '\\u00e9' + '\"}'; }\n");
        settings().save();
        EXPECT_EQ(saved(), expected);
    }
}

// A large text is copied out of the engine in steps, each of which tells the close's watch that the
// save moves on: a text near a gigabyte takes seconds to copy on a busy machine, which the watch
// must not take for a save that is stuck. Of 8-bit characters and with a character beyond them.
TEST_F(ScriptSettingsHooks, ALargeTextMovesTheSaveOnAsItIsCopied)
{
    constexpr std::size_t kSize = std::size_t{24} << 20;
    const std::pair<const char*, std::size_t> cases[] = {
        {"''", kSize},
        {"'\\u2603'", kSize + 6},
    };
    for (const auto& [last, savedSize] : cases) {
        SCOPED_TRACE(last);
        startScripts("var kept = 'x'.repeat(" + std::to_string(kSize) + ") + " + last +
                     ";\nfunction SettingsToJSON() { return kept; }\n");
        const std::uint64_t before = JXScriptRuntime::getResultMark();
        settings().save();
        EXPECT_EQ(saved().size(), savedSize);
        EXPECT_GE(JXScriptRuntime::getResultMark() - before, kSize / JXScriptRuntime::kResultStepBytes);
    }
}

TEST_F(ScriptSettingsHooks, LoadHandsTheSavedTextAndResetCallsTheScript)
{
    startScripts("var received = null; var resets = 0;\n"
                 "function JSONToSettings(text) { received = text; log('got', typeof text, text); }\n"
                 "function ResetSettings() { ++resets; log('resets', resets); }\n");
    fw::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"coins\":7}");
    log.clear();
    settings().load();
    EXPECT_TRUE(logged("JS Log: got string {\"coins\":7} "));
    settings().reset(false);
    EXPECT_TRUE(logged("JS Log: resets 2 ")) << "the controller's creation reset first";
}

TEST_F(ScriptSettingsHooks, AGameWithoutHooksWarnsAndGoesOn)
{
    startScripts("");
    fw::UserDefault::getInstance()->setStringForKey("SettingsJS", "{}");
    log.clear();
    settings().load();
    settings().reset(false);
    settings().save();
    EXPECT_TRUE(logged("W: [JSAPI]: method \"JSONToSettings\" not found"));
    EXPECT_TRUE(logged("W: [JSAPI]: method \"ResetSettings\" not found"));
    EXPECT_TRUE(logged("W: [JSAPI]: method \"SettingsToJSON\" not found"));
    EXPECT_TRUE(logged("save JS error"));
    EXPECT_TRUE(logged("[JXPSettingsController] - save complete"));
}
