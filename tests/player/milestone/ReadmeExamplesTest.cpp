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

// The README's own command line that packs the description (its path as the README gives it),
// run with this build's packer and player in the folder that holds the game's folder. The
// password it gives, for the run.
std::string packAsTheReadmeSays(const fs::path& folder, const std::string& description, std::string& password)
{
    const std::vector<std::string> commands = readme::commandLines("build/tools/jxpack " + description);
    if (commands.size() != 1) {
        ADD_FAILURE() << "the README has " << commands.size() << " command lines packing " << description;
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

// A README example's game folder: its description and, unless the README's commands bring them,
// the demo's start-up scripts, as the README tells the author to put them.
void writeGameFolder(const fs::path& game, const nlohmann::json& description, bool withScripts = true)
{
    fs::create_directories(game / "scripts");
    std::ofstream(game / "game.json") << description.dump(2);
    for (const char* script : {"init.js", "Event.js"}) {
        if (withScripts) {
            fs::copy_file(fs::path(JX_TEST_SOURCE_DIR) / ".." / "demo" / "scripts" / script, game / "scripts" / script);
        }
    }
}

// The README's command line that begins with the text, run in the folder with the checkout's
// path for the folder the text names.
void runReadmeCommand(const fs::path& folder, const std::string& start, const std::string& checkoutFolder)
{
    const std::vector<std::string> commands = readme::commandLines(start);
    ASSERT_EQ(commands.size(), 1u) << start;
    const std::string command = "cd '" + folder.string() + "' && " +
                                std::regex_replace(commands.front(), std::regex(checkoutFolder),
                                                   (fs::path(JX_TEST_SOURCE_DIR) / ".." / checkoutFolder).string()) +
                                " > command.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << readWholeFile(folder / "command.log");
}

// The README's small game in tiny/: the author's picture in the given colour, then the font and
// the scripts its command line brings.
void writeTinyGame(const fs::path& tiny, const nlohmann::json& description, Rgb colour)
{
    writeGameFolder(tiny, description, false);
    ASSERT_NO_FATAL_FAILURE(runReadmeCommand(tiny.parent_path(), "python3 demo/make_assets.py tiny", "demo/"));
    for (const nlohmann::json& model : description["models"]) {
        if (model["class"] != "JXModelSprite") continue;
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

// A first 3D scene in scene/ with the start-up scripts and the cube's mesh, packed into
// scene-export/ as the README's commands do; the password the packing gave in `password`.
void packSceneAsTheReadmeSays(const fs::path& folder, const nlohmann::json& description, std::string& password)
{
    ASSERT_NO_FATAL_FAILURE(writeGameFolder(folder / "scene", description, false));
    ASSERT_NO_FATAL_FAILURE(runReadmeCommand(folder, "cp -r demo/scripts scene/", "demo/"));
    ASSERT_NO_FATAL_FAILURE(runReadmeCommand(folder, "python3 tools/meshgen/make_cube_mesh.py scene/", "tools/meshgen/"));
    ASSERT_FALSE(packAsTheReadmeSays(folder, "scene/game.json", password).empty());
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

// Plays the export in this process (offscreen), with the steps the caller adds to the session;
// the session closes the player after them. The exit status. Log the run with a LogLines made
// before.
int playExport(const fs::path& exported, const std::string& password, const std::string& prefix, std::string& stoppedAt,
               const std::function<void(DemoSession&)>& addSteps)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    ::setenv("XDG_DATA_HOME", (exported / "xdg").c_str(), 1);
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    fw::FileUtils::getInstance()->setSearchPaths({exported.string() + "/", (exported / "data").string() + "/"});
    prepareRun();
    JXPAppDelegate application;
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(password);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, prefix, stoppedAt);
        DemoSession& s = *driver;
        // The general settings are loaded before the view is made.
        s.setDesignSize(JXModelGeneralSettings::getInstance()->getDesignSize());
        s.setFrameLimit(600);
        addSteps(s);
        s.add("close", [&s] {
            s.requestClose();
            return true;
        });
        return driver;
    };
    const int status = runPlayer(options);
    fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
    return status;
}

}  // namespace

// The design point at the middle of the box around the pixels that pass the test within the design
// rectangle (centre, half extents); their count in count.
fw::Vec2 middleOf(const Frame& f, fw::Vec2 around, fw::Vec2 half, bool (*test)(Rgb), int& count)
{
    const fw::Vec2 low = f.toPixel(around - half);
    const fw::Vec2 high = f.toPixel(around + half);
    fw::Vec2 least(1e9f, 1e9f);
    fw::Vec2 most(-1e9f, -1e9f);
    count = 0;
    for (int y = std::max(0, static_cast<int>(low.y)); y <= std::min(f.height - 1, static_cast<int>(high.y)); ++y) {
        for (int x = std::max(0, static_cast<int>(low.x)); x <= std::min(f.width - 1, static_cast<int>(high.x)); ++x) {
            if (test(f.at(x, y))) {
                least = fw::Vec2(std::min(least.x, static_cast<float>(x)), std::min(least.y, static_cast<float>(y)));
                most = fw::Vec2(std::max(most.x, static_cast<float>(x + 1)), std::max(most.y, static_cast<float>(y + 1)));
                ++count;
            }
        }
    }
    const fw::Vec2 pixel = (least + most) * 0.5f;
    return fw::Vec2((pixel.x - f.origin.x) / f.scale.x, (pixel.y - f.origin.y) / f.scale.y);
}

// The small complete game shows its image and its title on the first screen after the loading
// screen, each centred where its "Position" says.
TEST(ReadmeExamples, SmallGameShowsItsImage)
{
    const std::vector<nlohmann::json> examples = readme::examples();
    ASSERT_FALSE(examples.empty());
    const nlohmann::json& description = examples.front();
    const Rgb hero{230, 40, 200};

    fwtest::TempDir dir;
    const fs::path folder = dir.file("");
    ASSERT_NO_FATAL_FAILURE(writeTinyGame(folder / "tiny", description, hero));
    std::string password;
    ASSERT_FALSE(packAsTheReadmeSays(folder, "tiny/game.json", password).empty());
    ASSERT_TRUE(fs::is_regular_file(folder / "tiny-export/data/data.pkg"));

    const auto positionOf = [&](const char* className) {
        const nlohmann::json& position = firstOf(description, className)["attributes"]["Position"];
        return fw::Vec2(position[0].get<float>(), position[1].get<float>());
    };
    const fw::Vec2 imageAt = positionOf("JXModelObjectImage");
    const fw::Vec2 titleAt = positionOf("JXModelObjectLabel");
    const std::string firstScreen = firstOf(description, "JXModelScreen")["attributes"]["Name"];
    LogLines log;
    std::string stoppedAt = "(not started)";
    const int status = playExport(folder / "tiny-export", password, "readme_small_game", stoppedAt, [&](DemoSession& s) {
        s.add(firstScreen, screenShown(s, firstScreen));
        s.shoot("first_screen", [&](const Frame& f) {
            EXPECT_TRUE(near(f.atDesign(imageAt), hero)) << f.atDesign(imageAt) << "\n" << log.text();
            // The picture is 64 points wide: beside it, the screen's own background.
            const Rgb beside = f.atDesign(imageAt + fw::Vec2(100, 0));
            EXPECT_FALSE(near(beside, hero)) << beside;
            int heroPixels = 0;
            const fw::Vec2 heroCentre =
                middleOf(f, imageAt, fw::Vec2(200, 200), [](Rgb c) { return near(c, Rgb{230, 40, 200}); }, heroPixels);
            EXPECT_GT(heroPixels, 0);
            EXPECT_LT(heroCentre.distance(imageAt), 2.0f) << heroCentre.x << ", " << heroCentre.y;
            // The title's letters are white, nowhere else on the screen, and around its position (its
            // line is a little taller than its letters, and the last letter's advance wider).
            int titlePixels = 0;
            const fw::Vec2 titleCentre = middleOf(f, titleAt, fw::Vec2(400, 100), white, titlePixels);
            EXPECT_GT(titlePixels, 500) << log.text();
            EXPECT_LT(titleCentre.distance(titleAt), 8.0f) << titleCentre.x << ", " << titleCentre.y;
            int everywhere = 0;
            middleOf(f, fw::Vec2(568, 320), fw::Vec2(2000, 2000), white, everywhere);
            EXPECT_EQ(everywhere, titlePixels);
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    EXPECT_LT(log.find("unknown frame name"), 0) << log.text();
    EXPECT_LT(log.find("names no font model"), 0) << log.text();
}

// The first 3D scene, described without shader files, draws its cube lit by the standard shaders
// the export carries: in its colour, its faces as bright as they face the light.
TEST(ReadmeExamples, FirstSceneDrawsLit)
{
    const std::vector<nlohmann::json> examples = readme::examples();
    ASSERT_GE(examples.size(), 2u);
    const nlohmann::json& description = examples[1];
    ASSERT_FALSE(description.contains("files") && description["files"].dump().find("shaders/") != std::string::npos);

    fwtest::TempDir dir;
    const fs::path folder = dir.file("");
    std::string password;
    ASSERT_NO_FATAL_FAILURE(packSceneAsTheReadmeSays(folder, description, password));
    ASSERT_TRUE(fs::is_regular_file(folder / "scene-export/data/shaders/JXGeneric.fsh"));

    LogLines log;
    std::string stoppedAt = "(not started)";
    const int status = playExport(folder / "scene-export", password, "readme_first_scene", stoppedAt, [&](DemoSession& s) {
        s.add("scene opens", [] { return currentWorld() != nullptr; });
        s.add("scene settles", [&s] { return s.framesInStep() >= 5; });
        s.shoot("scene", [&](const Frame& f) {
            const Rgb top = worldColor(f, fw::Vec3(0.0f, 0.5f, 0.1f));
            const Rgb front = worldColor(f, fw::Vec3(0.0f, 0.0f, 0.5f));
            EXPECT_TRUE(cubeColor(top)) << top;
            EXPECT_TRUE(cubeColor(front)) << front;
            EXPECT_GT(std::abs(brightness(top) - brightness(front)), 60) << top << " front " << front;
            const Rgb sky = f.at(f.width / 2, f.height - 3);
            EXPECT_TRUE(near(sky, kSky)) << sky;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    EXPECT_LT(log.find("Missing shader file"), 0) << log.text();
    EXPECT_LT(log.find("[GLProgram]"), 0) << log.text();
}

// The README's script example, given to the first 3D scene as the README says (the asset's entry
// replacing the scene's own): the left arrow, held for 30 frames, reaches the script's declared
// input port through the key button's "Pressed" and moves the cube 2 units a second to the left;
// its release stops it.
TEST(ReadmeExamples, ScriptInputMovesTheCubeWhileTheLeftArrowIsHeld)
{
    const std::vector<nlohmann::json> examples = readme::examples();
    ASSERT_GE(examples.size(), 3u);
    fwtest::TempDir dir;
    const fs::path folder = dir.file("");
    std::string password;
    ASSERT_NO_FATAL_FAILURE(packSceneAsTheReadmeSays(folder, readme::withModelsOf(examples[1], examples[2]), password));

    LogLines log;
    std::string stoppedAt = "(not started)";
    fw::Vec3 cubeWas;
    const int status = playExport(folder / "scene-export", password, "readme_script_input", stoppedAt, [&](DemoSession& s) {
        s.add("scene opens", [] { return worldEntity("orange cube") != nullptr; });
        s.add("scene settles", [&s] { return s.framesInStep() >= 5; });
        s.add("press Left", [&s, &cubeWas] {
            cubeWas = modelPosition(worldEntity("orange cube"));
            s.view()->handleKey(GLFW_KEY_LEFT, GLFW_PRESS);
            return true;
        });
        s.add("release Left", [&s] {
            if (s.framesInStep() < 30) return false;
            s.view()->handleKey(GLFW_KEY_LEFT, GLFW_RELEASE);
            return true;
        });
        s.add("cube moved", [&cubeWas] {
            const fw::Vec3 moved = modelPosition(worldEntity("orange cube")) - cubeWas;
            EXPECT_NEAR(moved.x, -1.0f, 1.0f / 30.0f + 1e-4f);
            EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
            return true;
        });
        s.add("cube stays", [&s, &cubeWas] {
            if (s.framesInStep() < 10) return false;
            EXPECT_NEAR(modelPosition(worldEntity("orange cube")).x - cubeWas.x, -1.0f, 1.0f / 30.0f + 1e-4f);
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    EXPECT_EQ(log.count("JS Log: Left true"), 1) << log.text();
    EXPECT_EQ(log.count("JS Log: Left false"), 1) << log.text();
    EXPECT_LT(log.find("is not an input port"), 0) << log.text();
}

// The guide to a larger 3D scene (docs/3d-scene.md), packed as it says without a warning and
// played: Enter opens the scene from the menu; the crate falls onto the block and rests there; the
// pendulum swings on its hinge, a unit from its anchor; the HUD's control button, on the space
// bar, reaches the crate's script through its UI-button component and kicks the crate up; and the
// M key's event component leads back to the menu through the scene's navigation port.
TEST(ReadmeExamples, SceneGuidePlaysAsItSays)
{
    const std::vector<nlohmann::json> examples = readme::guideExamples("3d-scene.md");
    ASSERT_EQ(examples.size(), 1u);
    fwtest::TempDir dir;
    const fs::path folder = dir.file("");
    ASSERT_NO_FATAL_FAILURE(writeGameFolder(folder / "lit", examples.front()));
    const std::string mesh = "python3 '" + (fs::path(JX_TEST_SOURCE_DIR) / ".." / "tools/meshgen/make_cube_mesh.py").string() +
                             "' '" + (folder / "lit/cube.pack_mesh").string() + "'";
    ASSERT_EQ(std::system(mesh.c_str()), 0) << mesh;
    fs::create_directories(folder / "lit/art");
    const std::vector<unsigned char> pixels(16 * 16 * 4, 180);
    for (const char* picture : {"lit/art/checker.png", "lit/art/button.png"}) {
        ASSERT_NE(stbi_write_png((folder / picture).c_str(), 16, 16, 4, pixels.data(), 16 * 4), 0);
    }
    // A tenth of a second of silence, 8-bit mono at 8000 Hz.
    std::string wav = "RIFF" + std::string("\x00\x00\x00\x00", 4) + "WAVEfmt " + std::string("\x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0", 20) +
                      "data" + std::string("\x20\x03\0\0", 4) + std::string(800, '\x80');
    wav[4] = static_cast<char>(wav.size() - 8);
    wav[5] = static_cast<char>((wav.size() - 8) >> 8);
    std::ofstream(folder / "lit/art/bump.wav", std::ios::binary) << wav;
    const std::string pack = "cd '" + folder.string() + "' && " + JX_PACK_EXECUTABLE + " lit/game.json lit-export > pack.log 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << readWholeFile(folder / "pack.log");
    EXPECT_EQ(readWholeFile(folder / "pack.log").find("warning"), std::string::npos) << readWholeFile(folder / "pack.log");

    LogLines log;
    std::string stoppedAt = "(not started)";
    float landedY = 0.0f;
    float lowestPendulum = 10.0f;
    const int status = playExport(folder / "lit-export", "", "guide_3d_scene", stoppedAt, [&](DemoSession& s) {
        s.add("menu", screenShown(s, "Menu"));
        tapKey(s, "Enter", GLFW_KEY_ENTER);
        s.add("scene opens", [] { return worldEntity("crate") != nullptr && worldEntity("pendulum") != nullptr; });
        s.add("two seconds", [&s, &lowestPendulum] {
            const fw::Vec3 pendulum = modelPosition(worldEntity("pendulum"));
            lowestPendulum = std::min(lowestPendulum, pendulum.y);
            EXPECT_NEAR(pendulum.distance(modelPosition(worldEntity("anchor"))), 1.0f, 0.1f);
            return s.framesInStep() >= 120;
        });
        s.add("crate rests on the block", [&landedY] {
            landedY = modelPosition(worldEntity("crate")).y;
            EXPECT_NEAR(landedY, 1.5f, 0.1f);
            return true;
        });
        tapKey(s, "space", GLFW_KEY_SPACE);
        s.add("crate kicked up", [&s, &landedY] {
            if (s.framesInStep() < 10) return false;
            EXPECT_GT(modelPosition(worldEntity("crate")).y, landedY + 0.3f);
            return true;
        });
        tapKey(s, "M", GLFW_KEY_M);
        s.add("menu again", screenShown(s, "Menu"));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    EXPECT_LT(lowestPendulum, 2.2f) << "the pendulum hangs a unit below its anchor at the bottom of its swing";
    EXPECT_EQ(log.count("JS Log: kick"), 1) << log.text();
}

}  // namespace demotest
