/*
 * Tests a text slot of fixed length inside the executable that carries an encoded password. The
 * first tests cover encoding and decoding alone, then the unpatched slot in the running binary.
 * The end-to-end test copies its own executable, patches the copy and starts it with an
 * environment variable and a filter, so that the probe test in the copy prints what it decodes. It
 * reads its own binary through /proc/self/exe and therefore needs Linux.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"

namespace fs = std::filesystem;

namespace {

// Sized to the file and filled in one read: the files are whole test executables (a hundred MB
// in the sanitizer build), which a growing buffer would copy again and again.
std::string readPlayer(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Moves on by one character after a hit, so overlapping matches count as well: "aa" occurs twice
// in "aaa".
std::size_t countOccurrences(const std::string& haystack, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// Collects standard output only and ignores the exit status. If the pipe cannot be opened the
// result is empty, which fails the caller's search for the expected text.
std::string runAndCapture(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    pclose(pipe);
    return output;
}

}  // namespace

TEST(PasswordSlot, EncodedPasswordsDecodeBack) {
    // Lengths run from 0 to 15 bytes, the longest that fits; 16 must throw. The last entry gives
    // its length explicitly because it contains a zero byte, at which a plain literal would end.
    const std::vector<std::string> passwords = {"",       "a",       "ab", "abc",
                                                "secret", "123456789012345",
                                                std::string("\x5A\xC3\x00\xFF", 4)};
    for (const std::string& password : passwords) {
        const std::string slot = encodePasswordSlot(password);
        EXPECT_EQ(slot.size(), kPasswordSlotLength);
        EXPECT_EQ(descramblePassword(slot), password) << slot;
    }
    EXPECT_THROW(encodePasswordSlot("1234567890123456"), std::invalid_argument);
}

TEST(PasswordSlot, PaddingOutsideTheAlphabetIsIgnored) {
    const std::string bare = encodePasswordSlot("secret").substr(0, 8);  // 6 bytes fill 8 characters
    // Confirms that the eight characters are all data, so each padding tried below is added by the
    // test itself.
    ASSERT_EQ(bare.find('*'), std::string::npos);
    const std::string expected = descramblePassword(bare);
    EXPECT_EQ(expected, "secret");
    for (const std::string& padded :
         {bare + std::string(12, '*'), bare + std::string(12, '\0'), bare + "!!.. ##%%$$&&()",
          bare.substr(0, 4) + "*\n" + bare.substr(4)}) {
        EXPECT_EQ(descramblePassword(padded), expected) << padded;
    }
    // Anything after "=" is not data.
    const std::string withEnd = encodePasswordSlot("pw");
    // Without an end mark in the slot, the substr() below would not cut where the test means it
    // to.
    ASSERT_NE(withEnd.find('='), std::string::npos);
    std::string trailing = withEnd.substr(0, withEnd.find('=') + 1) + "QUJD";
    EXPECT_EQ(descramblePassword(trailing), "pw");
}

TEST(PasswordSlot, UnpatchedExecutableHoldsThePlaceholderOnce) {
    EXPECT_EQ(passwordSlotText(), passwordSlotPlaceholder());
    EXPECT_EQ(passwordSlotPlaceholder().size(), kPasswordSlotLength);
    // The placeholder function must not leave a second copy of the text in the binary, or the
    // patcher, which insists on exactly one, would refuse it.
    EXPECT_EQ(countOccurrences(readPlayer("/proc/self/exe"), passwordSlotPlaceholder()), 1u);
}

// Prints the password of this executable's slot when asked to by the test below, which runs a
// patched copy of this executable.
TEST(PasswordSlot, ProbeOfAPatchedCopy) {
    // Skipped in a normal run; only the patched copy is started with this variable set.
    if (std::getenv("JX_PASSWORD_SLOT_PROBE") == nullptr) GTEST_SKIP() << "run by PatchedCopy";
    std::cout << "slot password: [" << descramblePassword(passwordSlotText()) << "]" << std::endl;
}

TEST(PasswordSlot, PatchedCopyReadsItsPassword) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("jx_slot_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Resolves the link to the real path, so the copy is made from the executable file itself.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> copies = {(dir / "player").string()};
    fs::copy_file(self, copies[0]);
    // Stripping removes symbols, never the slot.
    if (std::system("command -v strip >/dev/null 2>&1") == 0) {
        copies.push_back((dir / "player-stripped").string());
        fs::copy_file(self, copies[1]);
        ASSERT_EQ(std::system(("strip --strip-all '" + copies[1] + "'").c_str()), 0);
    }
    for (const std::string& copy : copies) {
        ASSERT_EQ(countOccurrences(readPlayer(copy), passwordSlotPlaceholder()), 1u) << copy;
        patchPasswordSlot(copy, "open sesame");
        EXPECT_EQ(countOccurrences(readPlayer(copy), passwordSlotPlaceholder()), 0u);
        const std::string output = runAndCapture("JX_PASSWORD_SLOT_PROBE=1 '" + copy +
                                                 "' --gtest_filter=PasswordSlot.ProbeOfAPatchedCopy");
        EXPECT_NE(output.find("slot password: [open sesame]"), std::string::npos) << output;
        // A patched copy has no slot left to patch.
        EXPECT_THROW(patchPasswordSlot(copy, "again"), std::runtime_error);
    }
    fs::remove_all(dir);
}

// Zero or two placeholders both make the patcher throw, since it could not tell which place to
// write.
TEST(PasswordSlot, PatcherNeedsExactlyOnePlaceholder) {
    const fs::path dir = fs::temp_directory_path() / ("jx_slot2_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string twice = (dir / "twice").string();
    {
        std::ofstream out(twice, std::ios::binary);
        out << "head" << passwordSlotPlaceholder() << "middle" << passwordSlotPlaceholder();
    }
    EXPECT_THROW(patchPasswordSlot(twice, "pw"), std::runtime_error);
    EXPECT_THROW(patchPasswordSlot((dir / "absent").string(), "pw"), std::runtime_error);
    // This file is unsuitable as well, yet the error is about the password: its length is checked
    // before the placeholders are.
    EXPECT_THROW(patchPasswordSlot(twice, "1234567890123456"), std::invalid_argument);
    fs::remove_all(dir);
}
