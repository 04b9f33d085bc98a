// The exporter's work on pictures and beside the data files: sprites packed into atlas sheets with
// their frame lists and atlas models, the sizes of sprites taken from their pictures, an atlas
// given by hand kept working, and the standard shaders in every export.
#include "JXAtlasPacker.h"
#include "JXClassReference.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"
#include "JXModelSprite.h"
#include "JXStandardShaders.h"

#include <msgpack.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

// A picture of one colour, written by stb_image_write.
void writeSolidPng(const fs::path& path, int width, int height, Rgba colour)
{
    fs::create_directories(path.parent_path());
    std::vector<Rgba> pixels(static_cast<std::size_t>(width * height), colour);
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

// The same through another writer: Python's zlib, as a PNG of colour type 2 (RGB, no alpha).
void writeSolidRgbPngWithPython(const fs::path& path, int width, int height, Rgba colour)
{
    fs::create_directories(path.parent_path());
    const std::string script =
        "import struct, sys, zlib\n"
        "w, h, r, g, b = (int(a) for a in sys.argv[2:7])\n"
        "rows = b''.join(b'\\x00' + bytes((r, g, b)) * w for _ in range(h))\n"
        "def chunk(kind, data):\n"
        "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
        "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))"
        " + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))\n";
    const fs::path scriptFile = path.parent_path() / "write_png.py";
    std::ofstream(scriptFile) << script;
    const std::string command = "python3 '" + scriptFile.string() + "' '" + path.string() + "' " + std::to_string(width) +
                                " " + std::to_string(height) + " " + std::to_string(colour.r) + " " +
                                std::to_string(colour.g) + " " + std::to_string(colour.b);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A grey JPEG picture written by libjpeg, a writer the packer does not use.
void writeGreyJpegWithLibjpeg(const fs::path& path, int width, int height)
{
    fs::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width), 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// The sprites of a packed game as the player reads them back: "Size" and "SourceSize" (width,
// height, width, height) by id.
std::map<std::int32_t, std::vector<float>> packedSpriteSizes(const JXPackedGame& game, const std::string& userId)
{
    std::map<std::int32_t, std::vector<float>> sizes;
    const auto file = std::find_if(game.dataFiles.begin(), game.dataFiles.end(),
                                   [](const auto& f) { return f.first == "JXModelSprite.0.attributes.pack"; });
    if (file == game.dataFiles.end()) return sizes;
    JXKeyTable::replace(readKeysPack(reinterpret_cast<const std::uint8_t*>(game.keysPack.data()), game.keysPack.size(), userId));
    for (std::size_t offset = 0; offset < file->second.size();) {
        msgpack::object_handle handle = msgpack::unpack(file->second.data(), file->second.size(), offset);
        const auto sprite = JXModelSprite::create();
        sprite->unpack(JXMessagePackMap::fromObject(handle.get()));
        const fw::Size size = sprite->getSize();
        const fw::Size source = sprite->getSourceSize();
        sizes[sprite->getId()] = {size.width, size.height, source.width, source.height};
    }
    JXModelController::getInstance()->clear();
    JXKeyTable::replace({});
    return sizes;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A frame list's frames by name: x, y, width, height.
std::map<std::string, std::vector<int>> framesOf(const std::string& frameList)
{
    std::map<std::string, std::vector<int>> frames;
    const std::regex entry(R"(<key>(JXModelSprite_ID\d+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)");
    for (std::sregex_iterator it(frameList.begin(), frameList.end(), entry), end; it != end; ++it) {
        frames[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])};
    }
    return frames;
}

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    Rgba at(int x, int y) const
    {
        const unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

DecodedPng decodePng(const std::string& bytes)
{
    DecodedPng png;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &png.width, &png.height, &channels, 4);
    if (pixels) {
        png.rgba.assign(pixels, pixels + static_cast<std::size_t>(png.width * png.height) * 4);
        stbi_image_free(pixels);
    }
    return png;
}

bool sameColour(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class SpriteAtlasExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("jx_atlas_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    const std::string* generated(const JXPackedGame& game, const std::string& name) const
    {
        for (const auto& [file, bytes] : game.generatedFiles) {
            if (file == name) return &bytes;
        }
        return nullptr;
    }
    std::vector<std::string> generatedNames(const JXPackedGame& game, const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& [file, bytes] : game.generatedFiles) {
            if (file.rfind(prefix, 0) == 0) names.push_back(file);
        }
        return names;
    }

    fs::path root_;
};

}  // namespace

