/*
 * Turns sprite images into PNG atlas sheets and reads or writes the property lists that describe
 * their frames. add() checks and decodes a picture into m_images; pack() then fills sheet after
 * sheet, with fitSheet() choosing a side and positions and drawSheet() copying the pixels, until
 * no image remains. frameList() describes one finished sheet. The sprite id is the only link
 * between a frame and its image, so an id may be added just once. frameNames() and
 * withTextureName() work on the text of an existing frame list and use no packer state.
 */
#include "JXAtlasPacker.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "JXGamePacker.h"

namespace {

// The smallest power of two from the sheet's smallest side on that holds `extent` pixels.
int sheetSideFor(int extent)
{
    // Starting at 128, an extent of 0 still gives 128; 300 goes through 128 and 256 and returns
    // 512.
    int side = JXAtlasPacker::kMinSheetSide;
    while (side < extent) {
        side *= 2;
    }
    return side;
}

void appendPngBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// <key>name</key> followed by the value node, in a property-list dict.
pugi::xml_node addEntry(pugi::xml_node dict, const char* key, const char* valueKind)
{
    // A dict pairs a key with the element right after it, so the value must be appended directly
    // behind its key; the readers below find it with next_sibling().
    dict.append_child("key").text().set(key);
    return dict.append_child(valueKind);
}

std::string braced(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

}  // namespace

// Settings that are too small are raised rather than refused: a padding of -3 becomes 0 and a
// largest side of 64 becomes 128.
JXAtlasPacker::JXAtlasPacker(int padding, int maxSheetSide)
    : m_padding(std::max(0, padding))
    , m_maxSheetSide(std::max(kMinSheetSide, maxSheetSide))
{
}

void JXAtlasPacker::requirePlayerPicture(const std::filesystem::path& image, const std::string& context)
{
    static constexpr char kPng[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    static constexpr char kJpeg[] = {'\xff', '\xd8', '\xff'};
    char head[sizeof kPng] = {};
    std::ifstream in(image, std::ios::binary);
    in.read(head, sizeof head);
    // A short or unreadable file leaves got below the signature length, so it fails both tests and
    // is reported like a wrong format.
    const auto got = static_cast<std::size_t>(in.gcount());
    const bool png = got >= sizeof kPng && std::memcmp(head, kPng, sizeof kPng) == 0;
    const bool jpeg = got >= sizeof kJpeg && std::memcmp(head, kJpeg, sizeof kJpeg) == 0;
    if (!png && !jpeg) {
        throw JXPackError(context + ": " + image.string() + " is not an image the packer reads (PNG or JPEG)");
    }
}

void JXAtlasPacker::add(std::int32_t spriteId, const std::filesystem::path& image, const std::string& context)
{
    requirePlayerPicture(image, context);
    std::ifstream in(image, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked before decoding: a damaged header can ask for gigabytes.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        throw JXPackError(context + ": " + image.string() + " is not an image the packer reads (PNG or JPEG)");
    }
    // pack() relies on this limit: an image that passes fits alone on a sheet of the largest side,
    // since fitSheet() adds the padding to the sheet as well as to the image.
    if (width > m_maxSheetSide || height > m_maxSheetSide) {
        throw JXPackError(context + ": " + image.string() + " is " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels, larger than an atlas sheet (" +
                          std::to_string(m_maxSheetSide) + " x " + std::to_string(m_maxSheetSide) +
                          "), and the player shows the pictures of screens and 2D levels from atlas sheets only: make it "
                          "smaller or cut it into pieces");
    }
    // The last argument asks for four channels whatever the file holds, so the rest of the class
    // can count on 4 bytes a pixel. The deleter also frees the pixels if copying them into
    // m_images throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) {
        throw JXPackError(context + ": " + image.string() + " cannot be decoded: " + stbi_failure_reason());
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    m_images.push_back({spriteId, width, height, std::vector<unsigned char>(pixels.get(), pixels.get() + size)});
}

int JXAtlasPacker::fitSheet(const std::vector<const Image*>& images, std::vector<Frame>& placed) const
{
    // The side doubles but stops at the largest, which need not be a power of two: with 1000 it
    // runs 128, 256, 512, 1000. At the largest side the loop ends even if some images are left
    // over.
    for (int side = kMinSheetSide;; side = std::min(side * 2, m_maxSheetSide)) {
        std::vector<stbrp_rect> rects(images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            // Padding is added on the right and bottom only: a 100 x 50 image with padding 2
            // claims 102 x 52.
            rects[i].w = images[i]->width + m_padding;
            rects[i].h = images[i]->height + m_padding;
        }
        // The padding after the last sprite of a row or column may stand outside the sheet.
        const int target = side + m_padding;
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(target));
        stbrp_context context;
        stbrp_init_target(&context, target, target, nodes.data(), target);
        const bool all = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;
        if (!all && side < m_maxSheetSide) {
            continue;
        }
        placed.clear();
        for (const stbrp_rect& rect : rects) {
            if (rect.was_packed) {
                const Image& image = *images[static_cast<std::size_t>(rect.id)];
                // The frame gets the image's own size, without the padding. Images that were not
                // packed stay out of placed, and pack() tries them again on the next sheet.
                placed.push_back({image.spriteId, rect.x, rect.y, image.width, image.height});
            }
        }
        return side;
    }
}

JXAtlasPacker::Sheet JXAtlasPacker::drawSheet(int side, const std::vector<Frame>& frames) const
{
    Sheet sheet;
    int usedWidth = 0;
    int usedHeight = 0;
    for (const Frame& frame : frames) {
        usedWidth = std::max(usedWidth, frame.x + frame.width);
        usedHeight = std::max(usedHeight, frame.y + frame.height);
    }
    // Each side shrinks on its own to what the frames use: on a 512 sheet, frames reaching 300 x
    // 100 give 512 x 128. The min() matters when the largest side is no power of two: a used width
    // of 900 would give 1024 where 1000 is the limit.
    sheet.width = std::min(side, sheetSideFor(usedWidth));
    sheet.height = std::min(side, sheetSideFor(usedHeight));
    sheet.frames = frames;
    const std::size_t stride = static_cast<std::size_t>(sheet.width) * 4;
    std::vector<unsigned char> canvas(stride * static_cast<std::size_t>(sheet.height), 0);
    for (const Frame& frame : frames) {
        const auto image = std::find_if(m_images.begin(), m_images.end(),
                                        [&](const Image& candidate) { return candidate.spriteId == frame.spriteId; });
        const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
        for (int row = 0; row < frame.height; ++row) {
            // Copied row by row because a canvas row can be longer than the sprite's. On a sheet
            // 128 pixels wide the stride is 512, so a frame at 10,2 starts at byte 2 * 512 + 10 *
            // 4 = 1064.
            std::memcpy(canvas.data() + static_cast<std::size_t>(frame.y + row) * stride + static_cast<std::size_t>(frame.x) * 4,
                        image->rgba.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
        }
    }
    stbi_write_png_to_func(appendPngBytes, &sheet.png, sheet.width, sheet.height, 4, canvas.data(),
                           static_cast<int>(stride));
    return sheet;
}

std::vector<JXAtlasPacker::Sheet> JXAtlasPacker::pack() const
{
    std::vector<const Image*> remaining;
    for (const Image& image : m_images) {
        remaining.push_back(&image);
    }
    std::vector<Sheet> sheets;
    while (!remaining.empty()) {
        std::vector<Frame> placed;
        const int side = fitSheet(remaining, placed);
        // Without this stop the loop would never end, as nothing would be taken out of remaining.
        if (placed.empty()) {
            // Every image fits an empty sheet of the largest side (add checked it).
            throw JXPackError("the sprite images cannot be placed on an atlas sheet");
        }
        sheets.push_back(drawSheet(side, placed));
        std::erase_if(remaining, [&](const Image* image) {
            return std::any_of(placed.begin(), placed.end(), [&](const Frame& frame) { return frame.spriteId == image->spriteId; });
        });
    }
    return sheets;
}

std::string JXAtlasPacker::frameList(const Sheet& sheet, const std::string& textureName)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node root = plist.append_child("dict");
    pugi::xml_node frames = addEntry(root, "frames", "dict");
    for (const Frame& frame : sheet.frames) {
        pugi::xml_node entry = addEntry(frames, ("JXModelSprite_ID" + std::to_string(frame.spriteId)).c_str(), "dict");
        // A sprite at 10,20 of 30 x 40 pixels is written as {{10,20},{30,40}}.
        addEntry(entry, "frame", "string").text().set(("{" + braced(frame.x, frame.y) + "," + braced(frame.width, frame.height) + "}").c_str());
        // drawSheet() neither trims nor turns a sprite, so the offset is zero, rotated is false
        // and the source size equals the frame size.
        addEntry(entry, "offset", "string").text().set("{0,0}");
        addEntry(entry, "rotated", "false");
        addEntry(entry, "sourceSize", "string").text().set(braced(frame.width, frame.height).c_str());
    }
    pugi::xml_node metadata = addEntry(root, "metadata", "dict");
    addEntry(metadata, "format", "integer").text().set(2);
    addEntry(metadata, "size", "string").text().set(braced(sheet.width, sheet.height).c_str());
    addEntry(metadata, "textureFileName", "string").text().set(textureName.c_str());
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

std::vector<std::string> JXAtlasPacker::frameNames(const std::string& frameList)
{
    std::vector<std::string> names;
    pugi::xml_document document;
    if (!document.load_buffer(frameList.data(), frameList.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype)) {
        return names;
    }
    const pugi::xml_node root = document.child("plist").child("dict");
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.child_value(), "frames") != 0) {
            continue;
        }
        // In pugixml, looking up a child of a missing node gives an empty node, so a list without
        // plist, dict or frames ends with no names.
        for (pugi::xml_node frame = key.next_sibling().child("key"); frame; frame = frame.next_sibling("key")) {
            names.emplace_back(frame.child_value());
        }
        break;
    }
    return names;
}

std::optional<std::string> JXAtlasPacker::withTextureName(const std::string& frameList, const std::string& textureName)
{
    pugi::xml_document document;
    // pugixml drops the declaration and the doctype by default; parsing them as nodes lets save()
    // write them back.
    if (!document.load_buffer(frameList.data(), frameList.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype)) {
        return std::nullopt;
    }
    const pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node metadata;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.child_value(), "metadata") == 0) {
            metadata = key.next_sibling();
        }
    }
    bool renamed = false;
    for (pugi::xml_node key = metadata.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.child_value();
        pugi::xml_node value = key.next_sibling();
        // A name that already equals textureName does not count as a change, so such a list gives
        // nullopt, like one without metadata.
        if ((name == "textureFileName" || name == "realTextureFileName") && std::strcmp(value.name(), "string") == 0 &&
            value.child_value() != textureName) {
            value.text().set(textureName.c_str());
            renamed = true;
        }
    }
    if (!renamed) {
        return std::nullopt;
    }
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}
