/*
 * Filters the name byte by byte, then shortens it, and tests what is left last, so an empty result
 * also gets the fallback.
 */
#include "JXExecutableName.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace {

constexpr std::size_t kMaxNameBytes = 64;
const char* const kFallbackName = "jxplayer";

bool keptAscii(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; }

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string safeExecutableName(const std::string& name)
{
    std::string safe;
    for (const char character : name) {
        const auto c = static_cast<unsigned char>(character);
        // Only the start is stripped: " .x" becomes "_.x".
        if (safe.empty() && (c == '.' || c == '-')) {
            continue;
        }
        safe += (c >= 0x80 || keptAscii(c)) ? character : '_';
    }
    if (safe.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // safe[cut] is the first byte dropped: 63 letters and a two-byte character make 65 bytes,
        // so the cut moves from 64 to 63.
        while (cut > 0 && isContinuationByte(static_cast<unsigned char>(safe[cut]))) {
            --cut;
        }
        safe.resize(cut);
    }
    // "//" has become "__" here and gives the fallback.
    const bool hasLetterOrDigit = std::any_of(safe.begin(), safe.end(), [](char character) {
        const auto c = static_cast<unsigned char>(character);
        return c >= 0x80 || std::isalnum(c);
    });
    return hasLetterOrDigit ? safe : kFallbackName;
}
