#include "JXArchiveReader.h"

#include <msgpack.hpp>
#include "JXExecutableName.h"
#include "JXGameExport.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelCamera.h"
#include "JXModelComponentMove.h"
#include "JXModelComponentTileSheet.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXPackWarnings.h"
#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"
#include "fixtures/JXReadmeExamples.h"
#include "render3d/fixtures/JXAnimationFiles.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <sys/wait.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class GamePackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("jx_pack_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A small game: settings, a sprite with its image, a container holding it, an image object
    // referring to the container, and an atlas with its two files that also lists the sprite.
    json game() const
    {
        return json::parse(R"({
          "models": [
            { "class": "JXModelGeneralSettings", "id": 2,
              "attributes": { "User ID": "u-1", "Last ID": 1 } },
            { "class": "JXModelSprite", "id": 5, "file": "art/hero.png",
              "attributes": { "Format": "jpg", "Size": [8, 4] } },
            { "class": "JXModelSpriteContainer", "id": 6, "children": [5] },
            { "class": "JXModelObjectImage", "id": 9, "attributes": { "Image": 6, "Z Depth": -2 } },
            { "class": "JXModelAtlas", "id": 7, "file": "art/atlas.png", "plist": "art/atlas.plist",
              "children": [5] }
          ],
          "files": { "scripts/init.js": "src/init.js" }
        })");
    }
    // The small game with the start screen that an export needs.
    json exportableGame() const
    {
        json description = game();
        description["models"].push_back({{"class", "JXModelScreenStart"}, {"id", 8}});
        return description;
    }
    void writePlayer(const fs::path& path) const { writeFile(path, "header" + passwordSlotPlaceholder() + "trailer"); }
    void writeSources() const
    {
        writeFile(root_ / "art/hero.png", "hero image");
        writeFile(root_ / "art/atlas.png", "atlas image");
        writeFile(root_ / "art/atlas.plist", "atlas frames");
        writeFile(root_ / "src/init.js", "var JSVec3;");
    }

#ifdef JX_PACK_EXECUTABLE
    // The checkout's demo and mesh generator copied below root_ with their layout, and the demo's
    // assets made there, so that the checkout itself stays as it is.
    void copyDemoWithItsAssets(const fs::path& source, const fs::path& demo) const
    {
        fs::create_directories(root_ / "tools");
        fs::copy(source / "demo", demo, fs::copy_options::recursive);
        fs::copy(source / "tools" / "meshgen", root_ / "tools" / "meshgen", fs::copy_options::recursive);
        const std::string assets = "python3 '" + (demo / "make_assets.py").string() + "' '" + demo.string() +
                                   "' >'" + (root_ / "assets.txt").string() + "' 2>&1";
        ASSERT_EQ(std::system(assets.c_str()), 0) << readFile(root_ / "assets.txt");
    }
#endif

    fs::path root_;
};

}  // namespace

// "Keys.pack" carries the four built-in names on their fixed lines, scrambled with the "User ID";
// "Last ID" is raised to the highest id; the packer leaves the store and the key table empty.
TEST_F(GamePackerTest, KeysPackAndLastId)
{
    writeSources();
    json description = game();
    description["models"][0]["platformSpecificValues"] = {{"steam", {{"appId", "480"}}}, {"web", json::object()}};
    const JXPackedGame packed = packGame(description, root_);
    ASSERT_GT(packed.keyNames.size(), 50u);
    EXPECT_EQ(packed.keyNames[10], "value");
    EXPECT_EQ(packed.keyNames[33], "Class Name");
    EXPECT_EQ(packed.keyNames[42], "id");
    EXPECT_EQ(packed.keyNames[50], "User ID");
    EXPECT_EQ(packed.highestId, 9);
    EXPECT_EQ(JXModelController::getInstance()->getModelCount(), 0u);
    EXPECT_TRUE(JXKeyTable::getNameTable().empty());

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(packed.keysPack.data());
    const JXKeyTable::NameTable table = readKeysPack(bytes, packed.keysPack.size(), "u-1");
    for (std::size_t i = 0; i < packed.keyNames.size(); ++i) {
        if (!packed.keyNames[i].empty()) {
            EXPECT_EQ(table.at(packed.keyNames[i]), static_cast<std::int32_t>(i)) << packed.keyNames[i];
        }
    }
    EXPECT_EQ(readKeysPack(bytes, packed.keysPack.size(), "another user").count("Class Name"), 0u);

    // "Last ID" as the settings file holds it.
    JXKeyTable::replace(table);
    const std::string& settingsFile = packed.dataFiles.front().second;
    ASSERT_EQ(packed.dataFiles.front().first, "JXModelGeneralSettings.0.attributes.pack");
    msgpack::object_handle handle = msgpack::unpack(settingsFile.data(), settingsFile.size());
    JXMessagePackMap lastId;
    ASSERT_TRUE(JXMessagePackMap::fromObject(handle.get()).getMap("Last ID", lastId));
    std::uint32_t value = 0;
    EXPECT_TRUE(lastId.getUInt("value", value));
    EXPECT_EQ(value, 9u);

    // The per-platform texts, as the player reads them back.
    {
        const auto settings = JXModelGeneralSettings::getInstance();
        settings->unpack(JXMessagePackMap::fromObject(handle.get()));
        EXPECT_EQ(settings->getPlatformValue("steam", "appId"), "480");
        JXModelController::getInstance()->clear();
    }
    JXKeyTable::replace({});
}

// An entity's key points reach its data file as curves the player replays (offsets, seconds).
TEST_F(GamePackerTest, EntityKeyframesArePackedAsItsCurves)
{
    writeSources();
    json description = game();
    description["models"].push_back(json::parse(R"({ "class": "JXModelCamera", "id": 12,
        "attributes": { "Position": [1, 2, 3] },
        "keyframes": { "Position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 10, "value": [4, 0, -2] } ],
                       "Rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 360, 0] } ] } })"));
    const JXPackedGame packed = packGame(description, root_);
    const auto file = std::find_if(packed.dataFiles.begin(), packed.dataFiles.end(),
                                   [](const auto& f) { return f.first == "JXModelCamera.0.attributes.pack"; });
    ASSERT_NE(file, packed.dataFiles.end());
    JXKeyTable::replace(readKeysPack(reinterpret_cast<const std::uint8_t*>(packed.keysPack.data()),
                                     packed.keysPack.size(), "u-1"));
    msgpack::object_handle handle = msgpack::unpack(file->second.data(), file->second.size());
    auto camera = JXModelCamera::create();
    camera->unpack(JXMessagePackMap::fromObject(handle.get()));
    EXPECT_TRUE(camera->isAnimated());
    EXPECT_EQ(camera->getPosition(), fw::Vec3(1, 2, 3));
    const fw::Vec3 end = camera->getAnimatedPosition(10.0f);
    EXPECT_NEAR(end.x, 4.0f, 1e-4);
    EXPECT_NEAR(end.z, -2.0f, 1e-4);
    EXPECT_NEAR(camera->getAnimatedRotation(2.0f).y, 360.0f, 1e-3);
    JXModelController::getInstance()->clear();
    JXKeyTable::replace({});
}

// A move component's "Linear Velocity" starts with both axes empty: a given value is given on
// every axis the entry does not mark empty, so a run sets x alone and a jump y alone.
TEST_F(GamePackerTest, GivenValuesAreNotEmptyUnlessMarked)
{
    struct Case {
        const char* velocity;
        bool x, y;
        fw::Vec2 value;
    };
    const Case cases[] = {
        {R"([8, 0])", true, true, {8, 0}},
        {R"({ "value": [8, 0], "isYEmpty": true })", true, false, {8, 0}},
        {R"({ "value": [0, 10], "isXEmpty": true })", false, true, {0, 10}},
        {R"({ "value": [0, 10], "isXEmpty": true, "isYEmpty": true })", false, false, {0, 10}},
        // Without a value the flags are as given: x stays empty.
        {R"({ "isYEmpty": false })", false, true, {0, 0}},
    };
    writeSources();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        json description = game();
        description["models"].push_back(
            {{"class", "JXModelComponentMove"}, {"id", 12}, {"attributes", {{"Linear Velocity", json::parse(c.velocity)}}}});
        const JXPackedGame packed = packGame(description, root_);
        const auto file = std::find_if(packed.dataFiles.begin(), packed.dataFiles.end(),
                                       [](const auto& f) { return f.first == "JXModelComponentMove.0.attributes.pack"; });
        ASSERT_NE(file, packed.dataFiles.end());
        JXKeyTable::replace(readKeysPack(reinterpret_cast<const std::uint8_t*>(packed.keysPack.data()),
                                         packed.keysPack.size(), "u-1"));
        msgpack::object_handle handle = msgpack::unpack(file->second.data(), file->second.size());
        auto move = JXModelComponentMove::create();
        move->unpack(JXMessagePackMap::fromObject(handle.get()));
        EXPECT_EQ(move->hasLinearVelocityX(), c.x);
        EXPECT_EQ(move->hasLinearVelocityY(), c.y);
        EXPECT_EQ(move->getLinearVelocity(), c.value);
        JXModelController::getInstance()->clear();
        JXKeyTable::replace({});
    }
}

// The archive holds "Keys.pack" and every data file, encrypted under the password (plain without
// one); resources are loose files with the player's names; the player copy has its slot patched.
TEST_F(GamePackerTest, WritesArchiveResourcesAndPatchedPlayer)
{
    writeSources();
    const JXPackedGame packed = packGame(game(), root_);
    const fs::path player = root_ / "player";
    writeFile(player, "header" + passwordSlotPlaceholder() + "trailer");

    for (const std::string password : {"", "pw-15-bytes-max"}) {
        SCOPED_TRACE(password);
        const fs::path out = root_ / ("out" + std::to_string(password.size()));
        // Without a name the copy takes the game's "Application Name", here the default.
        EXPECT_EQ(writePackedGame(packed, out, password, player), out / "Untitled");
        JXArchiveReader reader((out / "data/data.pkg").string());
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = 0;
        ASSERT_TRUE(reader.readEntry("Keys.pack", data, length, password));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), static_cast<std::size_t>(length)), packed.keysPack);
        for (const auto& [name, bytes] : packed.dataFiles) {
            ASSERT_TRUE(reader.readEntry(name, data, length, password)) << name;
            EXPECT_EQ(static_cast<std::size_t>(length), bytes.size());
        }
        if (!password.empty()) {
            EXPECT_THROW(reader.readEntry("Keys.pack", data, length, "wrong"), std::runtime_error);
        }
        EXPECT_EQ(readFile(out / "data/images/JXModelSprite_ID5.jpg"), "hero image");
        EXPECT_EQ(readFile(out / "data/atlases/atlas_ID7.png"), "atlas image");
        EXPECT_EQ(readFile(out / "data/atlases/atlas_ID7.plist"), "atlas frames");
        EXPECT_EQ(readFile(out / "data/scripts/init.js"), "var JSVec3;");
        EXPECT_EQ(readFile(out / "Untitled"), "header" + encodePasswordSlot(password) + "trailer");
    }
    EXPECT_THROW(writePackedGame(packed, root_ / "long", "sixteen-bytes-pw"), JXPackError);
}

// The exported player is named after the game, as a file name that stays inside the export folder
// and cannot pass for an option or a hidden file.
TEST_F(GamePackerTest, ExecutableNameIsTheGamesNameMadeSafe)
{
    const std::string longName(70, 'a');
    const std::string accents = "Caf\xc3\xa9";  // "Café"
    const std::pair<std::string, std::string> cases[] = {
        {"Player Fixture", "Player_Fixture"},
        {"Space-Run_2.1", "Space-Run_2.1"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"-rf", "rf"},
        {".hidden", "hidden"},
        {"a/b\\c\tZ", "a_b_c_Z"},
        {accents, accents},
        {"", "jxplayer"},
        {"..", "jxplayer"},
        {"/// ", "jxplayer"},
        {longName, std::string(64, 'a')},
        // Cut before a character of two bytes that would straddle the limit.
        {std::string(63, 'b') + "\xc3\xa9", std::string(63, 'b')},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(safeExecutableName(name), expected) << name;
    }

    writeSources();
    json description = game();
    description["models"][0]["attributes"]["Application Name"] = "Star Pilot: Remix";
    const JXPackedGame packed = packGame(description, root_);
    EXPECT_EQ(packed.applicationName, "Star Pilot: Remix");
    const fs::path player = root_ / "player";
    writeFile(player, "header" + passwordSlotPlaceholder() + "trailer");
    EXPECT_EQ(writePackedGame(packed, root_ / "named", "", player), root_ / "named" / "Star_Pilot__Remix");
    EXPECT_EQ(writePackedGame(packed, root_ / "given", "", player, "../Other Game"), root_ / "given" / "_Other_Game");
    EXPECT_TRUE(fs::is_regular_file(root_ / "given" / "_Other_Game"));
    EXPECT_FALSE(fs::exists(root_ / "Other Game"));
}