// Sprites shown through the frame cache are packed; those kept out of atlases (by their container,
// by the attribute that shows them as a texture, or by an atlas of the game's own) are not. The
// loose copies all stay.
TEST_F(SpriteAtlasExportTest, SpritesScreensShowArePackedIntoASheet)
{
    const Rgba red{220, 30, 30, 255};
    const Rgba green{30, 200, 60, 255};
    const Rgba blue{20, 40, 230, 255};
    writeSolidPng(root_ / "art/red.png", 40, 20, red);
    ASSERT_NO_FATAL_FAILURE(writeSolidRgbPngWithPython(root_ / "art/green.png", 30, 50, green));
    writeSolidPng(root_ / "art/blue.png", 16, 16, blue);
    writeSolidPng(root_ / "art/texture.png", 8, 8, blue);
    writeSolidPng(root_ / "art/own.png", 8, 8, green);
    const json description = json::parse(R"({
      "models": [
        { "class": "JXModelSprite", "id": 2, "file": "art/red.png" },
        { "class": "JXModelSprite", "id": 3, "file": "art/green.png" },
        { "class": "JXModelSpriteContainer", "id": 4, "children": [2, 3] },
        { "class": "JXModelSprite", "id": 5, "file": "art/blue.png" },
        { "class": "JXModelSpriteContainer", "id": 6, "children": [5], "attributes": { "Excluded From Atlas": true } },
        { "class": "JXModelSprite", "id": 7, "file": "art/texture.png" },
        { "class": "JXModelSpriteContainer", "id": 8, "children": [7] },
        { "class": "JXModelComponentAnimation3D", "id": 9, "attributes": { "Texture": 8 } },
        { "class": "JXModelSprite", "id": 10, "file": "art/own.png" },
        { "class": "JXModelSpriteContainer", "id": 11, "children": [10] },
        { "class": "JXModelAtlas", "id": 12, "children": [10] }
      ]
    })");
    const JXPackedGame game = packGame(description, root_);

    // One new atlas model, above every described id.
    const std::string atlas = "atlas_ID" + std::to_string(game.highestId);
    EXPECT_GT(game.highestId, 12);
    ASSERT_EQ(generatedNames(game, "atlases/"), (std::vector<std::string>{"atlases/" + atlas + ".png", "atlases/" + atlas + ".plist"}));
    const std::string frameList = *generated(game, "atlases/" + atlas + ".plist");
    EXPECT_NE(frameList.find("<key>textureFileName</key>\n      <string>" + atlas + ".png</string>"), std::string::npos) << frameList;
    const auto frames = framesOf(frameList);
    ASSERT_EQ(frames.size(), 2u) << frameList;
    const DecodedPng sheet = decodePng(*generated(game, "atlases/" + atlas + ".png"));
    EXPECT_EQ(sheet.width, 128);
    EXPECT_EQ(sheet.height, 128);
    const std::pair<const char*, Rgba> expected[] = {{"JXModelSprite_ID2", red}, {"JXModelSprite_ID3", green}};
    for (const auto& [name, colour] : expected) {
        SCOPED_TRACE(name);
        ASSERT_EQ(frames.count(name), 1u);
        const std::vector<int>& f = frames.at(name);
        EXPECT_EQ(f[2], name == std::string("JXModelSprite_ID2") ? 40 : 30);
        EXPECT_EQ(f[3], name == std::string("JXModelSprite_ID2") ? 20 : 50);
        EXPECT_TRUE(sameColour(sheet.at(f[0], f[1]), colour));
        EXPECT_TRUE(sameColour(sheet.at(f[0] + f[2] - 1, f[1] + f[3] - 1), colour));
    }
    // The two frames keep the atlas model's default padding (4) between them.
    const std::vector<int>& a = frames.at("JXModelSprite_ID2");
    const std::vector<int>& b = frames.at("JXModelSprite_ID3");
    const bool apart = a[0] + a[2] + 4 <= b[0] || b[0] + b[2] + 4 <= a[0] || a[1] + a[3] + 4 <= b[1] || b[1] + b[3] + 4 <= a[1];
    EXPECT_TRUE(apart);
    // Every sprite keeps its own file for the texture path.
    EXPECT_EQ(game.resources.size(), 5u);
}

