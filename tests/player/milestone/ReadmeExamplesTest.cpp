// The README's examples as a game author copies them: the small complete game packed by the
// packer's command line as the README writes it, with a picture of the author's, then played
// offscreen through the player's own start-up in this process; its image must show where it
// stands.
#include "../fixtures/DemoSession.h"
#include "../fixtures/PlayerGame.h"
#include "fixtures/JXReadmeExamples.h"
#include "JXModelGeneralSettings.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <regex>

namespace demotest {

namespace {

// The README's own command line, run with this build's packer and player in the folder that holds
// the game's folder. The password it gives, for the run.
std::string packAsTheReadmeSays(const fs::path& folder, std::string& password)
{
    const std::vector<std::string> commands = readme::commandLines("build/tools/jxpack tiny/game.json");
    if (commands.size() != 1) {
        ADD_FAILURE() << "the README has " << commands.size() << " command lines packing tiny/game.json";
        return "";
    }
    std::smatch found;
    if (std::regex_search(commands.front(), found, std::regex("--password (\\S+)"))) password = found[1];
    const std::string command = "cd '" + folder.string() + "' && " +
                                std::regex_replace(std::regex_replace(commands.front(), std::regex("build/tools/jxpack"),
                                                                      std::string(JX_PACK_EXECUTABLE)),
                                                   std::regex("build/jxplayer"), std::string(JX_PLAYER_EXECUTABLE)) +
                                " > pack.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << readWholeFile(folder / "pack.log");
    return commands.front();
}

// The README's small game in tiny/ with a picture of the given colour and the demo's start-up
// scripts, as its text tells the author to put them.
void writeTinyGame(const fs::path& tiny, const nlohmann::json& description, Rgb colour)
{
    fs::create_directories(tiny / "scripts");
    std::ofstream(tiny / "game.json") << description.dump(2);
    for (const char* script : {"init.js", "Event.js"}) {
        fs::copy_file(fs::path(JX_TEST_SOURCE_DIR) / ".." / "demo" / "scripts" / script, tiny / "scripts" / script);
    }
    for (const nlohmann::json& model : description["models"]) {
        if (!model.contains("file")) continue;
        const fs::path picture = tiny / model["file"].get<std::string>();
        fs::create_directories(picture.parent_path());
        const int width = static_cast<int>(model["attributes"]["Size"][0].get<float>());
        const int height = static_cast<int>(model["attributes"]["Size"][1].get<float>());
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                                         static_cast<unsigned char>(colour.b), 255});
        }
        ASSERT_NE(stbi_write_png(picture.c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }
}

// The first object of that class in the description.
const nlohmann::json& firstOf(const nlohmann::json& description, const std::string& className)
{
    for (const nlohmann::json& model : description["models"]) {
        if (model["class"] == className) return model;
    }
    static const nlohmann::json none;
    ADD_FAILURE() << "no " << className;
    return none;
}

}  // namespace

// The small complete game shows its image on the first screen after the loading screen.
TEST(ReadmeExamples, SmallGameShowsItsImage)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    const std::vector<nlohmann::json> examples = readme::examples();
    ASSERT_FALSE(examples.empty());
    const nlohmann::json& description = examples.front();
    const Rgb hero{230, 40, 200};

    fwtest::TempDir dir;
    const fs::path folder = dir.file("");
    ASSERT_NO_FATAL_FAILURE(writeTinyGame(folder / "tiny", description, hero));
    std::string password;
    ASSERT_FALSE(packAsTheReadmeSays(folder, password).empty());
    const fs::path exported = folder / "tiny-export";
    ASSERT_TRUE(fs::is_regular_file(exported / "data/data.pkg"));

    ::setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    prepareRun();
    LogLines log;
    JXPAppDelegate application;
    std::string stoppedAt = "(not started)";
    const nlohmann::json& image = firstOf(description, "JXModelObjectImage");
    const fw::Vec2 imageAt(image["attributes"]["Position"][0].get<float>(), image["attributes"]["Position"][1].get<float>());
    const std::string firstScreen = firstOf(description, "JXModelScreen")["attributes"]["Name"];

    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(password);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, "readme_small_game", stoppedAt);
        DemoSession& s = *driver;
        // The general settings are loaded before the view is made.
        s.setDesignSize(JXModelGeneralSettings::getInstance()->getDesignSize());
        s.setFrameLimit(600);
        s.add(firstScreen, screenShown(s, firstScreen));
        s.shoot("first_screen", [&](const Frame& f) {
            EXPECT_TRUE(near(f.atDesign(imageAt), hero)) << f.atDesign(imageAt) << "\n" << log.text();
            // The picture is 64 points wide: beside it, the screen's own background.
            const Rgb beside = f.atDesign(imageAt + fw::Vec2(100, 0));
            EXPECT_FALSE(near(beside, hero)) << beside;
        });
        s.add("close", [&s] {
            s.requestClose();
            return true;
        });
        return driver;
    };
    const int status = runPlayer(options);
    fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    EXPECT_LT(log.find("unknown frame name"), 0) << log.text();
}

}  // namespace demotest