// Folders whose names differ only in case hide no file from the player, which finds each below
// either: they pack, each file under the name written, and a standard shader given in another
// case replaces the standard one.
TEST_F(GamePackerTest, FoldersThatDifferOnlyInCasePack)
{
    writeSources();
    const unsigned char pixel[4] = {20, 160, 40, 255};
    ASSERT_NE(stbi_write_png((root_ / "src/tree.png").c_str(), 1, 1, 4, pixel, 4), 0);
    writeFile(root_ / "src/shader.vsh", "void main() {}");
    json description = exportableGame();
    description["files"]["Art/hero.png"] = "src/tree.png";
    description["files"]["art/tree.png"] = "src/tree.png";
    description["files"]["Images/extra.png"] = "src/tree.png";
    description["files"]["Shaders/JXGeneric.vsh"] = "src/shader.vsh";
    const fs::path out = root_ / "out";
    writePackedGame(packGame(description, root_), out, "");
    const std::string tree = readFile(root_ / "src/tree.png");
    EXPECT_EQ(readFile(out / "data/Art/hero.png"), tree);
    EXPECT_EQ(readFile(out / "data/art/tree.png"), tree);
    EXPECT_EQ(readFile(out / "data/Images/extra.png"), tree);
    EXPECT_EQ(readFile(out / "data/images/JXModelSprite_ID5.jpg"), "hero image");
    EXPECT_EQ(readFile(out / "data/Shaders/JXGeneric.vsh"), "void main() {}");
    EXPECT_FALSE(fs::exists(out / "data/shaders/JXGeneric.vsh"));
    EXPECT_TRUE(fs::exists(out / "data/shaders/JXGeneric.fsh"));
}

// Every bad description is one clear error, and the store is left empty.
TEST_F(GamePackerTest, BadInputIsOneClearError)
{
    writeSources();
    writeFile(root_ / "art" / "bad.pack_mesh", "\xc1 not a mesh");
    writeFile(root_ / "art" / "bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
    writeFile(root_ / "art" / "faceless.obj", "# exported\nv 0 0 0\n");
    writeFile(root_ / "art" / "hero.c3b", "C3B\0binary");
    writeFile(root_ / "art" / "silence.wav", "");
    writeFile(root_ / "art" / "click.png", "\x89PNG\r\n\x1a\n");
    writeFile(root_ / "art" / "splash.bmp", "BM\x36\x00\x00\x00");
    writeFile(root_ / "art" / "anim.bin", "garbage\n");
    writeFile(root_ / "src" / "broken.js", "\xef\xbb\xbf" "function helper() {\n    return 1;\n}\nvar = 2;\n");
    writeFile(root_ / "src" / "open.js", "function helper() {\r    return 1;\r");
    writeFile(root_ / "art" / "frameless.pack_animation",
              meshfile::packed(animationfile::file({animationfile::node("tip", {meshfile::Map{{"position", 1.0}}})})));
    struct Case {
        const char* patch;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"op":"replace","path":"/models/1/class","value":"JXModelNoSuch"}])", "unknown class \"JXModelNoSuch\""},
        {R"([{"op":"add","path":"/models/1/attributes/Colour","value":1}])", "unknown attribute \"Colour\""},
        {R"([{"op":"replace","path":"/models/1/attributes/Format","value":3}])", "attribute \"Format\": wrong value type"},
        {R"([{"op":"replace","path":"/models/1/attributes/Size","value":[1,2,3]}])", "attribute \"Size\": wrong value type"},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":true}])", "attribute \"Z Depth\": wrong value type"},
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":"six"}])", "attribute \"Image\": wrong value type"},
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":77}])", "no model has the id 77"},
        // A value written as other formats write it: a number or true/false in quotes, a colour
        // as "#rrggbb". The refusal says what to write.
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":"12"}])",
         "model 9 (JXModelObjectImage): attribute \"Z Depth\": wrong value type (a whole number is expected): write the "
         "number without quotes, 12"},
        {R"([{"op":"add","path":"/models/3/attributes/Hidden","value":"false"}])", "write false without quotes"},
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":"6"}])", "write the number without quotes, 6"},
        {R"([{"op":"replace","path":"/models/1/attributes/Size","value":["8","4"]}])", "write the numbers without quotes"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelLightSun","id":40,"attributes":{"Ambient Color":"#ff8000"}}}])",
         "model 40 (JXModelLightSun): attribute \"Ambient Color\": wrong value type ([r, g, b, a] (0-255) is expected): "
         "write \"#ff8000\" as [255, 128, 0, 255]"},
        // A key or an attribute written in another case names the one to write.
        {R"([{"op":"move","from":"/models","path":"/Models"}])",
         "the description: unknown key \"Models\": write \"models\" (names tell capitals from small letters)"},
        {R"([{"op":"move","from":"/models/2/id","path":"/models/2/ID"}])", "models[2]: unknown key \"ID\": write \"id\""},
        {R"([{"op":"move","from":"/models/2/class","path":"/models/2/Class"}])", "model 6: unknown key \"Class\": write \"class\""},
        {R"([{"op":"move","from":"/models/1/attributes","path":"/models/1/Attributes"}])",
         "model 5 (JXModelSprite): unknown key \"Attributes\": write \"attributes\""},
        {R"([{"op":"move","from":"/models/3/attributes/Z Depth","path":"/models/3/attributes/z depth"}])",
         "model 9 (JXModelObjectImage): unknown attribute \"z depth\": write \"Z Depth\" (names tell capitals from small "
         "letters)"},
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":5}])", "attribute \"Image\": takes no model"},
        {R"([{"op":"replace","path":"/models/2/id","value":5}])", "model 5: the id is used twice"},
        {R"([{"op":"replace","path":"/models/2/id","value":-4}])", "\"id\" must be a positive integer"},
        {R"([{"op":"replace","path":"/models/1/file","value":"art/none.png"}])", "missing resource file"},
        // A sound file that is empty or a picture.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSound","id":40,"file":"art/silence.wav"}}])",
         "art/silence.wav is empty, and the player plays nothing of it"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSound","id":40,"file":"art/click.png"}}])",
         "art/click.png is a picture, not a sound the player reads (WAV, MP3, Ogg Vorbis or FLAC)"},
        // A picture of "files" (the loading screen's splash, a font's page) that the player's
        // decoder refuses: another kind of picture under a ".png" name, a text.
        {R"([{"op":"add","path":"/files/Default.png","value":"art/splash.bmp"}])",
         "/art/splash.bmp is not a picture the player loads (neither a PNG nor a JPEG file)"},
        {R"([{"op":"add","path":"/files/fonts~1page.PNG","value":"art/hero.png"}])",
         "/art/hero.png is not a picture the player loads (neither a PNG nor a JPEG file)"},
        // A start-up script that does not compile stops the game as it starts.
        {R"([{"op":"add","path":"/files/scripts~1Event.js","value":"src/broken.js"}])",
         "/src/broken.js does not compile (line 4: missing variable name), and the player stops as the game starts, since it runs this script first: mend the "
         "script"},
        // One left open at its end names its last line, as the player does, whatever ends its lines.
        {R"([{"op":"add","path":"/files/scripts~1init.js","value":"src/open.js"}])",
         "/src/open.js does not compile (line 2: missing } after function body)"},
        // Two names below the data folder that differ only in case: the player finds a file
        // whatever the case of its name, and would take either for the other.
        {R"([{"op":"add","path":"/files/Scripts~1INIT.js","value":"src/init.js"}])",
         "\"files\" entry \"scripts/init.js\": file \"scripts/init.js\" is \"Scripts/INIT.js\", written by \"files\" entry "
         "\"Scripts/INIT.js\", in another case: give one of them another name (the player finds a file whatever the case "
         "of its name, and would take either for the other)"},
        {R"([{"op":"add","path":"/files/Images~1JXModelSprite_ID5.JPG","value":"src/init.js"}])",
         "file \"Images/JXModelSprite_ID5.JPG\" is \"images/JXModelSprite_ID5.jpg\", written by model 5 (JXModelSprite): "
         "\"file\", in another case"},
        {R"([{"op":"add","path":"/files/Data.PKG","value":"src/init.js"}])",
         "\"files\" entry \"Data.PKG\": file \"Data.PKG\" is \"data.pkg\", written by the game's archive, in another case"},
        // Names written as on Windows: the error gives the name that finds the file.
        {R"([{"op":"replace","path":"/models/1/file","value":"art\\hero.png"}])",
         "art\\hero.png: write \"art/hero.png\""},
        {R"([{"op":"replace","path":"/models/1/file","value":"Art\\Hero.PNG"}])",
         "Hero.PNG: write \"art/hero.png\" (names here separate folders with \"/\" and tell capitals from small letters)"},
        {R"([{"op":"add","path":"/files/scripts~1init.js","value":"SRC/init.js"}])", "SRC/init.js: write \"src/init.js\""},
        {R"([{"op":"replace","path":"/models/1/file","value":"C:\\Games\\art\\hero.png"}])",
         "model 5 (JXModelSprite): \"file\": \"C:\\Games\\art\\hero.png\" is a Windows path, which names no file here: "
         "give the file's path from the description's folder, with \"/\" between folders"},
        {R"([{"op":"add","path":"/files/scripts\\init.js","value":"src/init.js"}])",
         "file name \"scripts\\init.js\" holds a \"\\\": write \"scripts/init.js\" (folders in the data folder are separated by \"/\")"},
        // A packed mesh the player would not read (its log would name only the exported file).
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"pack_mesh"},"file":"art/bad.pack_mesh"}}])",
         "art/bad.pack_mesh is not a mesh the player reads ("},
        // Any other mesh goes to the player's OBJ reader, which reads ".obj" files only ("obj", the
        // default "Extension", in any case): an OBJ file it cannot read, or a mesh of another kind.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"file":"art/bad.obj"}}])",
         "/art/bad.obj is not a mesh the player reads (line 3: face corner \"3\" names no vertex)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"OBJ"},"file":"art/faceless.obj"}}])",
         "art/faceless.obj is not a mesh the player reads (no faces)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"c3b"},"file":"art/hero.c3b"}}])",
         "/art/hero.c3b is not a mesh the player reads: it reads a mesh whose "
         "\"Extension\" is \"pack_mesh\" (a packed mesh) or \"obj\" (Wavefront OBJ text), not \"c3b\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"Pack_Mesh"},"file":"art/bad.pack_mesh"}}])",
         "art/bad.pack_mesh is not a mesh the player reads: it reads a mesh whose \"Extension\" is \"pack_mesh\""},
        // A mesh that only a "Collision Mesh" names is read as OBJ text under any "Extension" but
        // "pack_mesh": one that is not OBJ text is refused; drawn too (a 3D model's "Mesh"), it
        // must be "obj".
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"c3b"},"file":"art/hero.c3b"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentCollision","id":41,"attributes":{"Collision Mesh":40}}}])",
         "/art/hero.c3b is not a mesh the player reads (only a \"Collision Mesh\" names it, and the player reads it as "
         "Wavefront OBJ text: "},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"c3b"},"file":"art/bad.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentPhysics3D","id":41,"attributes":{"Collision Mesh":40}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":42,"attributes":{"Mesh":40}}}])",
         "/art/bad.obj is not a mesh the player reads: it reads a mesh whose \"Extension\" is \"pack_mesh\" (a packed mesh) "
         "or \"obj\" (Wavefront OBJ text), not \"c3b\" (a mesh that only a \"Collision Mesh\" names is read as OBJ text "
         "under any \"Extension\")"},
        // A keyframe animation the player's reader cannot read: not MessagePack, a frame without a time.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelKeyframeAnimation","id":40,"file":"art/anim.bin"}}])",
         "model 40 (JXModelKeyframeAnimation): \"file\": "},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelKeyframeAnimation","id":40,"file":"art/frameless.pack_animation"}}])",
         "art/frameless.pack_animation is not a keyframe animation the player reads (a packed animation: a MessagePack "
         "map whose \"nodes\" each hold a \"name\" and \"frames\" of a \"time\" and \"position\", \"rotation\" or "
         "\"scale\")"},
        {R"([{"op":"add","path":"/models/3/file","value":"art/hero.png"}])", "model 9 (JXModelObjectImage): unknown key \"file\" (the class accepts: \"class\", \"id\", \"attributes\", \"links\", \"children\")"},
        {R"([{"op":"add","path":"/files/..~1escape.js","value":"src/init.js"}])", "must stay below the data folder"},
        {R"([{"op":"add","path":"/models/2/children","value":[6]}])", "contains the model"},
        {R"([{"op":"add","path":"/models/2/children","value":[40]}])", "no model has the child id 40"},
        {R"([{"op":"add","path":"/models/2/links","value":{"Name":[{"model":9,"attribute":"Load"}]}}])",
         "model 6 (JXModelSpriteContainer): \"Name\" is not an output port; the model has none"},
        // A button's link port bears its "Name", not the class's default one that --describe lists.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":40}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":41,"attributes":{"Name":"Play"},
             "links":{"Navigation Button":[{"model":40,"attribute":"Load"}]}}}])",
         "model 41 (JXModelObjectButton): \"Navigation Button\" is not an output port; its output ports are \"Play\" "
         "(its link port bears the model's \"Name\", \"Play\": give its links under that name)"},
        // A 3D scene's navigation port is named "jx-nav_" and the text its "navAttrs" gives.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentEvent","id":40,"attributes":{"Name":"leave"}}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":41,"children":[40],"navAttrs":{"40":"to menu"},
             "links":{"to menu":[{"model":41,"attribute":"Load"}]}}}])",
         "model 41 (JXModelScene): \"to menu\" is not an output port; its output ports are \"UI\", \"jx-nav_to menu\""},
        // A link into a script names the fix: the attribute declared as an input port.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"attributes":{"Left":false},"declared":[{"name":"Left","className":"JXAttributeBool"}]}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":43,"links":{"Pressed":[{"model":42,"attribute":"Left"}]}}}])",
         "model 43 (JXModelComponentKeyButton): link of \"Pressed\": \"Left\" is not an input port of model 42 (JXModelComponentScript): "
         "a script's input port is an attribute it declares with \"connectionType\": 1, as { \"name\": \"Left\", "
         "\"className\": \"JXAttributeBool\", \"connectionType\": 1 } in its \"declared\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":43,"links":{"Pressed":[{"model":42,"attribute":"Left"}]}}}])",
         "\"Left\" is not an input port of model 42 (JXModelComponentScript): a script's input port is an attribute it declares"},
        // A declared attribute's connection type is a number the player takes: 1 or 2 (0 or none for a setting).
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":"1"}]}}])",
         "model 42 (JXModelComponentScript): \"declared\": \"Left\": \"connectionType\" \"1\" is not 1 (an input port) or "
         "2 (an output port), the numbers it takes: leave it out for a setting"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":3}]}}])",
         "\"declared\": \"Left\": \"connectionType\" 3 is not 1 (an input port) or 2 (an output port)"},
        // A value for a declared attribute whose class the player does not make names that class.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"attributes":{"Speed":2.5},"declared":[{"name":"Speed","className":"JXAttributeFloaat"}]}}])",
         "model 42 (JXModelComponentScript): unknown attribute \"Speed\": its \"declared\" record of \"Speed\" names the "
         "class \"JXAttributeFloaat\", which the player does not make, so there is no such attribute (the classes "
         "are such as \"JXAttributeBool\", \"JXAttributeFloat\", \"JXAttributeInt\", \"JXAttributeString\")"},
        // Declared as an input port, but of a class the player does not make: the refusal names that.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Left","className":"JXAttributeBoolean","connectionType":1}]}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":43,"links":{"Pressed":[{"model":42,"attribute":"Left"}]}}}])",
         "\"Left\" is not an input port of model 42 (JXModelComponentScript): its \"declared\" record of \"Left\" names the "
         "class \"JXAttributeBoolean\", which the player does not make, so there is no such attribute: give "
         "\"JXAttributeBool\""},
        // A port that takes one link keeps the last given: the others would be dropped.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":44}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":45}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelScreenStart","id":46,
                                                    "links":{"Load":[{"model":44,"attribute":"Load"},{"model":45,"attribute":"Load"}]}}}])",
         "model 46 (JXModelScreenStart): link of \"Load\": \"Load\" takes one link, and the player would follow only the "
         "last given: give one"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":44}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":45}},
            {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":46,"attributes":{"Name":"go"},
                                                    "links":{"go":[{"model":44,"attribute":"Load"},{"model":45,"attribute":"Load"}]}}}])",
         "model 46 (JXModelObjectButton): link of \"go\": \"go\" takes one link"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelGeneralSettings","id":30}}])", "a second JXModelGeneralSettings"},
        {R"([{"op":"remove","path":"/models"}])", "\"models\" array"},
        // File extensions go into file names: only plain letters, digits and underscores.
        {R"([{"op":"replace","path":"/models/1/attributes/Format","value":"p.ng"}])", "attribute \"Format\": \"p.ng\" is not a file extension"},
        {R"([{"op":"replace","path":"/models/1/attributes/Format","value":"/../../../../escaped"}])", "model 5 (JXModelSprite): attribute \"Format\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":40,"attributes":{"Extension":"o bj"}}}])", "model 40 (JXModelMesh): attribute \"Extension\""},
        // Entity key points: a time in seconds and a three-number value each; entities only.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelCamera","id":41,"keyframes":{"Position":[{"time":1}]}}}])", "model 41 (JXModelCamera): \"keyframes\": a key point of \"Position\" must be"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelCamera","id":41,"keyframes":{"Color":[]}}}])", "\"Color\" is not one of"},
        {R"([{"op":"add","path":"/models/3/keyframes","value":{}}])", "model 9 (JXModelObjectImage): unknown key \"keyframes\""},
        // Misspelt keys are named, never dropped.
        {R"([{"op":"move","from":"/models/3/attributes","path":"/models/3/attribute"}])", "model 9 (JXModelObjectImage): unknown key \"attribute\" (the class accepts: \"class\""},
        {R"([{"op":"add","path":"/file","value":{}}])", "the description: unknown key \"file\""},
        {R"([{"op":"add","path":"/models/1/attributes/Colour","value":1}])", "the class has \"Name\", \"Size\""},
        // Floats that a float 32 cannot hold.
        {R"([{"op":"replace","path":"/models/1/attributes/Size","value":[1e39,4]}])", "attribute \"Size\": 1e+39 does not fit a float 32"},
        {R"([{"op":"add","path":"/models/2/attributes","value":{"Animation Speed":-4e38}}])", "attribute \"Animation Speed\": -4e+38 does not fit a float 32"},
        // Whole numbers beyond 32 bits are named as too large, not as a wrong type.
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":4294967296}])",
         "attribute \"Z Depth\": 4294967296 does not fit a whole number of 32 bits (-2147483648 to 2147483647)"},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":-99999999999999999999}])",
         "attribute \"Z Depth\": -1e+20 does not fit a whole number of 32 bits"},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":2.5}])", "attribute \"Z Depth\": wrong value type"},
        // One owner per model; an atlas may list its sprites beside their container.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":41,"children":[5]}}])", "model 5 (JXModelSprite) is a child of both model 6 and model 41"},
        {R"([{"op":"replace","path":"/models/2/children","value":[5,5]}])", "child 5 is listed twice"},
        {R"([{"op":"replace","path":"/models/2/children","value":[5,2]}])", "JXModelGeneralSettings model cannot be a child"},
        // Data-folder files with one writer each.
        {R"([{"op":"add","path":"/files/data.pkg","value":"src/init.js"}])", "file \"data.pkg\" is already written by the game's archive"},
        {R"([{"op":"add","path":"/files/.~1images~1JXModelSprite_ID5.jpg","value":"src/init.js"}])", "is already written by model 5 (JXModelSprite): \"file\""},
        {R"([{"op":"add","path":"/files/scripts~1","value":"src/init.js"}])", "must name a file"},
        // Per-platform texts belong to the general settings and are texts.
        {R"([{"op":"add","path":"/models/1/platformSpecificValues","value":{}}])", "model 5 (JXModelSprite): unknown key \"platformSpecificValues\""},
        {R"([{"op":"add","path":"/models/0/platformSpecificValues","value":{"ios":{"appId":12}}}])", "\"ios\" \"appId\" must be a text"},
        {R"([{"op":"add","path":"/models/2/states","value":["Idle"]}])", "unknown key \"states\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":30,"declared":{"name":"A"}}}])",
         "model 30 (JXModelComponentScript): \"declared\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentState","id":30,"states":[1]}}])",
         "\"states\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":30,"overrides":[{"hasEmpty":1}]}}])",
         "\"overrides\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":30,"attributes":{"Speed":1}}}])",
         "unknown attribute \"Speed\""},
        {R"([{"op":"add","path":"/models/1/script","value":"system { }"}])", "model 5 (JXModelSprite): unknown key \"script\" (the class accepts: \"class\", \"id\", \"attributes\", \"links\", \"children\", \"file\")"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentParticles","id":31,"script":4}}])",
         "model 31 (JXModelComponentParticles): \"script\": wrong value type"},
        // Own keys of a class, in their own forms.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":30,"bogus":1}}])",
         "model 30 (JXModelPolygon): unknown key \"bogus\" (the class accepts: \"class\", \"id\", \"attributes\", \"links\", \"children\", \"points\", \"oneWayCollisionVector\")"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":30,"oneWayCollisionVector":[0,1,2]}}])",
         "model 30 (JXModelPolygon): \"oneWayCollisionVector\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":30,"points":[[0,0],[1e39,1]]}}])",
         "model 30 (JXModelPolygon): \"points\": 1e+39 does not fit a float 32"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":30,"navAttrs":{"77":"Exit"}}}])",
         "model 30 (JXModelScreen): \"navAttrs\": \"77\" is the id of no model"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":30,"navAttrs":{"9":4}}}])",
         "model 30 (JXModelScreen): \"navAttrs\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSkeleton","id":30,"nodes":[{"transform":[1,2]}]}}])",
         "model 30 (JXModelSkeleton): \"nodes\": wrong value type"},
        // An attribute in full: the keys it writes, its curves as records of "state" and "animation".
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":{"value":1,"variable":2}}])",
         "model 9 (JXModelObjectImage): attribute \"Z Depth\": unknown key \"variable\" (the attribute takes: \"animations\", \"isEmpty\", \"overridden\", \"silentOverride\", \"value\", \"variableValue\")"},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":{"animations":[{"stat":0}]}}])",
         "attribute \"Z Depth\": \"animations\": each curve must be an object with \"state\" and \"animation\""},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":{"animations":[{"state":0,"animation":{"point":[]}}]}}])",
         "attribute \"Z Depth\": \"animations\": \"animation\": unknown key \"point\""},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":{"animations":[{"state":0,"animation":{"points":[[0,1,2]]}}]}}])",
         "attribute \"Z Depth\": wrong value type"},
        {R"([{"op":"replace","path":"/models/3/attributes/Z Depth","value":{"animations":5}}])", "attribute \"Z Depth\": wrong value type"},
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":{"value":"six"}}])", "attribute \"Image\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":30,"attributes":{"Navigation Button":{"overridden":true}}}}])",
         "model 30 (JXModelObjectButton): attribute \"Navigation Button\": the port takes the model's name"},
        {R"([{"op":"add","path":"/models/3/event","value":5}])", "unknown key \"event\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentBrainEvent","id":30,"event":5}}])",
         "model 30 (JXModelComponentBrainEvent): \"event\": 5 is the id of no brain-event model"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentBrainEvent","id":30,"event":77}}])",
         "\"event\": 77 is the id of no brain-event model"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentBrainEvent","id":30,"event":"jump"}}])",
         "\"event\": wrong value type"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.patch);
        try {
            packGame(game().patch(json::parse(item.patch)), root_);
            ADD_FAILURE() << "no error";
        } catch (const JXPackError& error) {
            EXPECT_NE(std::string(error.what()).find(item.message), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
        EXPECT_EQ(JXModelController::getInstance()->getModelCount(), 0u);
    }
}