// A sprite's "Size" and "SourceSize" left out are its picture's size in pixels, whatever writer
// made the picture and whether or not it is packed into a sheet; given ones stay as given, and a
// picture the packer does not read (here a sprite an atlas of the game lists) leaves them at 0.
TEST_F(SpriteAtlasExportTest, LeftOutSizesAreThePictures)
{
    writeSolidPng(root_ / "art/wide.png", 40, 20, Rgba{220, 30, 30, 255});
    ASSERT_NO_FATAL_FAILURE(writeSolidRgbPngWithPython(root_ / "art/tall.png", 30, 50, Rgba{30, 200, 60, 255}));
    ASSERT_NO_FATAL_FAILURE(writeGreyJpegWithLibjpeg(root_ / "art/photo.jpg", 24, 12));
    writeSolidPng(root_ / "art/texture.png", 8, 16, Rgba{20, 40, 230, 255});
    writeSolidPng(root_ / "art/given.png", 16, 16, Rgba{20, 40, 230, 255});
    std::ofstream(root_ / "art/listed.png") << "the atlas holds this sprite's picture";
    const json description = json::parse(R"({
      "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "User ID": "sizes" } },
        { "class": "JXModelSprite", "id": 2, "file": "art/wide.png" },
        { "class": "JXModelSprite", "id": 3, "file": "art/tall.png" },
        { "class": "JXModelSprite", "id": 4, "file": "art/photo.jpg", "attributes": { "Format": "jpg" } },
        { "class": "JXModelSpriteContainer", "id": 5, "children": [2, 3, 4] },
        { "class": "JXModelSprite", "id": 6, "file": "art/texture.png" },
        { "class": "JXModelSpriteContainer", "id": 7, "children": [6], "attributes": { "Excluded From Atlas": true } },
        { "class": "JXModelSprite", "id": 8, "file": "art/given.png", "attributes": { "Size": [32, 30] } },
        { "class": "JXModelSprite", "id": 9, "file": "art/listed.png" },
        { "class": "JXModelAtlas", "id": 10, "children": [9] }
      ]
    })");
    const auto sizes = packedSpriteSizes(packGame(description, root_), "sizes");
    const std::map<std::int32_t, std::vector<float>> expected = {
        {2, {40, 20, 40, 20}}, {3, {30, 50, 30, 50}}, {4, {24, 12, 24, 12}},
        {6, {8, 16, 8, 16}},   {8, {32, 30, 16, 16}}, {9, {0, 0, 0, 0}},
    };
    EXPECT_EQ(sizes, expected);
    // The class reference says so.
    const std::string reference = JXClassReference::describeClass("JXModelSprite");
    for (const char* line : {"\"Size\": [width, height]; default [0,0]; left out, the size of the picture (\"file\") in pixels\n",
                             "\"SourceSize\": [width, height]; default [0,0]; left out, the size of the picture (\"file\") in pixels\n"}) {
        EXPECT_NE(reference.find(line), std::string::npos) << reference;
    }
    EXPECT_NE(reference.find("\"Source Rect\": [x, y, width, height]; default [0,0,0,0]\n"), std::string::npos) << reference;
}

// Sheets grow in powers of two up to the largest side and as many are made as the sprites need;
// a sprite larger than a sheet, or a file that is no picture, is an error that names the model.
TEST_F(SpriteAtlasExportTest, SheetsStayWithinTheLargestSide)
{
    JXAtlasPacker packer(4, 256);
    for (int id = 1; id <= 5; ++id) {
        writeSolidPng(root_ / ("s" + std::to_string(id) + ".png"), 120, 120, Rgba{static_cast<unsigned char>(id * 40), 0, 0, 255});
        packer.add(id, root_ / ("s" + std::to_string(id) + ".png"), "sprite " + std::to_string(id));
    }
    const std::vector<JXAtlasPacker::Sheet> sheets = packer.pack();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].frames.size(), 4u);
    EXPECT_EQ(sheets[1].frames.size(), 1u);
    EXPECT_EQ(sheets[0].width, 256);
    EXPECT_EQ(sheets[1].width, 128);
    EXPECT_EQ(sheets[1].height, 128);

    writeSolidPng(root_ / "wide.png", 300, 10, Rgba{1, 2, 3, 255});
    try {
        packer.add(9, root_ / "wide.png", "model 9 (JXModelSprite): \"file\"");
        ADD_FAILURE() << "no error";
    } catch (const JXPackError& error) {
        EXPECT_NE(std::string(error.what()).find("model 9 (JXModelSprite): \"file\": "), std::string::npos) << error.what();
        // Not "Excluded From Atlas": a screen shows no picture kept out of the atlases.
        EXPECT_NE(std::string(error.what()).find("is 300 x 10 pixels, larger than an atlas sheet (256 x 256), and the "
                                                  "player shows the pictures of screens and 2D levels from atlas "
                                                  "sheets only: make it smaller or cut it into pieces"),
                  std::string::npos) << error.what();
    }

    std::ofstream(root_ / "art.png") << "not a picture";
    const json description = json::parse(R"({ "models": [ { "class": "JXModelSprite", "id": 2, "file": "art.png" } ] })");
    try {
        packGame(description, root_);
        ADD_FAILURE() << "no error";
    } catch (const JXPackError& error) {
        EXPECT_NE(std::string(error.what()).find("model 2 (JXModelSprite): \"file\": "), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("is not an image the packer reads"), std::string::npos) << error.what();
    }
}

