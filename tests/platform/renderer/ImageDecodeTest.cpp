// Decoding refuses an image whose header asks for more than a texture can hold, before any
// pixel memory is asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <zlib.h>

#include "renderer/Image.h"

namespace {

void appendBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void appendChunk(std::string& out, const std::string& type, const std::string& data)
{
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A PNG of the given size whose pixel data is a single empty stored block: only the header matters.
std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, not interlaced
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", std::string("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11));
    appendChunk(png, "IEND", "");
    return png;
}

TEST(ImageDecode, AHeaderLargerThanATextureIsRefusedBeforeDecoding)
{
    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{23000, 23000}, {16385, 1}, {1, 16385}}) {
        const std::string png = pngHeaderOnly(width, height);
        fw::Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()))
            << width << " x " << height;
        EXPECT_EQ(image.getDataLen(), 0u);
    }
}

}  // namespace