// A pack that fails still hands over the warnings it had found before its error, in the order
// found: the author reads them with the error rather than one run later.
TEST_F(GamePackerTest, ErrorKeepsTheWarningsFoundBeforeIt)
{
    writeSources();
    struct Case {
        std::string patch;
        const char* message;
        std::vector<std::string> warnings;  // the start of each warning
    };
    const Case cases[] = {
        // A number out of range, then a resource file that is missing.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Sub Steps":100000}}},
             {"op":"replace","path":"/models/1/file","value":"art/none.png"}])",
         "missing resource file",
         {"model 30 (JXModelScene): attribute \"Sub Steps\": 100000 lies outside its range"}},
        // A screen's music without a key and a scene no link opens, then a "files" entry that is missing.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSound","id":31}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreenStart","id":32,"links":{"Load":[{"model":33,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":33,"attributes":{"Music":31}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":34}},
             {"op":"add","path":"/files/scripts~1Event.js","value":"src/none.js"}])",
         "\"files\" entry \"scripts/Event.js\": missing resource file",
         {"model 33 (JXModelScreen): its \"Music\" never plays", "model 34 (JXModelScene): no link leads to it",
          "model 34 (JXModelScene): it has no camera"}},
        // A resource file whose name the system refuses to look up (longer than a file name may
        // be) is one of the packer's errors, with the warnings.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Sub Steps":100000}}},
             {"op":"replace","path":"/models/1/file","value":"art/)" + std::string(300, 'a') + R"(.png"}])",
         "\"file\": cannot read resource file ",
         {"model 30 (JXModelScene): attribute \"Sub Steps\": 100000 lies outside its range"}},
        // An error before any warning carries none.
        {R"([{"op":"replace","path":"/models/1/class","value":"JXModelNoSuch"}])", "unknown class", {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.patch);
        try {
            packGame(game().patch(json::parse(item.patch)), root_);
            ADD_FAILURE() << "no error";
        } catch (const JXPackError& error) {
            EXPECT_NE(std::string(error.what()).find(item.message), std::string::npos) << error.what();
            const std::vector<std::string>& found = error.warningsBefore();
            ASSERT_EQ(found.size(), item.warnings.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].rfind(item.warnings[i], 0), 0u) << found[i];
            }
        }
    }
}

