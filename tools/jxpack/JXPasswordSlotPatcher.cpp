#include "JXPasswordSlotPatcher.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "JXPasswordSlot.h"

namespace {

std::string base64Encode(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The whole file in one read: a player with debug information is tens of megabytes, too many
// to take a byte at a time through a stream iterator.
std::string readExecutable(const std::string& exePath) {
    std::ifstream in(exePath, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) throw std::runtime_error("Unable to read the player executable " + exePath);
    std::string image(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(image.data(), size)) {
        throw std::runtime_error("Unable to read the player executable " + exePath);
    }
    return image;
}

// Where the one password slot of a player image starts; refuses an image with none or several.
std::size_t findPasswordSlot(const std::string& image, const std::string& exePath) {
    const std::string placeholder = passwordSlotPlaceholder();
    const std::size_t at = image.find(placeholder);
    if (at == std::string::npos) {
        throw std::runtime_error("No password slot in the player executable " + exePath +
                                 " (not a jxplayer build, or one already exported)");
    }
    if (image.find(placeholder, at + 1) != std::string::npos) {
        throw std::runtime_error("More than one password slot in the player executable " + exePath);
    }
    return at;
}

}  // namespace

std::string encodePasswordSlot(const std::string& password) {
    if (password.size() > kMaxArchivePasswordLength) {
        throw std::invalid_argument("The archive password is longer than 15 bytes");
    }
    std::string scrambled = password;
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<char>(static_cast<unsigned char>(scrambled[i]) ^
                                         kPasswordScrambleTable[i % kPasswordScrambleTable.size()]);
    }
    std::string slot = base64Encode(scrambled);
    slot.resize(kPasswordSlotLength, '*');
    return slot;
}

std::string readPatchedPlayer(const std::string& exePath, const std::string& password) {
    const std::string slot = encodePasswordSlot(password);
    std::string image = readExecutable(exePath);
    image.replace(findPasswordSlot(image, exePath), slot.size(), slot);
    return image;
}

// Only the slot's bytes are rewritten: the rest of the executable stays as it is on disk.
void patchPasswordSlot(const std::string& exePath, const std::string& password) {
    const std::string slot = encodePasswordSlot(password);
    const std::size_t at = findPasswordSlot(readExecutable(exePath), exePath);
    std::fstream out(exePath, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(slot.data(), static_cast<std::streamsize>(slot.size()));
    out.flush();
    if (!out) throw std::runtime_error("Unable to write the player executable " + exePath);
}