// The player reads PNG and JPEG pictures only. A picture of another kind that the packer's own
// decoder would read (BMP, TGA, GIF) is an error naming the model, for a sprite packed into a sheet
// and for one kept out of sheets (a texture, which the player reads from the sprite's own file).
TEST_F(SpriteAtlasExportTest, PicturesOtherThanPngOrJpegAreErrors)
{
    const std::vector<Rgba> pixels(4 * 4, Rgba{200, 100, 50, 255});
    ASSERT_NE(stbi_write_bmp((root_ / "art.bmp").c_str(), 4, 4, 4, pixels.data()), 0);
    ASSERT_NE(stbi_write_tga((root_ / "art.tga").c_str(), 4, 4, 4, pixels.data()), 0);
    // A 1 x 1 GIF.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00,
                                 0x3b};
    std::ofstream(root_ / "art.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    writeSolidPng(root_ / "good.png", 4, 4, pixels.front());
    const char* const shown = R"({ "models": [ { "class": "JXModelSprite", "id": 2, "file": "%s" } ] })";
    const char* const texture = R"({ "models": [
        { "class": "JXModelSprite", "id": 2, "file": "%s" },
        { "class": "JXModelSpriteContainer", "id": 3, "children": [2] },
        { "class": "JXModelComponentAnimation3D", "id": 4, "attributes": { "Texture": 3 } } ] })";
    for (const char* form : {shown, texture}) {
        for (const char* picture : {"art.bmp", "art.tga", "art.gif"}) {
            char text[512];
            std::snprintf(text, sizeof text, form, picture);
            SCOPED_TRACE(text);
            try {
                packGame(json::parse(text), root_);
                ADD_FAILURE() << "no error";
            } catch (const JXPackError& error) {
                EXPECT_NE(std::string(error.what()).find("model 2 (JXModelSprite): \"file\": " + (root_ / picture).string() +
                                                         " is not an image the packer reads (PNG or JPEG)"),
                          std::string::npos)
                    << error.what();
            }
        }
        char text[512];
        std::snprintf(text, sizeof text, form, "good.png");
        EXPECT_NO_THROW(packGame(json::parse(text), root_));
    }
}