// What the player accepts and then plays silently wrong is one warning naming the model and the
// fix; the pack goes on. A game with none of these mistakes packs without a warning.
TEST_F(GamePackerTest, WarnsOfWhatThePlayerPlaysSilentlyWrong)
{
    const json good = json::parse(R"({ "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "Orientation": "kLandscape", "Design Size": [1136, 640] } },
        { "class": "JXModelSound", "id": 5, "file": "music.wav" },
        { "class": "JXModelScreenStart", "id": 10, "attributes": { "Music": 5 },
          "links": { "Load": [ { "model": 20, "attribute": "Load" } ] } },
        { "class": "JXModelScreen", "id": 20, "attributes": { "Key": "menu", "Music": 5 } } ],
      "files": { "scripts/init.js": "init.js" } })");
    // The start-up script also has a helper that calls each lookup by name.
    writeFile(root_ / "init.js", "function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }\n"
                                 "function lookUp(name) { scene.create(name); entity.component(name); "
                                 "model.setMesh(name); model.setTexture(name); }");
    writeFile(root_ / "music.wav", "RIFF sound");
    writeFile(root_ / "quad.obj", "o quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1 4//1\n");
    writeFile(root_ / "bare.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nf 1 2 3\n");
    writeFile(root_ / "wave.pack_animation",
              meshfile::packed(animationfile::file(
                  {animationfile::node("tip", {animationfile::frame(0, {{"position", animationfile::numbers({0, 0, 0})}}),
                                               animationfile::frame(1, {{"position", animationfile::numbers({0, 1, 0})}})})},
                  "2")));
    // A picture of 1 x 1 pixels.
    static constexpr char kOnePixelPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
        "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x38\x61\x64\x04\x00\x02\xf2\x01\x2d"
        "\xac\x6a\x27\xeb\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    writeFile(root_ / "pic.png", std::string(kOnePixelPng, sizeof kOnePixelPng - 1));
    // A sheet of the author's whose frame list names sprite 30's frame.
    writeFile(root_ / "sheet.png", "sheet");
    writeFile(root_ / "sheet.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>JXModelSprite_ID30</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key>"
              "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,8}}</string>"
              "<key>sourceSize</key><string>{8,8}</string></dict></dict><key>metadata</key><dict><key>format</key>"
              "<integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n");
    // A bitmap font whose page picture lies beside it as "blocks.png".
    writeFile(root_ / "blocks.fnt", "info size=28\ncommon lineHeight=28 base=28 pages=1\npage id=0 file=\"blocks.png\"\n"
                                    "chars count=1\nchar id=65 x=0 y=0 width=20 height=28 xoffset=0 yoffset=0 xadvance=24 page=0\n");
    writeFile(root_ / "blocks.png", std::string(kOnePixelPng, sizeof kOnePixelPng - 1));
    struct Case {
        const char* patch;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {R"([])", ""},
        {R"([{"op":"remove","path":"/models/0/attributes/Design Size"}])",
         "model 1 (JXModelGeneralSettings): a landscape game with the portrait \"Design Size\" [640, 1136] places objects "
         "elsewhere than their positions say: give \"Design Size\": [1136, 640]"},
        {R"([{"op":"replace","path":"/models/0/attributes/Design Size","value":[768, 1024]}])", "the portrait \"Design Size\" [768, 1024]"},
        {R"([{"op":"replace","path":"/models/0/attributes","value":{"Orientation":"kPortrait"}}])", ""},
        {R"([{"op":"remove","path":"/models/3/attributes/Key"}])",
         "model 20 (JXModelScreen): its \"Music\" never plays, as a screen plays its music only when it has a \"Key\": "
         "give the screen a \"Key\" (any text)"},
        {R"([{"op":"replace","path":"/models/3/class","value":"JXModelScreenScene"},{"op":"remove","path":"/models/3/attributes/Key"}])",
         "model 20 (JXModelScreenScene): it has no \"Key\", and the player opens a 2D level only as the world its "
         "\"Key\" names: it never opens: give the level a \"Key\" (any text)"},
        {R"([{"op":"remove","path":"/models/3/attributes"}])", ""},
        // A keyframe animation the player reads.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelKeyframeAnimation","id":60,"file":"wave.pack_animation"}}])", ""},
        // OBJ meshes the player reads, under the default "Extension" and in capitals.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"file":"quad.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":61,"attributes":{"Extension":"OBJ"},"file":"quad.obj"}}])", ""},
        // An OBJ mesh whose faces name no normal, shaded by the lights: drawn in its ambient light
        // only. Drawn flat in its colour, or with normals, it is as meant.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"file":"bare.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Mesh":60,"Material":"kDefault"}}}])",
         "bare.obj names no normal at its faces' corners, and model 61 (JXModelComponentAnimation3D) shades it by the lights (\"Material\" \"kDefault\"): the "
         "player draws it by the ambient light alone, dark: give each corner its normal (\"vn\" lines, and "
         "faces written \"f 1//1 2//1 3//1\")"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"file":"bare.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Mesh":60}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"file":"quad.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Mesh":60,"Material":"kDefault"}}}])", ""},
        // OBJ text under another "Extension" (even "Pack_Mesh"), which only the "Collision Mesh" of a
        // collision or physics component names: the player reads its triangles.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"attributes":{"Extension":"c3b"},"file":"quad.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":61,"attributes":{"Extension":"Pack_Mesh"},"file":"quad.obj"}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentCollision","id":62,"attributes":{"Collision Shape":"kMeshShape","Collision Mesh":60}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentPhysics3D","id":63,"attributes":{"Object Type":"kStatic","Collision Shape":"kHullShape","Collision Mesh":61}}}])", ""},
        {R"([{"op":"remove","path":"/models/2/links"}])",
         "model 10 (JXModelScreenStart): \"Load\" links to no screen, and the player stops at start-up: link it to the "
         "first screen's \"Load\""},
        // The player opens the first start screen only.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreenStart","id":11}}])", ""},
        // It opens a screen, a 2D level or a 3D scene there, not a screen-flow node.
        {R"([{"op":"replace","path":"/models/3","value":{"class":"JXNodeScene","id":20}}])",
         "model 10 (JXModelScreenStart): \"Load\" links to model 20 (JXNodeScene), which the player does not open at "
         "start-up, and it stops there: link it to the \"Load\" of a screen (JXModelScreen), a 2D level "
         "(JXModelScreenScene) or a 3D scene (JXModelScene)"},
        {R"([{"op":"replace","path":"/models/3","value":{"class":"JXModelScene","id":20}}])", ""},
        // A 2D object the player leaves out of its level: a unit of an asset that is not an
        // obstacle, a character whose asset has no collision shape.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetPowerup","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetUnit","id":61,"attributes":{"Asset":60}}}])",
         "model 61 (JXModelObjectAssetUnit): its \"Asset\" is not an obstacle (JXModelAssetObstacle), and the player "
         "leaves the unit out of its level: place a power-up as a JXModelObjectAssetPowerup, and give a unit an obstacle"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetUnit","id":61}}])",
         "model 61 (JXModelObjectAssetUnit): its \"Asset\" is not an obstacle"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetObstacle","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetUnit","id":61,"attributes":{"Asset":60}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61,"attributes":{"Asset":60}}}])",
         "model 61 (JXModelObjectAssetCharacter): its asset, model 60, has no \"Collision Shape\" that makes a body at "
         "the character's \"Scale\", and the player leaves the character out of its level: give the asset a "
         "\"Collision Shape\" polygon (JXModelPolygon with its \"points\")"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":59,"points":[[-8,-8],[8,-8],[8,8],[-8,8]]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":60,"attributes":{"Collision Shape":59}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61,"attributes":{"Asset":60,"Scale":[0,0]}}}])",
         "model 61 (JXModelObjectAssetCharacter): its asset, model 60, has no \"Collision Shape\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":59,"points":[[-8,-8],[8,-8],[8,8],[-8,8]]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":60,"attributes":{"Collision Shape":59}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61,"attributes":{"Asset":60}}}])", ""},
        // Until the player picks another, a placed character is played with the game's first
        // character asset, whatever asset it is placed with: that asset's shape is what counts.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":59,"points":[[-8,-8],[8,-8],[8,8],[-8,8]]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":58,"attributes":{"Collision Shape":59}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61,"attributes":{"Asset":60}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":59,"points":[[-8,-8],[8,-8],[8,8],[-8,8]]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":58,"attributes":{"Collision Shape":59}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":58}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelPolygon","id":59,"points":[[-8,-8],[8,-8],[8,8],[-8,8]]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":60,"attributes":{"Collision Shape":59}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetCharacter","id":61,"attributes":{"Asset":60}}}])",
         "model 61 (JXModelObjectAssetCharacter): the player plays it with the game's first character asset, model 58 "
         "(the one selected until the player picks another), which has no \"Collision Shape\" that makes a body at the "
         "character's \"Scale\", and the player leaves the character out of its level: give model 58 a \"Collision "
         "Shape\" polygon (JXModelPolygon with its \"points\")"},
        // Scripts without the start-up script that defines the constructors of the vectors the
        // player hands them; a game without scripts needs none.
        {R"([{"op":"remove","path":"/files"},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"function update(dt) {}"}}])",
         "model 42 (JXModelComponentScript): the game has no \"scripts/init.js\", so every vector, box and ray the player "
         "hands a script is null (entity.position() among them): give \"files\" a \"scripts/init.js\" that defines "
         "JSVec3, JSVec2, JSAABB, JSOBB, JSRay and JSRect (the demo's demo/scripts/init.js)"},
        {R"([{"op":"remove","path":"/files"}])", ""},
        // (the player finds "Scripts/Init.js" as "scripts/init.js", and so do the lookups the
        // warnings read in it)
        {R"([{"op":"remove","path":"/files/scripts~1init.js"},{"op":"add","path":"/files/Scripts~1Init.js","value":"init.js"},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"function update(dt) {}"}}])", ""},
        // A 2D level shows over itself the screen of the UI node its node's "UI" links to, found by
        // that screen's "Key": a screen linked directly, or one without a "Key", never shows there;
        // a button's link straight to the screen still opens it.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":30,"attributes":{"Key":"L1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":32,"children":[33]}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeScene","id":31,"children":[30],"links":{"UI":[{"model":32,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":33}}])",
         "model 33 (JXModelScreen): it has no \"Key\", and the player shows the screen of a UI node (model 32 "
         "(JXNodeUI)) over a 2D level or after it only by its \"Key\": the nodes that lead to it never show it: give "
         "the screen a \"Key\" (any text)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":30,"attributes":{"Key":"L1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":32,"children":[33]}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeScene","id":31,"children":[30],"links":{"UI":[{"model":32,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":22,"links":{"Navigation Button":[{"model":33,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":33}}])",
         "(JXNodeUI)) over a 2D level or after it only by its \"Key\": the nodes that lead to it never show it"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":30,"attributes":{"Key":"L1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":32,"children":[33]}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeScene","id":31,"children":[30],"links":{"UI":[{"model":32,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":33,"attributes":{"Key":"HUD"}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":30,"attributes":{"Key":"L1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":32,"children":[33]}},
             {"op":"add","path":"/models/-","value":{"class":"JXNodeScene","id":31,"children":[30],"links":{"UI":[{"model":33,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":33,"attributes":{"Key":"HUD"}}}])",
         "model 31 (JXNodeScene): its \"UI\" links to model 33 (JXModelScreen), and the player shows over a 2D level "
         "only the screen of a UI node: link \"UI\" to the \"Load\" of a JXNodeUI that holds the screen"},
        // A screen, level or scene that no link leads to, itself or through the node holding it:
        // the player never opens it.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Name":"World"}}}])",
         "model 30 (JXModelScene): no link leads to it (nor to a screen-flow node holding it), and the player never "
         "opens it: link a button's port, a screen-flow node's port or the start screen's \"Load\" to its \"Load\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":40,"children":[41]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":41}}])",
         "model 41 (JXModelScreen): no link leads to it"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXNodeUI","id":40,"children":[41]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreen","id":41}},
             {"op":"add","path":"/models/3/children","value":[21]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"attributes":{"Name":"go"},
                                                     "links":{"go":[{"model":40,"attribute":"Load"}]}}}])", ""},
        // A 2D move that names a control button no button of the game bears ("Run" misspelt).
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":30,"attributes":{"Name":"Run"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":31,"attributes":{"Event":"kButton-run-0"}}}])",
         "model 31 (JXModelComponentMove): attribute \"Event\": \"kButton-run-0\" names the control \"run\", which no "
         "control button, switch or swipe control of the game is named, and nothing starts the component: give "
         "\"kButton-\" and a control's \"Name\" (\"Run\") then \"-0\""},
        // (the controls of two HUDs that bear the same names are listed once)
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":30,"attributes":{"Name":"Run"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":32,"attributes":{"Name":"Jump"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":33,"attributes":{"Name":"Run"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":31,"attributes":{"Event":"kButton-run-0"}}}])",
         "a control's \"Name\" (\"Run\", \"Jump\") then \"-0\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":30,"attributes":{"Name":"Run","Action":"kInputControllerActionButton"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":31,"attributes":{"Event":"kButton-Run-0"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":32,"attributes":{"Event":"kEventStart"}}}])", ""},
        // A control button presses the controls only with "Action" "kInputControllerActionButton".
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonControl","id":30,"attributes":{"Name":"Run"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":31,"attributes":{"Event":"kButton-Run-0"}}}])",
         "model 31 (JXModelComponentMove): attribute \"Event\": \"kButton-Run-0\" names the control button \"Run\", "
         "model 30 (JXModelObjectButtonControl), whose \"Action\" is not \"kInputControllerActionButton\", and pressing "
         "it starts nothing: give the button that \"Action\""},
        // Two 2D levels of one "Key", under which the player keeps a level's checkpoint and scores.
        {R"([{"op":"replace","path":"/models/3","value":{"class":"JXModelScreenScene","id":20,"attributes":{"Key":"World1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":21,"attributes":{"Key":"World1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":22,"attributes":{"Name":"go"},
                                                     "links":{"go":[{"model":21,"attribute":"Load"}]}}}])",
         "model 21 (JXModelScreenScene): its \"Key\" \"World1\" is model 20's too, and the player keeps a level's "
         "checkpoint and scores under its \"Key\": the two levels would share them (a checkpoint reached in one "
         "restarts the other there): give each level a \"Key\" of its own"},
        {R"([{"op":"replace","path":"/models/3","value":{"class":"JXModelScreenScene","id":20,"attributes":{"Key":"World1"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScreenScene","id":21,"attributes":{"Key":"World2"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":22,"attributes":{"Name":"go"},
                                                     "links":{"go":[{"model":21,"attribute":"Load"}]}}}])", ""},
        // A sprite with no picture: no "file", and no atlas of the game lists it.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":30}}])",
         "model 30 (JXModelSprite): it has no \"file\" and no atlas lists it, so the player has no picture for it (its "
         "log says \"unknown frame name\"): give it a \"file\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":30}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAtlas","id":31,"children":[30]}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":30}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAtlas","id":31,"file":"sheet.png","plist":"sheet.plist"}}])", ""},
        // An unlocker that opens nothing: an "Object" that names no lock button or character, no
        // "Unlock Type", a place on a level section. It opens the lock button or character it names.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectLockButton","id":30,"attributes":{"Name":"Level 2"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":31,"attributes":{"Unlock Type":"kButtonUnlock","Object":"Level2"}}}])",
         "model 31 (JXModelObjectUnlocker): its \"Object\" \"Level2\" is the \"Name\" of no lock button "
         "(JXModelObjectLockButton), and it opens nothing: give the \"Name\" of the lock button it opens"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":31,"attributes":{"Unlock Type":"kCharacterUnlock","Object":"Bob"}}}])",
         "model 31 (JXModelObjectUnlocker): its \"Object\" \"Bob\" is the \"Name\" of no character asset"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":31,"attributes":{"Object":"Level 2"}}}])",
         "model 31 (JXModelObjectUnlocker): it has no \"Unlock Type\", and it opens nothing"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectLockButton","id":30,"attributes":{"Name":"Level 2"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelLevelSection","id":32,"children":[31]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":31,"attributes":{"Unlock Type":"kButtonUnlock","Object":"Level 2"}}}])",
         "model 31 (JXModelObjectUnlocker): it is placed on a level section, and the 2D level makes nothing of an "
         "unlocker: it opens nothing: place it on a UI screen (JXModelScreen)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectLockButton","id":30,"attributes":{"Name":"Level 2"}}},
             {"op":"add","path":"/models/3/children","value":[31, 32, 34]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":31,"attributes":{"Unlock Type":"kButtonUnlock","Object":"Level 2"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":32,"attributes":{"Unlock Type":"kButtonUnlock","Object":"kUnlockNext"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":33,"attributes":{"Name":"Bob"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectUnlocker","id":34,"attributes":{"Unlock Type":"kCharacterUnlock","Object":"Bob"}}}])", ""},
        // A button whose action this player does nothing for, nor follows its link.
        {R"([{"op":"add","path":"/models/3/children","value":[30]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":30,"attributes":{"Name":"Back","Action":"kBackToButton","Back To":"Main Menu"}}}])",
         "model 30 (JXModelObjectButton): its \"Action\" \"kBackToButton\" does nothing in this player (its \"Back "
         "To\" is not read, and a link of the button is not followed): give \"kBackButton\""},
        {R"([{"op":"add","path":"/models/3/children","value":[30]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":30,"attributes":{"Name":"Back","Action":"kBackButton"}}}])", ""},
        // A sound button without a muting "Action" switches nothing.
        {R"([{"op":"add","path":"/models/3/children","value":[30, 31]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonSoundControl","id":30,"attributes":{"Name":"Music"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButtonSoundControl","id":31,"attributes":{"Name":"Effects","Action":"kMuteSoundEffects"}}}])",
         "model 30 (JXModelObjectButtonSoundControl): its \"Action\" \"\" mutes nothing, and the button switches no "
         "sound: give \"kMuteBackgroundMusic\" (the music), \"kMuteSoundEffects\" (the other sounds) or "
         "\"kMuteAllSound\" (both)"},
        // A label's "Font" that is no font model's id: its name, or an id of another model.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelFont","id":30,"attributes":{"Name":"Blocks"}}},
             {"op":"add","path":"/models/3/children","value":[31, 32, 33]},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectLabel","id":31,"attributes":{"Name":"title","Font":"Blocks"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectLabel","id":32,"attributes":{"Name":"ok","Font":"30"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectLabel","id":33,"attributes":{"Name":"none"}}}])",
         "model 31 (JXModelObjectLabel): its \"Font\" \"Blocks\" is the id of no font model (JXModelFont), and the "
         "player draws nothing of the label: give the font model's id, written as a text (\"4\")"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelFont","id":30}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectLabel","id":31,"attributes":{"Font":"5"}}}])",
         "model 31 (JXModelObjectLabel): its \"Font\" \"5\" is the id of no font model"},
        // A 2D path that carries the units of one asset, with no asset named or another model's id.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectPath","id":30,"attributes":{"Affected Asset":"kAssets"},"points":[[0,0],[0,200]]}}])",
         "model 30 (JXModelObjectPath): its \"Affected Asset\" \"kAssets\" carries the units placed with the asset "
         "whose id its \"Object Asset\" gives, and \"\" is the id of no asset: it carries nothing: give the asset's id, "
         "written as a text (\"12\"), or \"Affected Asset\" \"kAll\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectPath","id":30,"attributes":{"Affected Asset":"kAssets","Object Asset":"5"}}}])",
         "and \"5\" is the id of no asset"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetObstacle","id":31}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectPath","id":30,"attributes":{"Affected Asset":"kAssets","Object Asset":"31"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectPath","id":32,"attributes":{"Affected Asset":"kAll"}}}])", ""},
        // A power-up placed with an asset whose "Appearance Chance" is left 0: one time in a hundred.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetPowerup","id":30,"attributes":{"Powerup Type":"kPowerupEndGame"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetPowerup","id":31,"attributes":{"Asset":30}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetPowerup","id":32,"attributes":{"Asset":30}}}])",
         "model 30 (JXModelAssetPowerup): its \"Appearance Chance\" is 0, and the player makes the power-ups placed with "
         "it one time in a hundred: give 100 for power-ups that are always there"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetPowerup","id":30,"attributes":{"Appearance Chance":-1}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetPowerup","id":31,"attributes":{"Asset":30}}}])",
         "its \"Appearance Chance\" is -1, and the player makes the power-ups placed with it never"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetPowerup","id":30,"attributes":{"Appearance Chance":50}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectAssetPowerup","id":31,"attributes":{"Asset":30}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetPowerup","id":32}}])", ""},
        // A font whose page picture the export leaves out: none of its labels is drawn.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelFont","id":30,"file":"blocks.fnt"}}])",
         "model 30 (JXModelFont): its .fnt names the page picture \"blocks.png\", which the export does not hold beside "
         "it, and the player draws none of the font's labels: give \"files\" a \"fonts/blocks.png\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelFont","id":30,"file":"blocks.fnt"}},
             {"op":"add","path":"/files/fonts~1blocks.png","value":"blocks.png"}])", ""},
        // (found in any case, as the player finds it)
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelFont","id":30,"file":"blocks.fnt"}},
             {"op":"add","path":"/files/fonts~1Blocks.PNG","value":"blocks.png"}])", ""},
        // A key code that no key gives: the window library's code of a key, a small letter's code.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":30,"attributes":{"Keyboard Key":262}}}])",
         "model 30 (JXModelObjectButton): attribute \"Keyboard Key\": 262 is not a key code of game data, and no key "
         "presses it: give a code of docs/keys.md (Escape 16777216, the Right arrow 16777236, a letter its capital's "
         "code), or -1 for none"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":30,"attributes":{"Button":97}}}])",
         "model 30 (JXModelComponentKeyButton): attribute \"Button\": 97 is not a key code of game data"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":30,"attributes":{"Keyboard Key":16777236}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":31,"attributes":{"Button":65}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":32,"attributes":{"Keyboard Key":-1}}}])", ""},
        // A declared attribute the player makes nothing of: an unknown class, a name given twice or
        // one the class has already. A declaration it makes packs without a word.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Speed","className":"JXAttributeBoolean"}]}}])",
         "model 42 (JXModelComponentScript): \"declared\": \"Speed\": \"JXAttributeBoolean\" is not an attribute class the player makes"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Left","className":"JXAttributeBool"},{"name":"Left","className":"JXAttributeFloat"}]}}])",
         "model 42 (JXModelComponentScript): \"declared\": \"Left\" is declared twice"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Name","className":"JXAttributeFloat"}]}}])",
         "model 42 (JXModelComponentScript): \"declared\": \"Name\": the class has an attribute of that name, a JXAttributeString"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Speed","className":"JXAttributeFloat"}]}}])", ""},
        // A number a script would read as null.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Lives","className":"JXAttributeInt"}]}}])",
         "model 42 (JXModelComponentScript): \"declared\": \"Lives\": a script reads a \"JXAttributeInt\" as null "
         "(component.attribute): declare a number as \"JXAttributeFloat\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"declared":[{"name":"Big","className":"JXAttributeDouble"}]}}])",
         "a script reads a \"JXAttributeDouble\" as null"},
        // A hook the player never calls: a function of a hook's name in another case, a hook it
        // calls only on component defined at the script's top alone, a hook set on component in
        // another case. A hook set on component too, and a helper of any name, pack without a word.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"var n = 0;\nfunction Update(dt) {\n    n++;\n}\n"}}])",
         "model 42 (JXModelComponentScript): line 2 defines the function \"Update\", which the player never calls: its "
         "hook is \"update\", in that case"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"function touchBegan(location, id) {\n    return true;\n}\ncomponent.enableTouch();\n"}}])",
         "model 42 (JXModelComponentScript): line 1 defines the function \"touchBegan\", which the player never calls: it "
         "calls \"touchBegan\" only when the script sets it on component (component.touchBegan = touchBegan;)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"function init() {\n    component.onremove = function () {};\n}\n"}}])",
         "model 42 (JXModelComponentScript): line 2 sets component.onremove, which the player never calls: its hook is "
         "\"onRemove\", in that case"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":42,"script":"function touchBegan(l, id) { return true; }\ncomponent.touchBegan = touchBegan;\ncomponent.requested = function () { return 1; };\nfunction update(dt) {}\nfunction onRemove() {}\nfunction updateScore() {}\n// function Update() {}\nvar text = \"function Start() {}\";\n"}}])", ""},
        // A number outside the range its model class sets, which the tool's editor would have
        // clamped: kept as given (one line per attribute). A value at a bound, and one the
        // attribute already held (an atlas's variable value 0 lies below its range as made), are
        // what the tool exports.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Sub Steps":100000}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])",
         "model 30 (JXModelScene): attribute \"Sub Steps\": 100000 lies outside its range [0, 20], and the player "
         "plays it unclamped: give a value within the range"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Time Warp":0.05}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])",
         "attribute \"Time Warp\": 0.05 lies outside its range [0.1, 10]"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Sub Steps":{"value":2,"variableValue":30}}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])",
         "attribute \"Sub Steps\": variable value 30 lies outside its range [0, 20]"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Time Warp":{"value":20,"variableValue":0}}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])",
         "attribute \"Time Warp\": 20 lies outside its range [0.1, 10], variable value 0 outside [0.1, 10], and the "
         "player plays them unclamped: give values within the ranges"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentTileSheet","id":30,"attributes":{"Padding":1}}}])",
         "model 30 (JXModelComponentTileSheet): attribute \"Padding\": 1 lies outside its range [2, 4294967295]"},
        // Colours are on the 0..255 scale.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Background Color":[135,206,300,-1]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])",
         "attribute \"Background Color\": blue 300 lies outside its range [0, 255], alpha -1 outside [0, 255]"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":30,"attributes":{"Sub Steps":20,"Time Warp":0.1,"Fog Start Distance":0,"Background Color":[0,255,0,255]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":30,"attribute":"Load"}]}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAtlas","id":30,"attributes":{"width":{"value":4096,"variableValue":0}}}}])", ""},
        // Names the player looks up, taking the first model of the name (the start-up script calls
        // each lookup): an asset a script creates
        // (scene.create: a unit actor, else an actor; ui.create: a unit actor, else a UI unit actor)...
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":61,"attributes":{"Name":"crate"}}}])",
         "model 60 (JXModelAssetActor): its \"Name\" \"crate\" is model 61's too, and a script's scene.create(\"crate\") "
         "makes the first asset of that name, model 61, never this one: give each asset a \"Name\" of its own"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":60,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":61,"attributes":{"Name":"crate"}}}])",
         "model 61 (JXModelAssetUnitActor): its \"Name\" \"crate\" is model 60's too, and a script's scene.create(\"crate\") "
         "and ui.create(\"crate\") make the first asset of that name, model 60, never this one"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":60,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActorUi","id":61,"attributes":{"Name":"crate"}}}])",
         "model 61 (JXModelAssetUnitActorUi): its \"Name\" \"crate\" is model 60's too, and a script's ui.create(\"crate\") "
         "makes the first asset of that name"},
        // (an actor and a UI unit actor are never looked up together; 2D assets not by name)
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActorUi","id":61,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetObstacle","id":62,"attributes":{"Name":"crate"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetObstacle","id":63,"attributes":{"Name":"crate"}}}])", ""},
        // ... a component of an entity (entity.component, a follow component's "Model To Copy"),
        // among the components of its asset, nested ones included, and the entity's own ...
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"children":[61,62]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"attributes":{"Name":"jump"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":62,"attributes":{"Name":"jump"}}}])",
         "model 62 (JXModelComponentKeyButton): its \"Name\" \"jump\" is model 61's too, both components of model 60 "
         "(JXModelAssetActor), and the player finds a component by its \"Name\" (a script's entity.component(\"jump\"), "
         "a follow component's \"Model To Copy\") as the first of that name, model 61, never this one: give each "
         "component of model 60 a \"Name\" of its own"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"children":[61]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentSubScene","id":61,"attributes":{"Name":"jump"},"children":[62]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":62,"attributes":{"Name":"jump"}}}])",
         "model 62 (JXModelComponentKeyButton): its \"Name\" \"jump\" is model 61's too, both components of model 60"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":60,"children":[61]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"attributes":{"Name":"jump"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":63,"attributes":{"Asset":60},"children":[64]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":64,"attributes":{"Name":"jump"}}}])",
         "model 64 (JXModelComponentKeyButton): its \"Name\" \"jump\" is model 61's too, both components of model 63 "
         "(JXModelEntityAsset) with its asset's"},
        // (components of two assets, of one 2D asset, or left unnamed are never looked up together)
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"children":[61,62]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"attributes":{"Name":"jump"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":62,"attributes":{"Name":""}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":63,"attributes":{"Name":""}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":64,"attributes":{"Name":"other"},"children":[65]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":65,"attributes":{"Name":"jump"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":66,"children":[67,68]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":67,"attributes":{"Name":"run"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentMove","id":68,"attributes":{"Name":"run"}}}])", ""},
        // A link from a component to one that no entity or 3D scene holds with it: another asset's,
        // another entity's, a scene's. The player delivers a signal only inside one entity (its
        // asset's components and its own) or one 3D scene.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"children":[61]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"links":{"Pressed":[{"model":63,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetUnitActor","id":62,"children":[63]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":63,"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}}])",
         "model 61 (JXModelComponentKeyButton): its \"Pressed\" links to \"Left\" of model 63 (JXModelComponentScript), "
         "a component of model 62 (JXModelAssetUnitActor), while it is one of model 60 (JXModelAssetActor), and the "
         "player delivers a signal only among the components of one entity (its asset's and its own) or of one 3D "
         "scene: it never arrives: link components that one entity or scene holds (another entity is reached by "
         "starting one of its brain events)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":60,"children":[61]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"links":{"Pressed":[{"model":63,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":62,"children":[64]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentGroup","id":64,"children":[63]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":63,"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":60,"attribute":"Load"}]}}}])",
         "model 61 (JXModelComponentKeyButton): its \"Pressed\" links to \"Left\" of model 63 (JXModelComponentScript), "
         "a component of model 62 (JXModelAssetActor), while it is one of model 60 (JXModelScene)"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":61,"attributes":{"Asset":60},"children":[62]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":62,"links":{"Pressed":[{"model":64,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":63,"attributes":{"Asset":60},"children":[64]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":64,"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}}])",
         "model 62 (JXModelComponentKeyButton): its \"Pressed\" links to \"Left\" of model 64 (JXModelComponentScript), "
         "a component of model 63 (JXModelEntityAsset), while it is one of model 61 (JXModelEntityAsset)"},
        // (delivered: within one asset, nested components included, between an entity's own
        // components and its asset's either way, within one scene; a 2D asset's components are
        // not run in a 3D entity, and a link to a screen is no signal)
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelAssetActor","id":60,"children":[61,65]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":61,"attributes":{"Name":"c61"},"links":{"Pressed":[{"model":63,"attribute":"Left"},{"model":66,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":62,"attributes":{"Asset":60},"children":[63,64]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":63,"attributes":{"Name":"c63"},"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":64,"attributes":{"Name":"c64"},"links":{"Pressed":[{"model":66,"attribute":"Left"},{"model":63,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentGroup","id":65,"children":[66]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":66,"attributes":{"Name":"c66"},"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelScene","id":70,"children":[71,72]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":71,"attributes":{"Name":"c71"},"links":{"Pressed":[{"model":72,"attribute":"Left"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":72,"attributes":{"Name":"c72"},"declared":[{"name":"Left","className":"JXAttributeBool","connectionType":1}]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectButton","id":21,"links":{"Navigation Button":[{"model":70,"attribute":"Load"}]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAssetCharacter","id":80,"children":[81]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentKeyButton","id":81,"attributes":{"Name":"c81"},"links":{"Pressed":[{"model":66,"attribute":"Left"}]}}}])", ""},
        // ... and a mesh (setMesh of a 3D model, a physics or a collision component), or a 3D
        // model's texture (setTexture) once the game shows a 3D model.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60,"attributes":{"Name":"rock"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":61,"attributes":{"Name":"rock"}}}])",
         "model 61 (JXModelMesh): its \"Name\" \"rock\" is model 60's too, and a script's setMesh(\"rock\") (of a 3D model, "
         "a physics or a collision component) takes the first mesh of that name, model 60, never this one: give each "
         "mesh a \"Name\" of its own"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":60,"attributes":{"Name":"bark"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"attributes":{"Name":"bark"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":62}}])",
         "model 61 (JXModelSpriteContainer): its \"Name\" \"bark\" is model 60's too, and a script's setTexture(\"bark\") "
         "(of a 3D model, an entity) takes the first sprite container of that name, model 60, never this one: give "
         "each sprite container a \"Name\" of its own"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":60,"attributes":{"Name":"bark"}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"attributes":{"Name":"bark"}}}])", ""},
        // A picture that a screen shows from a sprite container kept out of the atlases, by its
        // "Excluded From Atlas" or by a texture that uses it: the player shows none. A texture
        // alone, or a container whose sprite an atlas of the game lists, shows.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":60,"file":"pic.png","attributes":{"Size":[8,8]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"children":[60],"attributes":{"Excluded From Atlas":true}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectImage","id":62,"attributes":{"Image":61}}}])",
         "model 62 (JXModelObjectImage): its \"Image\" is model 61 (JXModelSpriteContainer), which is kept out of the "
         "atlases (its \"Excluded From Atlas\", or a texture that uses it), and a screen or a 2D level shows pictures "
         "from atlas sheets only: the player draws nothing of it (its log says \"unknown frame name\"): leave "
         "\"Excluded From Atlas\" false, and give a texture a sprite container of its own"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":60,"file":"pic.png","attributes":{"Size":[8,8]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"children":[60]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":63,"attributes":{"Texture":61}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectImage","id":62,"attributes":{"Image":61}}}])",
         "model 62 (JXModelObjectImage): its \"Image\" is model 61 (JXModelSpriteContainer), which is kept out of the atlases"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":60,"file":"pic.png","attributes":{"Size":[8,8]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"children":[60]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":63,"attributes":{"Texture":61}}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSprite","id":60,"file":"pic.png","attributes":{"Size":[8,8]}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61,"children":[60],"attributes":{"Excluded From Atlas":true}}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelAtlas","id":64,"file":"sheet.png","plist":"sheet.plist","children":[60]}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelObjectImage","id":62,"attributes":{"Image":61}}}])", ""},
        // A mesh or a sound without its file, or a sprite container without a sprite, that a
        // model names: the player has nothing to draw or play. One that nothing names is spare.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Mesh":60}}}])",
         "model 60 (JXModelMesh): it has no \"file\", and model 61 (JXModelComponentAnimation3D)'s \"Mesh\" names it: "
         "the player has no mesh to draw (its log says \"cannot read mesh\"): give it the mesh's \"file\""},
        {R"([{"op":"remove","path":"/models/1/file"}])",
         "model 5 (JXModelSound): it has no \"file\", and model 10 (JXModelScreenStart)'s \"Music\" names it (and 1 "
         "more): the player has no sound to play: give it the sound's \"file\""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Texture":60}}}])",
         "model 60 (JXModelSpriteContainer): it holds no sprite, and model 61 (JXModelComponentAnimation3D)'s \"Texture\" "
         "names it: the player has no picture for it (a mesh so textured is drawn black, an image not at all): give it "
         "a sprite (JXModelSprite) with a \"file\" as its child"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelSpriteContainer","id":61}}])", ""},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelMesh","id":60}},
             {"op":"add","path":"/models/-","value":{"class":"JXModelComponentAnimation3D","id":61,"attributes":{"Mesh":60}}},
             {"op":"add","path":"/files/meshes~1JXModelMesh_ID60.obj","value":"quad.obj"}])", ""},
        // A colour given as fractions of 1; whole numbers of 0 and 1 are a colour of 0-255.
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelLightSun","id":60,"attributes":{"Ambient Color":[1, 0.5, 0, 1]}}}])",
         "model 60 (JXModelLightSun): attribute \"Ambient Color\": [1, 0.5, 0, 1] reads as fractions of 1, while a "
         "colour here counts 0 to 255: the player shows it nearly black and see-through: give [255, 128, 0, 255]"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelLightSun","id":60,"attributes":{"Ambient Color":[1, 0, 0, 1]}}}])", ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.patch);
        std::vector<std::string> warnings;
        for (std::string& warning : packGame(good.patch(json::parse(item.patch)), root_).warnings) {
            // The cases' scenes seen through no camera are that warning's business
            // (PackLogicWarnings).
            if (warning.find("it has no camera") == std::string::npos) {
                warnings.push_back(std::move(warning));
            }
        }
        if (std::string(item.warning).empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
            EXPECT_NE(warnings.front().find(item.warning), std::string::npos) << warnings.front();
        }
    }
}

