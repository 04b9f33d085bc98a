#include "JXPasswordSlot.h"

#include <cstdint>

namespace {

// The slot the packer patches in a copy of the executable. "used" keeps it through optimisation
// and the linker; volatile keeps the compiler from folding reads of the unpatched text into code,
// which would make the patched bytes invisible to the program. Stripping removes symbols only,
// never these bytes.
__attribute__((used, section(".rodata.jx_password_slot")))
volatile const char gPasswordSlot[kPasswordSlotLength + 1] = "%%BUNDLE_LOCK_SLOT%%";

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Base64 decode as the framework does it: characters outside the standard alphabet are skipped,
// "=" ends the data, a trailing group of fewer than 2 characters yields nothing.
std::string base64Decode(std::string_view text) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        if (ch == '=') break;
        const int v = base64Value(static_cast<unsigned char>(ch));
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            out.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) {
        out.push_back(static_cast<char>((bits >> 4) & 0xFF));
    } else if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xFF));
        out.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    return out;
}

}  // namespace

std::string passwordSlotText() {
    std::string text(kPasswordSlotLength, '\0');
    for (std::size_t i = 0; i < kPasswordSlotLength; ++i) text[i] = gPasswordSlot[i];
    return text;
}

std::string passwordSlotPlaceholder() {
    std::string text = "%%";
    text += "BUNDLE_LOCK_SLOT";
    text += "%%";
    return text;
}

std::string descramblePassword(std::string_view slotText) {
    std::string password = base64Decode(slotText);
    for (std::size_t i = 0; i < password.size(); ++i) {
        password[i] = static_cast<char>(static_cast<unsigned char>(password[i]) ^
                                        kPasswordScrambleTable[i % kPasswordScrambleTable.size()]);
    }
    return password;
}