// A texture reaches the player as a file of its own, which the player's decoder loads: one it
// refuses (wider than a texture may be, cut short) is an error naming the model, read with the
// same decoder; one it loads packs.
TEST_F(SpriteAtlasExportTest, TexturesThePlayerRefusesAreErrors)
{
    writeSolidPng(root_ / "wide.png", 16385, 1, Rgba{1, 2, 3, 255});
    writeSolidPng(root_ / "widest.png", 16384, 1, Rgba{1, 2, 3, 255});
    writeSolidPng(root_ / "whole.png", 64, 64, Rgba{1, 2, 3, 255});
    {
        std::ifstream in(root_ / "whole.png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(root_ / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const struct {
        const char* picture;
        const char* error;  // empty: it packs
    } cases[] = {
        {"wide.png", "wide.png is not a picture the player loads as a texture (16385 x 1 pixels refused: larger than "
                     "16384 on a side)"},
        {"cut.png", "cut.png is not a picture the player loads as a texture (damaged image data"},
        {"widest.png", ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.picture);
        const json description = {{"models",
                                   {{{"class", "JXModelSprite"}, {"id", 2}, {"file", item.picture}},
                                    {{"class", "JXModelSpriteContainer"}, {"id", 3}, {"children", {2}}},
                                    {{"class", "JXModelComponentAnimation3D"}, {"id", 4}, {"attributes", {{"Texture", 3}}}}}}};
        try {
            packGame(description, root_);
            EXPECT_EQ(std::string(item.error), "") << "no error";
        } catch (const JXPackError& error) {
            EXPECT_NE(std::string(item.error), "") << error.what();
            EXPECT_EQ(std::string(error.what()).rfind("model 2 (JXModelSprite): \"file\": ", 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(item.error), std::string::npos) << error.what();
        }
    }
}

// An atlas given by hand is stored as given; a frame list that names its picture by the source's
// name names the exported one instead (the player loads the picture the list names).
TEST_F(SpriteAtlasExportTest, HandMadeAtlasNamesItsExportedPicture)
{
    writeSolidPng(root_ / "art/sheet.png", 32, 32, Rgba{9, 9, 9, 255});
    const std::string frames =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict><key>JXModelSprite_ID3</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string>"
        "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    std::ofstream(root_ / "art/named.plist") << frames + "<key>textureFileName</key><string>sheet.png</string>"
                                                         "<key>realTextureFileName</key><string>sheet.png</string></dict></dict></plist>";
    std::ofstream(root_ / "art/unnamed.plist") << frames + "</dict></dict></plist>";
    const json description = json::parse(R"({
      "models": [
        { "class": "JXModelSprite", "id": 3 },
        { "class": "JXModelAtlas", "id": 5, "file": "art/sheet.png", "plist": "art/named.plist", "children": [3] },
        { "class": "JXModelAtlas", "id": 6, "file": "art/sheet.png", "plist": "art/unnamed.plist" }
      ]
    })");
    const JXPackedGame game = packGame(description, root_);
    const std::string* named = generated(game, "atlases/atlas_ID5.plist");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->find("sheet.png"), std::string::npos) << *named;
    EXPECT_NE(named->find("<key>textureFileName</key>\n      <string>atlas_ID5.png</string>"), std::string::npos) << *named;
    EXPECT_NE(named->find("<key>realTextureFileName</key>\n      <string>atlas_ID5.png</string>"), std::string::npos) << *named;
    EXPECT_EQ(framesOf(*named).size(), 1u);
    // The list that names no picture is copied as it is.
    EXPECT_EQ(generated(game, "atlases/atlas_ID6.plist"), nullptr);
    const auto copied = std::find_if(game.resources.begin(), game.resources.end(),
                                     [](const auto& resource) { return resource.first == "atlases/atlas_ID6.plist"; });
    ASSERT_NE(copied, game.resources.end());
    EXPECT_EQ(readText(copied->second), readText(root_ / "art/unnamed.plist"));
    EXPECT_EQ(generatedNames(game, "atlases/").size(), 1u) << "no sprite left to pack";
}

// Every export carries the standard shaders; a game's own file of one of their names replaces
// that one only.
TEST_F(SpriteAtlasExportTest, StandardShadersComeWithEveryExport)
{
    const auto standard = standardShaderFiles();
    std::vector<std::string> names;
    for (const auto& [name, text] : standard) {
        names.push_back(name);
        EXPECT_NE(text.find("void main"), std::string::npos) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"shaders/JXGeneric.fsh", "shaders/JXGeneric.vsh", "shaders/JXTextureGround.fsh",
                                               "shaders/JXTextureGround.vsh", "shaders/WaterReflection.fsh"}));
    EXPECT_EQ(standard.front().second, readText(fs::path(JX_TEST_SOURCE_DIR) / "../tools/jxpack/shaders/JXGeneric.fsh"));

    std::ofstream(root_ / "mine.fsh") << "void main() { gl_FragColor = vec4(1.0); }\n";
    const json description = json::parse(R"({ "models": [], "files": { "shaders/JXGeneric.fsh": "mine.fsh" } })");
    const JXPackedGame game = packGame(description, root_);
    EXPECT_EQ(generatedNames(game, "shaders/"), (std::vector<std::string>{"shaders/JXGeneric.vsh", "shaders/JXTextureGround.fsh",
                                                                        "shaders/JXTextureGround.vsh", "shaders/WaterReflection.fsh"}));
    const fs::path out = root_ / "out";
    writePackedGame(game, out, "");
    EXPECT_EQ(readText(out / "data/shaders/JXGeneric.fsh"), readText(root_ / "mine.fsh"));
    EXPECT_EQ(readText(out / "data/shaders/JXGeneric.vsh"), standard[1].second);
}
