/*
 * Decodes Base64 by shifting 6 bits per character into an accumulator and taking a byte out as
 * soon as 8 are there.
 */
#include "base/Base64.h"

#include <cstdlib>

namespace fw {
namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    if (!out) return 0;
    *out = nullptr;
    if (!in) return 0;
    // Every 4 characters give at most 3 bytes; one spare byte keeps malloc(0) out of the way.
    auto* buffer = static_cast<unsigned char*>(std::malloc(inLength / 4 * 3 + 3));
    if (!buffer) return 0;
    int length = 0;
    unsigned int bits = 0;
    int bitCount = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        if (in[i] == '=') break;
        const int v = sextet(in[i]);
        if (v < 0) continue;
        // Old bits may run off the top, as fewer than 8 are still pending here. "TQ==" gives 19
        // and 16, so 12 bits holding 1232; shifted right by 4 that is 77, "M", and the last 4 bits
        // are dropped.
        bits = (bits << 6) | static_cast<unsigned int>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            buffer[length++] = static_cast<unsigned char>((bits >> bitCount) & 0xFF);
        }
    }
    *out = buffer;
    return length;
}

}  // namespace fw
