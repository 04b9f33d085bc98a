/*
 * Puts a password into a player executable by overwriting one fixed-length slot found by its
 * placeholder text. The password is XORed with a shared table, base64-encoded and padded, while
 * the file is mapped read-only to find the slot's offset. Checking, copying and patching all go
 * through that one search, which throws unless the placeholder occurs exactly once. Copying checks
 * the source first, then patches the copy, which is searched afresh.
 */
#include "JXPasswordSlotPatcher.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JXPasswordSlot.h"

namespace {

// Packs three bytes into 24 bits and emits them as four 6-bit alphabet indexes. One or two
// leftover bytes are padded with "=": "M" gives "TQ==" and "Ma" gives "TWE=". Empty input gives an
// empty string.
std::string base64Encode(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts through unsigned char keep a byte of 0x80 or more from being sign-extended
        // where char is signed, which would set bits belonging to its neighbours.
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

// The executable mapped read-only for the slot search: a player with debug information is a
// hundred megabytes or more, which a copy into memory would first have to fill and then scan.
class MappedExecutable {
public:
    explicit MappedExecutable(const std::string& exePath) {
        m_fd = ::open(exePath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // Opening a directory read-only can succeed, so the file type is checked as well.
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            throw std::runtime_error("Unable to read the player executable " + exePath);
        }
        m_size = static_cast<std::size_t>(info.st_size);
        // mmap refuses a length of zero. An empty file therefore keeps m_data null, and find()
        // answers npos for it.
        if (m_size == 0) return;
        void* at = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (at == MAP_FAILED) {
            throw std::runtime_error("Unable to read the player executable " + exePath);
        }
        m_data = at;
    }
    ~MappedExecutable() {
        if (m_data) ::munmap(m_data, m_size);
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would unmap the same pages and close the same descriptor a second time.
    MappedExecutable(const MappedExecutable&) = delete;
    MappedExecutable& operator=(const MappedExecutable&) = delete;

    // Offset of the first occurrence of the text at or after `from`; npos when there is none.
    std::size_t find(const std::string& text, std::size_t from = 0) const {
        if (!m_data || from >= m_size) return std::string::npos;
        const char* begin = static_cast<const char*>(m_data);
        // memmem takes explicit lengths, so zero bytes in the binary do not end the search.
        const void* at = ::memmem(begin + from, m_size - from, text.data(), text.size());
        // The offset counts from the start of the file, not from `from`, so it can be used
        // directly as a seek position.
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - begin) : std::string::npos;
    }

private:
    int m_fd = -1;
    void* m_data = nullptr;
    std::size_t m_size = 0;
};

// Where the one password slot of a player file starts; refuses a file with none or several.
std::size_t findPasswordSlot(const std::string& exePath) {
    const MappedExecutable image(exePath);
    const std::string placeholder = passwordSlotPlaceholder();
    const std::size_t at = image.find(placeholder);
    if (at == std::string::npos) {
        throw std::runtime_error("No password slot in the player executable " + exePath +
                                 " (not a jxplayer build, or one already exported)");
    }
    // Starting one byte after the first match also catches an overlapping second one.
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
        // XOR with the same table byte restores the original, so one table serves both directions.
        // The index wraps if the password outruns the table.
        scrambled[i] = static_cast<char>(static_cast<unsigned char>(scrambled[i]) ^
                                         kPasswordScrambleTable[i % kPasswordScrambleTable.size()]);
    }
    std::string slot = base64Encode(scrambled);
    // 15 bytes encode to exactly 20 characters, so the length limit keeps this resize from cutting
    // text off. A 3-byte password gives 4 characters and 16 "*".
    slot.resize(kPasswordSlotLength, '*');
    return slot;
}

void checkPasswordSlot(const std::string& exePath) {
    findPasswordSlot(exePath);
}

void copyPatchedPlayer(const std::string& exePath, const std::string& targetPath, const std::string& password) {
    const std::string slot = encodePasswordSlot(password);
    // Both the password and the source are checked before the copy, so a failure in either leaves
    // an existing target untouched.
    findPasswordSlot(exePath);
    // The kernel copies the file; only the slot's bytes pass through this process.
    std::error_code error;
    std::filesystem::copy_file(exePath, targetPath, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        throw std::runtime_error("Unable to copy the player executable " + exePath + " to " + targetPath + ": " +
                                 error.message());
    }
    patchPasswordSlot(targetPath, password);
}

// Only the slot's bytes are rewritten: the rest of the executable stays as it is on disk.
void patchPasswordSlot(const std::string& exePath, const std::string& password) {
    const std::string slot = encodePasswordSlot(password);
    const std::size_t at = findPasswordSlot(exePath);
    // Opening for both reading and writing keeps the contents; output mode alone would truncate
    // the executable.
    std::fstream out(exePath, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(slot.data(), static_cast<std::streamsize>(slot.size()));
    // Flushing before the test brings out errors from buffered bytes. A failed open or seek also
    // leaves the stream failed, so the one check covers every step.
    out.flush();
    if (!out) throw std::runtime_error("Unable to write the player executable " + exePath);
}
