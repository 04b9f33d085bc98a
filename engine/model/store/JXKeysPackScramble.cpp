#include "JXKeysPackScramble.h"

#include <zlib.h>

namespace {
// Mixed into every block so that an empty "User ID" still gives a table that is not all zeros.
constexpr std::string_view kSalt = "jxplayer Keys.pack";
}  // namespace

std::array<uint8_t, 64> deriveKeysPackTable(std::string_view userId) {
    std::array<uint8_t, 64> table{};
    // Sixteen CRC-32 words, each over salt, block index and the text, stored little-endian so
    // the table is the same on every host.
    for (unsigned block = 0; block < 16; ++block) {
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(kSalt.data()), static_cast<uInt>(kSalt.size()));
        const Bytef index = static_cast<Bytef>(block);
        crc = crc32(crc, &index, 1);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(userId.data()), userId.size());
        for (unsigned byte = 0; byte < 4; ++byte) {
            table[block * 4 + byte] = static_cast<uint8_t>((crc >> (8 * byte)) & 0xFF);
        }
    }
    return table;
}
