/*
 * Turns the bytes of an icon into pixels. load reads the whole file into memory and hands it to
 * decode, which recognises an .ico container by its first six bytes and passes anything else to
 * ImageDecoder. In a container the widest entry is chosen, and its bytes go to ImageDecoder when
 * they begin with the PNG signature, otherwise to the bitmap reader. The caller's outputs are
 * written only once an image has passed its checks, so a false return leaves them as they were.
 */
#include "gl/IconLoader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "renderer/ImageDecoder.h"

namespace fw {

namespace {

uint32_t le16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift: as a plain int, a top byte of 128 or more would be
// shifted into the sign bit.
uint32_t iconLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool decodeIconImage(const unsigned char* data, size_t size, std::vector<unsigned char>* rgba, int* width,
                     int* height) {
    WholeImageRows rows;
    std::string why;
    if (!ImageDecoder::decode(data, size, rows, &why)) return false;
    *rgba = std::move(rows.pixels);
    *width = rows.header.width;
    *height = rows.header.height;
    return true;
}

// A device-independent bitmap as stored in .ico files: the height counts the colour rows and the
// AND-mask rows; rows run bottom to top.
bool decodeIconBitmap(const unsigned char* data, size_t size, std::vector<unsigned char>* rgba, int* width,
                      int* height) {
    if (size < 40) return false;
    const uint32_t headerSize = iconLe32(data);
    const auto w = static_cast<int32_t>(iconLe32(data + 4));
    // A 32-pixel icon stores 64 here. A negative height, which marks rows stored top to bottom,
    // stays negative or becomes 0 and is refused below.
    const auto h = static_cast<int32_t>(iconLe32(data + 8)) / 2;
    const uint32_t bits = le16(data + 14);
    const uint32_t compression = iconLe32(data + 16);
    // The limit of 1024 on each side also keeps the size products below small, at most 4 MB of
    // pixels.
    if (headerSize < 40 || headerSize > size || w <= 0 || h <= 0 || w > 1024 || h > 1024 || compression != 0 ||
        (bits != 32 && bits != 24)) {
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 33 pixels of 24 bits take 99 bytes, stored as 100.
    // The mask has one bit per pixel with the same padding, so those 33 pixels take 8 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bits / 8) + 3) & ~static_cast<size_t>(3);
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    // Only a 24-bit image must have its mask present; a 32-bit one takes alpha from its pixels, so
    // it loads even if the mask is cut off.
    const size_t needed = headerSize + stride * static_cast<size_t>(h) + (bits == 24 ? maskStride * static_cast<size_t>(h) : 0);
    if (needed > size) return false;
    const unsigned char* pixels = data + headerSize;
    const unsigned char* mask = pixels + stride * static_cast<size_t>(h);
    rgba->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = pixels + stride * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            unsigned char* out = &(*rgba)[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            const unsigned char* in = row + static_cast<size_t>(x) * (bits / 8);
            // Pixels are stored blue, green, red.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (bits == 32) {
                out[3] = in[3];
            } else {
                const unsigned char* maskRow = mask + maskStride * static_cast<size_t>(h - 1 - y);
                // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
                // A set bit means transparent.
                const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
                out[3] = transparent ? 0 : 255;
            }
        }
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace

bool IconLoader::load(const std::string& path, std::vector<unsigned char>* rgba, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), rgba, width, height);
}

bool IconLoader::decode(const unsigned char* data, size_t size, std::vector<unsigned char>* rgba, int* width,
                        int* height) {
    // The size test comes first, so the header reads stay inside the data.
    const bool isIco = size >= 6 && le16(data) == 0 && le16(data + 2) == 1 && le16(data + 4) > 0;
    if (!isIco) return decodeIconImage(data, size, rgba, width, height);
    const uint32_t count = le16(data + 4);
    if (6 + static_cast<size_t>(count) * 16 > size) return false;
    // The largest image (a width byte of 0 means 256).
    const unsigned char* best = nullptr;
    uint32_t bestWidth = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + i * 16;
        const uint32_t w = entry[0] == 0 ? 256 : entry[0];
        // A tie keeps the earlier entry. Widths are at least 1 and count is above 0, so best is
        // set when the loop ends.
        if (w > bestWidth) {
            bestWidth = w;
            best = entry;
        }
    }
    const uint32_t length = iconLe32(best + 8);
    const uint32_t offset = iconLe32(best + 12);
    // Compared by subtraction, because offset + length could wrap around in 32 bits and pass.
    if (offset > size || length > size - offset) return false;
    const unsigned char* image = data + offset;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= 8 && std::memcmp(image, kPng, 8) == 0) return decodeIconImage(image, length, rgba, width, height);
    return decodeIconBitmap(image, length, rgba, width, height);
}

}  // namespace fw
