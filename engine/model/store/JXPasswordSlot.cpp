#include "JXPasswordSlot.h"

#include <cstdint>
#include <cstdlib>

#include "base/Base64.h"

namespace {

// The slot the packer patches in a copy of the executable. "used" keeps it through optimisation
// and the linker; volatile keeps the compiler from folding reads of the unpatched text into code,
// which would make the patched bytes invisible to the program. Stripping removes symbols only,
// never these bytes.
__attribute__((used))
volatile const char gPasswordSlot[kPasswordSlotLength + 1] = "%%BUNDLE_LOCK_SLOT%%";

// Base64 as the platform decodes it: characters outside the alphabet skipped, "=" ends the data.
std::string base64Decode(std::string_view text) {
    unsigned char* bytes = nullptr;
    const int length = fw::base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<unsigned int>(text.size()), &bytes);
    std::string out(reinterpret_cast<const char*>(bytes), bytes ? static_cast<std::size_t>(length) : 0);
    std::free(bytes);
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