// A name that two models share is worth a line only where the game could look it up: a script
// that calls the lookup (in a script component or a start-up script) with that name as a string
// or with a name it makes, or a follow component's "Model To Copy" naming it. Otherwise the first-time author's usual game, with assets and
// components left with their default names ("Actor", "Script", "3D Model") and meshes of one name
// each placed by its "Mesh", plays as meant and packs without a warning.
TEST_F(GamePackerTest, SharedNamesWarnOnlyWhereTheGameLooksThemUp)
{
    const json base = json::parse(R"({ "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "Orientation": "kLandscape", "Design Size": [1136, 640] } },
        { "class": "JXModelScreenStart", "id": 10, "links": { "Load": [ { "model": 20, "attribute": "Load" } ] } },
        { "class": "JXModelScreen", "id": 20 },
        { "class": "JXModelAssetActor", "id": 30, "children": [31, 32] },
        { "class": "JXModelComponentAnimation3D", "id": 31, "attributes": { "Name": "body" } },
        { "class": "JXModelComponentAnimation3D", "id": 32, "attributes": { "Name": "wheel" } },
        { "class": "JXModelAssetActor", "id": 40 },
        { "class": "JXModelMesh", "id": 50, "attributes": { "Name": "rock" } },
        { "class": "JXModelMesh", "id": 51, "attributes": { "Name": "rock" } },
        { "class": "JXModelSpriteContainer", "id": 52, "attributes": { "Name": "bark" } },
        { "class": "JXModelSpriteContainer", "id": 53, "attributes": { "Name": "bark" } } ],
      "files": { "scripts/init.js": "init.js" } })");
    writeFile(root_ / "init.js", "function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }");
    writeFile(root_ / "event.js", "function spawn(name) { return scene.createGlobal(name); }");
    const auto script = [](const std::string& text) {
        return R"({"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":60,"script":)" +
               json(text).dump() + "}}";
    };
    const std::string sharedComponent = R"({"op":"replace","path":"/models/5/attributes/Name","value":"3D Model"},
        {"op":"replace","path":"/models/4/attributes/Name","value":"3D Model"})";
    const std::string assetLine = "model 40 (JXModelAssetActor): its \"Name\" \"Actor\" is model 30's too";
    const std::string componentLine = "model 32 (JXModelComponentAnimation3D): its \"Name\" \"3D Model\" is model 31's too";
    const std::string meshLine = "model 51 (JXModelMesh): its \"Name\" \"rock\" is model 50's too";
    const std::string textureLine = "model 53 (JXModelSpriteContainer): its \"Name\" \"bark\" is model 52's too";
    struct Case {
        std::string patch;
        std::vector<std::string> warnings;  // the start of each
    };
    const Case cases[] = {
        // No script, no follow component: nothing looks a name up.
        {"[" + sharedComponent + "]", {}},
        // Scripts that call none of the lookups (Object.create is not scene.create, and
        // animation() without a name is an animation component's own).
        {"[" + sharedComponent + "," +
             script("function init() { var o = Object.create(null); log(entity.component, entity.components()[0].animation()); }") + "]",
         {}},
        // Each lookup that a script calls, given the shared name as a string, or a name it makes.
        {"[" + script("function init() { scene.create('Actor'); }") + "]", {assetLine}},
        {"[" + script("function init() { ui.create (kind, entity); }") + "]", {assetLine}},
        {"[" + sharedComponent + "," + script("function init() { entity.component(\"3D Model\"); }") + "]", {componentLine}},
        {"[" + sharedComponent + "," + script("function init() { component.animation('3D' + ' Model'); }") + "]",
         {componentLine}},
        {"[" + script("function init() { model.setMesh( 'rock' ); model.setTexture(`bark`, 1); }") + "]",
         {meshLine, textureLine}},
        // Calls given only other names as strings look none of the shared names up.
        {"[" + sharedComponent + "," +
             script("function init() { scene.create('crate'); ui.create(\"crate\"); entity.component('Mover'); "
                    "component.animation('run'); model.setMesh('cube'); model.setTexture('leaf'); }") + "]",
         {}},
        // A lookup written in a comment, a string or a template literal's text is no call, and a
        // script that does not parse calls nothing (the player runs none of it); a quote in a
        // regular expression opens no string, a template literal's substitution is code, and a
        // component script is parsed as the player runs it, in a function ("return" at its top).
        {"[" + sharedComponent + "," +
             script("function init() {\n    // scene.create('Actor');\n    /* entity.component(\"3D Model\"); */\n"
                    "    var s = \"model.setMesh('rock')\"; log(`model.setTexture('bark') ${s}`);\n}") + "]",
         {}},
        // A script that does not compile calls nothing: it is named for that alone.
        {"[" + script("function init() { scene.create('Actor'); ") + "]",
         {"model 60 (JXModelComponentScript): its \"script\" does not compile (line 1: missing } after function body)"}},
        // A name bound to the lookup with its object calls it; the lookup taken off its object
        // looks nothing up (the player says "null reference").
        {"[" + script("var make = scene.create.bind(scene); function init() { make('Actor'); }") + "]", {assetLine}},
        {"[" + script("var make = scene.create; function init() { make('Actor'); }") + "]", {}},
        {"[" + script("var quote = /'/; function init() { scene.create('Actor'); }") + "]", {assetLine}},
        {"[" + script("log(`made ${scene.create(kind)}`);") + "]", {assetLine}},
        {"[" + sharedComponent + "," +
             script("if (!entity) return;\nfunction init() { entity?.[\"component\"]?.(\"3D Model\"); }") + "]",
         {componentLine}},
        // A start-up script calls it.
        {R"([{"op":"add","path":"/files/scripts~1Event.js","value":"event.js"}])", {assetLine}},
        // A follow component's "Model To Copy" naming the shared name; naming another finds no
        // shared name.
        {"[" + sharedComponent +
             R"(,{"op":"add","path":"/models/3/children/-","value":61},
                {"op":"add","path":"/models/-","value":{"class":"JXModelComponentFollow","id":61,"attributes":{"Model To Copy":"3D Model"}}}])",
         {componentLine}},
        {"[" + sharedComponent +
             R"(,{"op":"add","path":"/models/3/children/-","value":61},
                {"op":"add","path":"/models/-","value":{"class":"JXModelComponentFollow","id":61,"attributes":{"Model To Copy":"body"}}}])",
         {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.patch);
        const std::vector<std::string> warnings = packGame(base.patch(json::parse(item.patch)), root_).warnings;
        ASSERT_EQ(warnings.size(), item.warnings.size()) << (warnings.empty() ? "" : warnings.front());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_EQ(warnings[i].rfind(item.warnings[i], 0), 0u) << warnings[i];
        }
    }
}

