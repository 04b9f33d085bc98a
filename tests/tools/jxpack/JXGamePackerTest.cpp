#include "JXArchiveReader.h"
#include "JXExecutableName.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"
#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    // referring to the container, and an atlas with its two files.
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
            { "class": "JXModelAtlas", "id": 7, "file": "art/atlas.png", "plist": "art/atlas.plist" }
          ],
          "files": { "scripts/init.js": "src/init.js" }
        })");
    }
    void writeSources() const
    {
        writeFile(root_ / "art/hero.png", "hero image");
        writeFile(root_ / "art/atlas.png", "atlas image");
        writeFile(root_ / "art/atlas.plist", "atlas frames");
        writeFile(root_ / "src/init.js", "var JSVec3;");
    }

    fs::path root_;
};

}  // namespace

// "Keys.pack" carries the four built-in names on their fixed lines, scrambled with the "User ID";
// "Last ID" is raised to the highest id; the packer leaves the store and the key table empty.
TEST_F(GamePackerTest, KeysPackAndLastId)
{
    writeSources();
    const JXPackedGame packed = packGame(game(), root_);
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
    JXKeyTable::replace({});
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

// Every bad description is one clear error, and the store is left empty.
TEST_F(GamePackerTest, BadInputIsOneClearError)
{
    writeSources();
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
        {R"([{"op":"replace","path":"/models/3/attributes/Image","value":5}])", "attribute \"Image\": takes no model"},
        {R"([{"op":"replace","path":"/models/2/id","value":5}])", "model 5: the id is used twice"},
        {R"([{"op":"replace","path":"/models/2/id","value":-4}])", "\"id\" must be a positive integer"},
        {R"([{"op":"replace","path":"/models/1/file","value":"art/none.png"}])", "missing resource file"},
        {R"([{"op":"add","path":"/models/3/file","value":"art/hero.png"}])", "\"file\" is not a resource file"},
        {R"([{"op":"add","path":"/files/..~1escape.js","value":"src/init.js"}])", "must stay below the data folder"},
        {R"([{"op":"add","path":"/models/2/children","value":[6]}])", "contains the model"},
        {R"([{"op":"add","path":"/models/2/children","value":[40]}])", "no model has the child id 40"},
        {R"([{"op":"add","path":"/models/2/links","value":{"Name":[{"model":9,"attribute":"Load"}]}}])", "\"Name\" is not an output port"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelGeneralSettings","id":30}}])", "a second JXModelGeneralSettings"},
        {R"([{"op":"remove","path":"/models"}])", "\"models\" array"},
        {R"([{"op":"add","path":"/models/2/states","value":["Idle"]}])", "\"states\" is not read by this class"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":30,"declared":{"name":"A"}}}])",
         "model 30 (JXModelComponentScript): \"declared\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentState","id":30,"states":[1]}}])",
         "\"states\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelEntityAsset","id":30,"overrides":[{"hasEmpty":1}]}}])",
         "\"overrides\": wrong value type"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentScript","id":30,"attributes":{"Speed":1}}}])",
         "unknown attribute \"Speed\""},
        {R"([{"op":"add","path":"/models/1/script","value":"system { }"}])", "\"script\" is not read by this class"},
        {R"([{"op":"add","path":"/models/-","value":{"class":"JXModelComponentParticles","id":31,"script":4}}])",
         "model 31 (JXModelComponentParticles): \"script\": wrong value type"},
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

#ifdef JX_PACK_EXECUTABLE
// The command line: 0 and the game on success, one "jxpack: " line and status 1 for bad input,
// the usage line and status 2 for bad arguments.
TEST_F(GamePackerTest, CommandLineExitStatus)
{
    writeSources();
    writeFile(root_ / "game.json", game().dump());
    json bad = game();
    bad["models"][1]["class"] = "JXModelNoSuch";
    writeFile(root_ / "bad.json", bad.dump());
    auto run = [this](const std::string& arguments) {
        const std::string command = std::string(JX_PACK_EXECUTABLE) + " " + arguments + " 2>" +
                                    (root_ / "stderr.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "out").string() + " --password pw"), 0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "out/data/data.pkg"));
    EXPECT_TRUE(fs::is_regular_file(root_ / "out/data/images/JXModelSprite_ID5.jpg"));
    writeFile(root_ / "player", "header" + passwordSlotPlaceholder() + "trailer");
    EXPECT_EQ(run((root_ / "game.json").string() + " " + (root_ / "named").string() + " --player " +
                  (root_ / "player").string() + " --name 'My Game'"),
              0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "named/My_Game"));

    EXPECT_EQ(run((root_ / "bad.json").string() + " " + (root_ / "out2").string()), 1);
    const std::string error = readFile(root_ / "stderr.txt");
    EXPECT_EQ(error.rfind("jxpack: model 5: unknown class", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);

    EXPECT_EQ(run((root_ / "missing.json").string() + " " + (root_ / "out3").string()), 1);
    EXPECT_EQ(run((root_ / "game.json").string()), 2);
    EXPECT_EQ(run((root_ / "game.json").string() + " out --password"), 2);
    EXPECT_EQ(run((root_ / "game.json").string() + " out --name"), 2);
}
#endif