// A point's range is per axis: the line names each axis the value moved outside it. (No point a
// description reaches carries a range: a tile sheet's sizes are made by its code.)
TEST_F(GamePackerTest, WarnsOfEachAxisOutsideItsRange)
{
    const auto sheet = JXModelComponentTileSheet::create();
    sheet->setId(7);
    sheet->setTileSheetCount(1);
    JXBaseAttribute* size = sheet->getAttribute("Tile Size 1");
    ASSERT_NE(size, nullptr);
    const std::vector<JXPackWarnings::RangedNumber> before = JXPackWarnings::rangedNumbers(*size);
    msgpack::zone zone;
    // { "value": [1, 40] }, "value" under its built-in key id while the key table is empty.
    size->unpack(JXMessagePackMap::fromObject(msgpack::object(std::map<int, std::vector<float>>{{10, {1.0f, 40.0f}}}, zone)));
    std::vector<std::string> warnings;
    JXPackWarnings::warnOnNumbersOutOfRange(*sheet, *size, before, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front(), "model 7 (JXModelComponentTileSheet): attribute \"Tile Size 1\": x 1 lies outside its "
                                "range [2, 3.4028235e+38], and the player plays it unclamped: give a value within the range");
}

// The README's examples pack as they stand: the small game, the first 3D scene, a script and its
// input, the own keys of classes and the keys of attributes in full. (The player plays the first
// three: ReadmeExamples.)
TEST_F(GamePackerTest, ReadmeExamplesPack)
{
    const std::vector<json> examples = readme::examples();
    ASSERT_EQ(examples.size(), 5u);
    const json& description = examples[0];
    for (const json& model : description["models"]) {
        if (model.contains("file")) {
            // The sprite's picture: the packer reads it to pack it into an atlas.
            const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
            fs::create_directories((root_ / model["file"].get<std::string>()).parent_path());
            ASSERT_NE(stbi_write_png((root_ / model["file"].get<std::string>()).c_str(), 4, 4, 4, pixels.data(), 16), 0);
        }
    }
    for (const auto& [name, source] : description["files"].items()) {
        const fs::path file = root_ / source.get<std::string>();
        if (file.extension() == ".png") {
            // The splash and the font's page: the packer reads them as the player will.
            const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
            fs::create_directories(file.parent_path());
            ASSERT_NE(stbi_write_png(file.c_str(), 4, 4, 4, pixels.data(), 16), 0);
        } else {
            writeFile(file, "script");
        }
    }
    const JXPackedGame packed = packGame(description, root_);
    EXPECT_EQ(packed.modelCount, 9u) << "the eight described and the atlas the sprite is packed into";
    EXPECT_EQ(packed.warnings, std::vector<std::string>());
    EXPECT_EQ(packed.applicationName, "Tiny Game");
    EXPECT_EQ(packed.resources.size(), 6u)
        << "the sprite's picture, the font and its page picture, the two scripts, the loading screen's splash";

    writeFile(root_ / "cube.pack_mesh", meshfile::packed(meshfile::cube(0.5f)));
    const JXPackedGame scene = packGame(examples[1], root_);
    EXPECT_EQ(scene.applicationName, "First Scene");
    EXPECT_EQ(scene.warnings, std::vector<std::string>());
    // The script's declared attribute is the input port its key button links to, in the first scene.
    const JXPackedGame scriptInput = packGame(readme::withModelsOf(examples[1], examples[2]), root_);
    EXPECT_EQ(scriptInput.warnings, std::vector<std::string>());
    for (const char* key : {"Pressed", "Left"}) {
        EXPECT_NE(std::find(scriptInput.keyNames.begin(), scriptInput.keyNames.end(), key), scriptInput.keyNames.end()) << key;
    }

    const JXPackedGame ownKeys = packGame(examples[3], root_);
    for (const char* key : {"points", "oneWayCollisionVector", "script", "attributes", "Speed", "states", "navAttrs",
                            "to menu", "overrides", "jx_47_Texture"}) {
        EXPECT_NE(std::find(ownKeys.keyNames.begin(), ownKeys.keyNames.end(), key), ownKeys.keyNames.end()) << key;
    }
    // The instance's override is of the form the player reads.
    for (const std::string& warning : ownKeys.warnings) {
        EXPECT_EQ(warning.find("override"), std::string::npos) << warning;
    }
    // A curve's keys are written only with the curve.
    const JXPackedGame attributeKeys = packGame(examples[4], root_);
    for (const char* key : {"animation", "preset", "state"}) {
        EXPECT_NE(std::find(attributeKeys.keyNames.begin(), attributeKeys.keyNames.end(), key), attributeKeys.keyNames.end()) << key;
    }
}

// Names and sizes of every file below a folder: what a failed export must leave unchanged.
std::map<std::string, std::string> folderContent(const fs::path& folder)
{
    std::map<std::string, std::string> content;
    if (fs::exists(folder)) {
        for (const auto& item : fs::recursive_directory_iterator(folder)) {
            content[fs::relative(item.path(), folder).string()] = item.is_regular_file() ? readFile(item.path()) : "/";
        }
    }
    return content;
}

// The staging folders beside an export ("." + name + ".jxpack-...").
std::size_t hiddenFoldersBeside(const fs::path& folder)
{
    std::size_t count = 0;
    for (const auto& item : fs::directory_iterator(folder.parent_path())) {
        count += item.path().filename().string().rfind("." + folder.filename().string() + ".jxpack-", 0) == 0;
    }
    return count;
}

// The export is written whole or not at all: every failure leaves an earlier export as it was and
// nothing beside it, and the next good export succeeds. A full folder is replaced only with the
// replace option, and never when it holds the game's sources.
TEST_F(GamePackerTest, ExportIsWholeOrNothing)
{
    writeSources();
    const JXPackedGame packed = packGame(exportableGame(), root_);
    writePlayer(root_ / "player");
    const fs::path out = root_ / "export" / "out";
    JXExportOptions options;
    options.password = "pw";
    options.playerExe = root_ / "player";
    const JXExportResult first = exportGame(packed, out.string() + "/", options);
    EXPECT_EQ(first.folder, out);
    EXPECT_EQ(first.player, out / "Untitled");
    EXPECT_EQ(first.archiveBytes, fs::file_size(out / "data/data.pkg"));
    EXPECT_NE(fs::status(out / "Untitled").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(describeExport(packed, first, true),
              "packed 6 models and 9 resource files into " + out.string() + " (data/data.pkg " +
                  std::to_string(first.archiveBytes) + " bytes, encrypted with AES-256), player: Untitled");
    const auto exported = folderContent(out);

    writePlayer(root_ / "noslot-player");
    writeFile(root_ / "noslot-player", "no slot here");
    fs::create_directories(root_ / "folder-player");
    JXPackedGame missingResource = packed;
    missingResource.resources.emplace_back("sounds/gone.mp3", root_ / "gone.mp3");
    JXPackedGame namedData = packed;
    namedData.applicationName = "data";
    const JXPackedGame noStartScreen = packGame(game(), root_);
    struct Case {
        const char* what;
        const JXPackedGame& game;
        std::string password;
        fs::path player;
        bool replace;
        const char* message;
    };
    const Case cases[] = {
        {"full folder", packed, "pw", root_ / "player", false, "is not empty: give a new folder, or --force"},
        {"long password", packed, "sixteen-bytes-pw", root_ / "player", true, "longer than the 15 characters"},
        {"missing player", packed, "pw", root_ / "absent", true, "missing player executable"},
        {"player folder", packed, "pw", root_ / "folder-player", true, "missing player executable"},
        {"player without slot", packed, "pw", root_ / "noslot-player", true, "No password slot"},
        {"missing resource", missingResource, "pw", root_ / "player", true, "cannot copy"},
        {"player named data", namedData, "pw", root_ / "player", true, "cannot be named \"data\""},
        {"no start screen", noStartScreen, "pw", root_ / "player", true,
         "the game has no start screen: add a JXModelScreenStart model"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        JXExportOptions bad;
        bad.password = item.password;
        bad.playerExe = item.player;
        bad.replace = item.replace;
        try {
            exportGame(item.game, out, bad);
            ADD_FAILURE() << "no error";
        } catch (const JXPackError& error) {
            EXPECT_NE(std::string(error.what()).find(item.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(folderContent(out), exported);
        EXPECT_EQ(hiddenFoldersBeside(out), 0u);
    }

    // A file in the way, a folder holding the sources: refused even with replace.
    writeFile(root_ / "export" / "file", "x");
    options.replace = true;
    EXPECT_THROW(exportGame(packed, root_ / "export" / "file", options), JXPackError);
    // A folder that cannot be written (here: below a file) fails before anything is written.
    EXPECT_THROW(exportGame(packed, root_ / "export" / "file" / "out", options), JXPackError);
    EXPECT_EQ(readFile(root_ / "export" / "file"), "x");
    try {
        exportGame(packed, root_, options);
        ADD_FAILURE() << "replaced the sources";
    } catch (const JXPackError& error) {
        EXPECT_NE(std::string(error.what()).find("holds the game's sources"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_regular_file(root_ / "art/hero.png"));

    // Replacing drops the old files; an empty folder is simply filled.
    writeFile(out / "stale.txt", "old");
    options.password.clear();
    exportGame(packed, out, options);
    EXPECT_FALSE(fs::exists(out / "stale.txt"));
    EXPECT_EQ(readFile(out / "data/images/JXModelSprite_ID5.jpg"), "hero image");
    EXPECT_EQ(hiddenFoldersBeside(out), 0u);
    fs::create_directories(root_ / "export" / "empty");
    options.replace = false;
    EXPECT_EQ(exportGame(packed, root_ / "export" / "empty", options).player, root_ / "export" / "empty" / "Untitled");
}

// A description or a script saved by a Windows editor: UTF-8 with a byte-order mark reads; UTF-16
// (Notepad's "Unicode", either byte order, with or without a mark) is one line saying what to save
// it as.
// A description that is not JSON names the line and column, and what to do where it holds what
// other formats take and JSON does not: a comma after the last item, a comment.
TEST_F(GamePackerTest, DescriptionSyntaxErrorSaysWhereAndWhat)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{ \"models\": [\n  1,\n  2,\n]\n}", "line 4, column 1: a \",\" before \"]\": JSON takes no comma after the "
                                             "last item of a list or an object: remove it"},
        {"{ \"models\": [], }", "line 1, column 17: a \",\" before \"}\""},
        {"// my game\n{ \"models\": [] }", "line 1, column 1: a comment (\"//\"), which JSON does not take: remove it"},
        {"\xef\xbb\xbf{\n  \"models\": [ /* none yet */ ] }", "line 2, column 15: a comment (\"/*\")"},
        {"{ \"models\": [ } ", "line 1, column 15: syntax error while parsing value - unexpected '}'"},
    };
    for (const auto& [text, message] : cases) {
        writeFile(root_ / "game.json", text);
        try {
            packGameFile(root_ / "game.json");
            ADD_FAILURE() << "no error: " << text;
        } catch (const JXPackError& error) {
            EXPECT_EQ(std::string(error.what()).rfind((root_ / "game.json").string() + ": " + message, 0), 0u)
                << error.what();
        }
    }
}

TEST_F(GamePackerTest, DescriptionSavedAsUtf16IsNamed)
{
    writeSources();
    const std::string text = game().dump();
    std::string littleEndian;
    std::string bigEndian;
    for (const char c : text) {
        littleEndian += std::string{c, '\0'};
        bigEndian += std::string{'\0', c};
    }
    const struct {
        std::string bytes;
        bool reads;
    } cases[] = {
        {"\xef\xbb\xbf" + text, true},
        {"\xff\xfe" + littleEndian, false},
        {littleEndian, false},
        {"\xfe\xff" + bigEndian, false},
    };
    for (const auto& item : cases) {
        writeFile(root_ / "game.json", item.bytes);
        try {
            packGameFile(root_ / "game.json");
            EXPECT_TRUE(item.reads);
        } catch (const JXPackError& error) {
            EXPECT_FALSE(item.reads) << error.what();
            EXPECT_EQ(std::string(error.what()), (root_ / "game.json").string() +
                                                     ": it is saved as UTF-16 (Windows' \"Unicode\"): save it as UTF-8");
        }
    }
    // A start-up script so saved would stop the game as it starts.
    writeFile(root_ / "src/init.js", "\xff\xfe" + littleEndian);
    try {
        packGame(game(), root_);
        ADD_FAILURE() << "no error";
    } catch (const JXPackError& error) {
        EXPECT_EQ(std::string(error.what()), "\"files\" entry \"scripts/init.js\": " + (root_ / "src/init.js").string() +
                                                 " is saved as UTF-16 (Windows' \"Unicode\"), and the player cannot "
                                                 "run it: save it as UTF-8");
    }
}

// Every error and warning of a description file names that file as its syntax errors do, so that an
// author with more than one game finds the line's file; the warnings a failed pack hands over too.
TEST_F(GamePackerTest, ErrorsAndWarningsNameTheDescriptionFile)
{
    writeSources();
    const std::string file = (root_ / "game.json").string();
    writeFile(root_ / "game.json", exportableGame().dump());
    const JXPackedGame packed = packGameFile(root_ / "game.json");
    ASSERT_EQ(packed.warnings.size(), 1u);
    EXPECT_EQ(packed.warnings[0].rfind(file + ": model 8 (JXModelScreenStart): \"Load\" links to no screen", 0), 0u)
        << packed.warnings[0];

    json bad = exportableGame();
    bad["files"]["scripts/Event.js"] = "src/none.js";
    writeFile(root_ / "game.json", bad.dump());
    try {
        packGameFile(root_ / "game.json");
        ADD_FAILURE() << "no error";
    } catch (const JXPackError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(file + ": \"files\" entry \"scripts/Event.js\": missing resource file", 0),
                  0u)
            << error.what();
        ASSERT_EQ(error.warningsBefore().size(), 1u);
        EXPECT_EQ(error.warningsBefore()[0].rfind(file + ": model 8 (JXModelScreenStart)", 0), 0u)
            << error.warningsBefore()[0];
    }
}

#ifdef JX_PACK_EXECUTABLE
// The command line: 0, the game and one summary line on success; one "jxpack: " line, status 1
// and no output folder for bad input; the usage line and status 2 for bad arguments; --help.
TEST_F(GamePackerTest, CommandLineExitStatus)
{
    writeSources();
    writeFile(root_ / "game.json", exportableGame().dump());
    json bad = exportableGame();
    bad["models"][1]["class"] = "JXModelNoSuch";
    writeFile(root_ / "bad.json", bad.dump());
    auto run = [this](const std::string& arguments) {
        const std::string command = std::string(JX_PACK_EXECUTABLE) + " " + arguments + " 2>" +
                                    (root_ / "stderr.txt").string() + " >" + (root_ / "stdout.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run((root_ / "bad.json").string() + " " + (root_ / "out").string()), 1);
    EXPECT_FALSE(fs::exists(root_ / "out"));
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "out").string() + " --password pw"), 0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "out/data/data.pkg"));
    const std::string summary = readFile(root_ / "stdout.txt");
    EXPECT_EQ(summary.rfind("jxpack: packed 6 models and 9 resource files into " + (root_ / "out").string(), 0), 0u)
        << summary;
    EXPECT_NE(summary.find("encrypted with AES-256), player: none"), std::string::npos) << summary;
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1);
    // The start screen links nowhere: one warning line, and the pack goes on.
    const std::string warnings = readFile(root_ / "stderr.txt");
    EXPECT_EQ(warnings.rfind("jxpack: warning: " + (root_ / "game.json").string() +
                                 ": model 8 (JXModelScreenStart): \"Load\" links to no screen",
                             0),
              0u)
        << warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
    // A second pack into the same folder is refused, after the warning the pack found: the error
    // is the last line; --force replaces it.
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "out").string()), 1);
    const std::string refused = readFile(root_ / "stderr.txt");
    EXPECT_EQ(refused.rfind("jxpack: warning: " + (root_ / "game.json").string() +
                                ": model 8 (JXModelScreenStart): \"Load\" links to no screen",
                            0),
              0u)
        << refused;
    EXPECT_NE(refused.find("\njxpack: the output folder " + (root_ / "out").string() + " is not empty"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("--force"), std::string::npos);
    EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 2);
    // A pack that fails on a bad description prints the warnings found before its error too.
    json warnedBad = exportableGame();
    warnedBad["files"]["scripts/Event.js"] = "src/none.js";
    writeFile(root_ / "warned-bad.json", warnedBad.dump());
    EXPECT_EQ(run((root_ / "warned-bad.json").string() + " " + (root_ / "out4").string()), 1);
    const std::string warnedError = readFile(root_ / "stderr.txt");
    EXPECT_EQ(warnedError.rfind("jxpack: warning: " + (root_ / "warned-bad.json").string() +
                                    ": model 8 (JXModelScreenStart): \"Load\" links to no screen",
                                0),
              0u)
        << warnedError;
    EXPECT_NE(warnedError.find("\njxpack: " + (root_ / "warned-bad.json").string() +
                               ": \"files\" entry \"scripts/Event.js\": missing resource file"),
              std::string::npos)
        << warnedError;
    EXPECT_EQ(std::count(warnedError.begin(), warnedError.end(), '\n'), 2);
    EXPECT_FALSE(fs::exists(root_ / "out4"));
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "out").string() + " --force"), 0);
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "long").string() + " --password 0123456789abcdef"), 1);
    EXPECT_NE(readFile(root_ / "stderr.txt").find("15 characters"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "long"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "out/data/images/JXModelSprite_ID5.jpg"));
    writeFile(root_ / "player", "header" + passwordSlotPlaceholder() + "trailer");
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "named").string() + " --player " +
                  (root_ / "player").string() + " --name 'My Game'"),
              0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "named/My_Game"));

    EXPECT_EQ(run((root_ / "bad.json").string() + " " + (root_ / "out2").string()), 1);
    const std::string error = readFile(root_ / "stderr.txt");
    EXPECT_EQ(error.rfind("jxpack: " + (root_ / "bad.json").string() + ": model 5: unknown class", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);

    EXPECT_EQ(run((root_ / "missing.json").string() + " " + (root_ / "out3").string()), 1);
    EXPECT_EQ(run((root_ / "game.json").string()), 2);
    EXPECT_EQ(run((root_ / "game.json").string() + " out --password"), 2);
    EXPECT_EQ(run((root_ / "game.json").string() + " out --name"), 2);

    EXPECT_EQ(run("--help"), 0);
    const std::string help = readFile(root_ / "stdout.txt");
    for (const char* word : {"usage: jxpack GAME.json OUTDIR", "--password", "--player", "--name", "--force",
                             "\"models\"", "\"attributes\"", "\"links\"", "\"children\"", "\"files\""}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

// The demo packs where it stands once its asset script has filled its own folder (the way to play
// with docs/2d-level.md's level): the script leaves the start-up scripts that are already there,
// and the pack gives no warning. The checkout's demo and mesh generator are copied with their
// layout, so that the checkout itself stays as it is.
TEST_F(GamePackerTest, DemoPacksInItsOwnFolder)
{
    const fs::path source = fs::path(JX_TEST_SOURCE_DIR) / "..";
    const fs::path demo = root_ / "demo";
    ASSERT_NO_FATAL_FAILURE(copyDemoWithItsAssets(source, demo));
    const std::string pack = std::string(JX_PACK_EXECUTABLE) + " '" + (demo / "game.json").string() + "' '" +
                             (root_ / "out").string() + "' >'" + (root_ / "pack.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << readFile(root_ / "pack.txt");
    const std::string output = readFile(root_ / "pack.txt");
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
    EXPECT_EQ(readFile(demo / "scripts" / "init.js"), readFile(source / "demo" / "scripts" / "init.js"));
}

// The menus guide (docs/menus.md) given to the demo as it says, its two entries replacing the
// demo's menu and HUD, packs without a warning: its sound buttons' actions, its lock button and
// the unlocker that names it. (Played: ReadmeExamples.MenusGuidePlaysAsItSays.)
TEST_F(GamePackerTest, MenusGuidePacksOnTheDemo)
{
    const std::vector<json> examples = readme::guideExamples("menus.md");
    ASSERT_EQ(examples.size(), 1u);
    const fs::path source = fs::path(JX_TEST_SOURCE_DIR) / "..";
    const fs::path demo = root_ / "demo";
    ASSERT_NO_FATAL_FAILURE(copyDemoWithItsAssets(source, demo));
    std::ifstream in(demo / "game.json");
    const json game = readme::withModelsOf(json::parse(in), examples.front());
    const JXPackedGame packed = packGame(game, demo);
    EXPECT_EQ(packed.warnings, std::vector<std::string>());
    for (const char* key : {"Sound is ON", "Locked Image", "Unlock Type", "Object"}) {
        EXPECT_NE(std::find(packed.keyNames.begin(), packed.keyNames.end(), key), packed.keyNames.end()) << key;
    }
}
#endif
