#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "JXArchivePrefetch.h"
#include "JXArchiveReader.h"
#include "JXArchiveWriter.h"
#include "JXPasswordSlotPatcher.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("jx_archive_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Several chunks of half-compressible bytes, so that inflating spans many reads.
std::string largeContent() {
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 70000; ++i) {
        bytes.push_back(static_cast<char>(i % 3 == 0 ? random() & 0xFF : 'a' + i % 26));
    }
    return bytes;
}

const std::vector<std::pair<std::string, std::string>>& sampleEntries() {
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"Keys.pack", "value\nClass Name\nid\n"},
        {"JXModelSound.0.attributes.pack", largeContent()},
        {"JXModelSound.0.connections.pack", ""},
        {"JXModelFont.0.attributes.pack", std::string("\x81\x01\x02", 3)},
    };
    return entries;
}

// Entries inside and after folders, among them an empty folder, all under "pw".
std::string writeWalkArchive(const TempDir& dir) {
    const std::string path = dir.file("walk.pkg");
    JXArchiveWriter writer(path, "pw");
    writer.addFolder("sub");
    writer.addEntry("sub/inner.pack", "inner");
    writer.addEntry("top.pack", "top");
    writer.addFolder("empty/");
    writer.addEntry("last.pack", "last");
    writer.close();
    return path;
}

// The entries, in their order, as "data.pkg" under the password; its path.
std::string writeEntries(const TempDir& dir, const std::string& password,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = dir.file("data.pkg");
    JXArchiveWriter writer(path, password);
    for (const auto& [name, bytes] : entries) writer.addEntry(name, bytes);
    writer.close();
    return path;
}

std::string writeSample(const TempDir& dir, const std::string& password) {
    return writeEntries(dir, password, sampleEntries());
}

// readEntry into a text; nullopt-like false when absent.
bool readText(JXArchiveReader& reader, const std::string& name, const std::string& password,
              std::string& text) {
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = -1;
    const bool found = reader.readEntry(name, data, length, password);
    text.assign(reinterpret_cast<const char*>(data.get()), static_cast<std::size_t>(length));
    EXPECT_EQ(data == nullptr, length == 0);
    return found;
}

// readEntryReusingBuffer into a text.
bool readReusedText(JXArchiveReader& reader, const std::string& name, const std::string& password,
                    std::string& text) {
    const unsigned char* data = nullptr;
    std::int32_t length = -1;
    const bool found = reader.readEntryReusingBuffer(name, data, length, password);
    text.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    EXPECT_EQ(data == nullptr, length == 0);
    return found;
}

std::string raisedText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing raised)";
}

// An entry handed over in pieces, awaited to its end, into a text, and then ended; false when the
// prefetch hands nothing over or its read fails part-way. Each piece follows the one before it in
// the content, and only the last is marked so.
bool prefetchHandedOver(JXArchivePrefetch& prefetch, const std::string& name, std::string& text) {
    text.clear();
    JXArchivePrefetch::Piece piece;
    if (!prefetch.handOverInPieces(name, piece)) {
        EXPECT_TRUE(piece.buffer == nullptr && piece.length == 0) << name;
        return false;
    }
    bool whole = true;
    for (;;) {
        EXPECT_EQ(piece.start, text.size()) << name;
        EXPECT_EQ(piece.buffer == nullptr, piece.length == 0) << name;
        text.append(reinterpret_cast<const char*>(piece.buffer.get()), piece.length);
        if (piece.last || !(whole = prefetch.awaitNextPiece(piece))) break;
    }
    prefetch.endPieces(piece);
    return whole;
}

}  // namespace

// Plain and AES-256 archives read back the same, whatever password opens plain entries.
class ArchiveRoundTrip : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ArchiveRoundTrip, ReadsEveryEntryWholeAndTwice) {
    const auto& [writePassword, readPassword] = GetParam();
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, writePassword));
    for (const auto& [name, bytes] : sampleEntries()) {
        for (int time = 0; time < 2; ++time) {
            std::string text;
            ASSERT_TRUE(readText(reader, name, readPassword, text)) << name;
            EXPECT_EQ(text, bytes) << name << " read " << time + 1;
        }
    }
}

// One kept buffer serves entries that grow, shrink and are empty, in either order, and again
// after it was released.
TEST_P(ArchiveRoundTrip, ReadsEveryEntryIntoOneReusedBuffer) {
    const auto& [writePassword, readPassword] = GetParam();
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, writePassword));
    std::vector<std::pair<std::string, std::string>> entries = sampleEntries();
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [name, bytes] : entries) {
            std::string text;
            ASSERT_TRUE(readReusedText(reader, name, readPassword, text)) << name;
            EXPECT_EQ(text, bytes) << name << " in pass " << pass;
        }
        std::reverse(entries.begin(), entries.end());
        if (pass == 1) reader.releaseReusedBuffer();
    }
}

INSTANTIATE_TEST_SUITE_P(Passwords, ArchiveRoundTrip,
                         ::testing::Values(std::make_pair(std::string(), std::string()),
                                           std::make_pair(std::string(), std::string("any")),
                                           std::make_pair(std::string("secret"), std::string("secret")),
                                           std::make_pair(std::string("123456789012345"),
                                                          std::string("123456789012345"))));

TEST(ArchiveReader, MissingEntryIsFalseWithNoData) {
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, "pw"));
    std::unique_ptr<unsigned char[]> data(new unsigned char[4]);
    std::int32_t length = 9;
    EXPECT_FALSE(reader.readEntry("JXModelCamera.0.attributes.pack", data, length, "pw"));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(reader.readEntry("keys.pack", data, length, "pw"));  // exact case only

    // The reused buffer's last bytes are not handed out for a missing entry.
    std::string text;
    ASSERT_TRUE(readReusedText(reader, "Keys.pack", "pw", text));
    const unsigned char* kept = nullptr;
    EXPECT_FALSE(reader.readEntryReusingBuffer("keys.pack", kept, length, "pw"));
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(ArchiveReader, WalkSkipsFoldersAndKeepsItsCursor) {
    TempDir dir;
    JXArchiveReader reader(writeWalkArchive(dir));
    EXPECT_EQ(reader.firstEntryName("pw"), "sub/inner.pack");
    EXPECT_EQ(reader.nextEntryName("pw"), "top.pack");
    EXPECT_EQ(reader.nextEntryName("pw"), "last.pack");
    EXPECT_EQ(reader.nextEntryName("pw"), "");
    EXPECT_EQ(reader.nextEntryName("pw"), "");
    // A new walk starts over.
    EXPECT_EQ(reader.firstEntryName("pw"), "sub/inner.pack");
}

TEST(ArchiveReader, LocateAndReadMoveTheCursorAFailedLocateDoesNot) {
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, "pw"));
    const auto& entries = sampleEntries();

    // The entry a walk just opened is read from its start, and the walk continues after it.
    const std::string first = reader.firstEntryName("pw");
    ASSERT_EQ(first, entries[0].first);
    EXPECT_TRUE(reader.locateEntry(first, "pw"));
    std::string text;
    ASSERT_TRUE(readText(reader, first, "pw", text));
    EXPECT_EQ(text, entries[0].second);
    EXPECT_EQ(reader.nextEntryName("pw"), entries[1].first);

    EXPECT_FALSE(reader.locateEntry("absent.pack", "pw"));
    EXPECT_EQ(reader.nextEntryName("pw"), entries[2].first);

    // Reading an earlier entry puts the walk back after that entry.
    ASSERT_TRUE(readText(reader, entries[0].first, "pw", text));
    EXPECT_EQ(reader.nextEntryName("pw"), entries[1].first);
    ASSERT_TRUE(readText(reader, entries[1].first, "pw", text));
    EXPECT_EQ(text, entries[1].second);
    EXPECT_EQ(reader.nextEntryName("pw"), entries[2].first);
    EXPECT_EQ(reader.getCurrentEntryName(), entries[2].first);
}

// The walk that opens nothing gives the same names and keeps the same cursor; an entry's errors
// (here a wrong password) show only when it is read.
TEST(ArchiveReader, UnopenedWalkMatchesTheOpeningWalk) {
    TempDir dir;
    JXArchiveReader reader(writeWalkArchive(dir));
    std::vector<std::string> opened;
    for (std::string name = reader.firstEntryName("pw"); !name.empty(); name = reader.nextEntryName("pw")) {
        opened.push_back(name);
    }
    std::vector<std::string> unopened;
    for (std::string name = reader.firstEntryNameUnopened(); !name.empty(); name = reader.nextEntryNameUnopened()) {
        unopened.push_back(name);
    }
    EXPECT_EQ(unopened, opened);
    EXPECT_EQ(unopened, (std::vector<std::string>{"sub/inner.pack", "top.pack", "last.pack"}));
    EXPECT_EQ(reader.nextEntryNameUnopened(), "");
    // The names listed at once are the walk's, and listing them leaves the cursor alone.
    EXPECT_EQ(reader.firstEntryNameUnopened(), "sub/inner.pack");
    EXPECT_EQ(reader.walkEntryNames(), opened);
    EXPECT_EQ(reader.nextEntryNameUnopened(), "top.pack");
    EXPECT_EQ(reader.nextEntryNameUnopened(), "last.pack");

    // A wrong password passes the walk; the read raises.
    EXPECT_EQ(reader.firstEntryNameUnopened(), "sub/inner.pack");
    std::string text;
    EXPECT_EQ(raisedText([&] { readText(reader, "sub/inner.pack", "wrong", text); }),
              "Unable to open a file: Error P17");
    // The read leaves the cursor on the entry read, so the walk continues after it.
    ASSERT_TRUE(readText(reader, "top.pack", "pw", text));
    EXPECT_EQ(text, "top");
    EXPECT_EQ(reader.nextEntryNameUnopened(), "last.pack");
    // An entry the opening walk left open is closed by the walk that opens nothing.
    EXPECT_EQ(reader.firstEntryName("pw"), "sub/inner.pack");
    EXPECT_EQ(reader.nextEntryNameUnopened(), "top.pack");
    ASSERT_TRUE(readText(reader, "sub/inner.pack", "pw", text));
    EXPECT_EQ(text, "inner");
    EXPECT_EQ(reader.nextEntryNameUnopened(), "top.pack");

    writeFile(dir.file("empty.pkg"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    JXArchiveReader empty(dir.file("empty.pkg"));
    EXPECT_EQ(raisedText([&] { empty.firstEntryNameUnopened(); }), "Unable to locate the first file: Bad archive");
}

TEST(ArchiveReader, WrongOrMissingPasswordRaisesErrorP17) {
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, "secret"));
    const std::string expected = "Unable to open a file: Error P17";
    for (const std::string password : {"wrong", "", "secret!"}) {
        std::string text;
        EXPECT_EQ(raisedText([&] { readText(reader, "Keys.pack", password, text); }), expected)
            << "password '" << password << "'";
        EXPECT_THROW(readText(reader, "Keys.pack", password, text), JXArchivePasswordError);
        EXPECT_EQ(raisedText([&] { reader.firstEntryName(password); }), expected);
    }
    // The reader stays usable with the right password.
    std::string text;
    ASSERT_TRUE(readText(reader, "Keys.pack", "secret", text));
    EXPECT_EQ(text, sampleEntries()[0].second);
}

TEST(ArchiveReader, OverlongNameIsAnInvalidParameter) {
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, ""));
    EXPECT_FALSE(reader.locateEntry(std::string(255, 'a'), ""));
    EXPECT_EQ(raisedText([&] { reader.locateEntry(std::string(256, 'a'), ""); }),
              "Unable to locate the file: Invalid parameter");
}

TEST(ArchiveReader, UnreadableFilesRaiseTheOpenError) {
    TempDir dir;
    std::mt19937 random(11);
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>(random() & 0xFF));
    writeFile(dir.file("noise.pkg"), noise);
    const std::string archive = readFile(writeSample(dir, "pw"));
    writeFile(dir.file("cut.pkg"), archive.substr(0, archive.size() - 30));
    // The end record claims a second disk (its "number of this disk" field).
    std::string multiDisk = archive;
    const std::size_t endRecord = multiDisk.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(endRecord, std::string::npos);
    multiDisk[endRecord + 4] = 1;
    writeFile(dir.file("multidisk.pkg"), multiDisk);

    // The archive library's own text where errno says nothing ("Success").
    const std::pair<const char*, const char*> cases[] = {
        {"noise.pkg", "Unable to open the archive: Not a zip archive"},
        {"cut.pkg", nullptr},
        {"multidisk.pkg", "Unable to open the archive: Multi-disk zip archives not supported"},
        {"absent.pkg", "Unable to open the archive: No such file or directory"},
    };
    for (const auto& [name, text] : cases) {
        try {
            JXArchiveReader reader(dir.file(name));
            ADD_FAILURE() << name << " opened";
        } catch (const std::system_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Unable to open the archive: ", 0), 0u)
                << error.what();
            EXPECT_EQ(std::string(error.what()).find("Success"), std::string::npos) << error.what();
            if (text != nullptr) {
                EXPECT_STREQ(error.what(), text);
            }
            EXPECT_EQ(error.code().value(), std::string(name) == "absent.pkg" ? ENOENT : EINVAL) << name;
        }
    }
}

TEST(ArchiveReader, EmptyArchiveHasNoFirstEntry) {
    TempDir dir;
    // An end-of-central-directory record alone: an archive without entries.
    writeFile(dir.file("empty.pkg"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    JXArchiveReader reader(dir.file("empty.pkg"));
    EXPECT_EQ(reader.nextEntryName(""), "");
    EXPECT_EQ(reader.getCurrentEntryName(), "");
    EXPECT_FALSE(reader.locateEntry("Keys.pack", ""));
    EXPECT_EQ(raisedText([&] { reader.firstEntryName(""); }),
              "Unable to locate the first file: Bad archive");
}

namespace {

// Offset of the first entry's data: after the 30-byte local header, its name and extra field.
std::size_t firstEntryDataOffset(const std::string& archive) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(archive[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(archive[at + 1])) << 8;
    };
    return 30 + u16(26) + u16(28);
}

}  // namespace

TEST(ArchiveReader, AlteredEncryptedDataIsADamagedEntry) {
    // The authentication code fails: a damaged entry, not a wrong password (a wrong password
    // fails the password check when the entry opens).
    TempDir dir;
    JXArchiveWriter writer(dir.file("one.pkg"), "pw");
    writer.addEntry("big.pack", largeContent());
    writer.close();
    std::string archive = readFile(dir.file("one.pkg"));
    // Past the 16-byte salt and the 2-byte password check.
    archive[firstEntryDataOffset(archive) + 18 + 100] ^= 0x55;
    writeFile(dir.file("one.pkg"), archive);

    JXArchiveReader reader(dir.file("one.pkg"));
    std::string text;
    EXPECT_EQ(raisedText([&] { readText(reader, "big.pack", "pw", text); }),
              "Unable to read the file: Bad archive");
    EXPECT_EQ(raisedText([&] { readReusedText(reader, "big.pack", "pw", text); }),
              "Unable to read the file: Bad archive");
}

namespace {

// Writes a 32-bit little-endian value into the archive at an offset.
void putU32(std::string& archive, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// readEntry allocates the entry's buffer at the size the directory states: a size that lies, in
// either direction or beyond all reason, still yields the entry's true bytes or a read error.
TEST(ArchiveReader, MisstatedEntrySizesReadTrueBytesOrRaise) {
    TempDir dir;
    const std::string content = largeContent();
    const auto size = static_cast<std::uint32_t>(content.size());
    const std::uint32_t statedSizes[] = {0, 1, size - 1, size + 1, size * 4, 0x7FFFFFFFu, 0xFFFFFFF0u};
    for (const std::string password : {"", "pw"}) {
        JXArchiveWriter writer(dir.file("one.pkg"), password);
        writer.addEntry("big.pack", content);
        writer.close();
        const std::string original = readFile(dir.file("one.pkg"));
        const std::size_t central = original.rfind(std::string("PK\x01\x02", 4));
        ASSERT_NE(central, std::string::npos);
        for (const std::uint32_t stated : statedSizes) {
            std::string archive = original;
            putU32(archive, 22, stated);            // local header
            putU32(archive, central + 24, stated);  // central directory
            writeFile(dir.file("lying.pkg"), archive);
            try {
                JXArchiveReader reader(dir.file("lying.pkg"));
                std::string text;
                for (int time = 0; time < 2; ++time) {
                    ASSERT_TRUE(readText(reader, "big.pack", password, text));
                    EXPECT_EQ(text, content) << "stated " << stated << ", password '" << password << "'";
                    ASSERT_TRUE(readReusedText(reader, "big.pack", password, text));
                    EXPECT_EQ(text, content) << "reused, stated " << stated << ", password '" << password << "'";
                }
            } catch (const std::exception& error) {
                EXPECT_EQ(std::string(error.what()).rfind("Unable to ", 0), 0u) << error.what();
            }
        }
    }
}

TEST(ArchiveReader, DamagedArchivesRaiseButNeverCrash) {
    TempDir dir;
    for (const std::string password : {"", "pw"}) {
        const std::string original = readFile(writeSample(dir, password));
        std::mt19937 random(password.size() + 3);
        for (int round = 0; round < 150; ++round) {
            std::string damaged = original;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i) {
                damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
            }
            writeFile(dir.file("damaged.pkg"), damaged);
            try {
                JXArchiveReader reader(dir.file("damaged.pkg"));
                for (std::string name = reader.firstEntryName(password); !name.empty();
                     name = reader.nextEntryName(password)) {
                    std::string text;
                    readText(reader, name, password, text);
                }
            } catch (const std::exception& error) {
                const std::string what = error.what();
                EXPECT_TRUE(what.rfind("Unable to ", 0) == 0) << what;
            }
        }
    }
}

namespace {

bool has7z() { return std::system("command -v 7z >/dev/null 2>&1") == 0; }

// Entry sizes from empty to well past one read chunk, around the 20 bytes where a stored AES
// entry first carries data beyond its header.
constexpr std::size_t kEntrySizes[] = {0, 1, 19, 20, 21, 1000, JXArchiveReader::kReadChunkSize,
                                       JXArchiveReader::kReadChunkSize + 1, 70000};

// Compressible text, so that 7-Zip deflates it unless told to store it.
std::string textContent(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('a' + (i / 7) % 26));
    return bytes;
}

std::string entryName(std::size_t size) { return "E" + std::to_string(size) + ".0.attributes.pack"; }

// Writes one file per entry size with 7-Zip and returns the archive's path.
std::string writeWith7z(const TempDir& dir, const std::string& options) {
    std::string names;
    for (std::size_t size : kEntrySizes) {
        writeFile(dir.file(entryName(size)), textContent(size));
        names += " " + entryName(size);
    }
    const std::string command =
        "cd '" + dir.file("") + "' && 7z a -tzip " + options + " data.pkg" + names + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir.file("data.pkg");
}

struct SevenZipCase {
    const char* what;
    const char* options;
    const char* password;
};

}  // namespace

// Archives of another tool: AES-128 and AES-256 (AE-2 with a CRC of 0), stored and deflated,
// and a plain archive read byte for byte, twice each, with every size.
class ArchiveFrom7Zip : public ::testing::TestWithParam<SevenZipCase> {};

TEST_P(ArchiveFrom7Zip, ReadsEveryEntryByteForByte) {
    if (!has7z()) GTEST_SKIP() << "7z is not installed";
    const SevenZipCase& item = GetParam();
    TempDir dir;
    JXArchiveReader reader(writeWith7z(dir, item.options));
    for (std::size_t size : kEntrySizes) {
        for (int time = 0; time < 2; ++time) {
            std::string text;
            ASSERT_TRUE(readText(reader, entryName(size), item.password, text)) << size;
            EXPECT_EQ(text, textContent(size)) << "size " << size << " read " << time + 1;
        }
    }
    // The walk opens every entry on its way.
    std::size_t walked = 0;
    for (std::string name = reader.firstEntryName(item.password); !name.empty();
         name = reader.nextEntryName(item.password)) {
        ++walked;
    }
    EXPECT_EQ(walked, std::size(kEntrySizes));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ArchiveFrom7Zip,
    ::testing::Values(SevenZipCase{"Aes256Stored", "-p'pw' -mem=AES256 -mx0", "pw"},
                      SevenZipCase{"Aes256Deflated", "-p'pw' -mem=AES256 -mx5", "pw"},
                      SevenZipCase{"Aes128Stored", "-p'pw' -mem=AES128 -mx0", "pw"},
                      SevenZipCase{"Aes128Deflated", "-p'pw' -mem=AES128 -mx5", "pw"},
                      SevenZipCase{"Plain", "-mx5", ""}),
    [](const ::testing::TestParamInfo<SevenZipCase>& info) { return std::string(info.param.what); });

// A wrong password is the wrong password, and altered bytes of a stored AES entry are a damaged
// entry, whatever the CRC of 0 makes libzip report.
TEST(ArchiveReader, StoredAesEntriesOf7ZipRejectWrongPasswordsAndAlteredBytes) {
    if (!has7z()) GTEST_SKIP() << "7z is not installed";
    TempDir dir;
    const std::string path = writeWith7z(dir, "-p'pw' -mem=AES256 -mx0");
    const std::string big = entryName(70000);
    {
        JXArchiveReader reader(path);
        std::string text;
        EXPECT_EQ(raisedText([&] { readText(reader, big, "wrong", text); }),
                  "Unable to open a file: Error P17");
        ASSERT_TRUE(readText(reader, big, "pw", text));
        EXPECT_EQ(text, textContent(70000));
    }
    std::string archive = readFile(path);
    std::size_t at = archive.find("PK\x03\x04", 0);
    // The local header of the big entry, then a byte in the middle of its encrypted data.
    while (at != std::string::npos && archive.compare(at + 30, big.size(), big) != 0) {
        at = archive.find("PK\x03\x04", at + 4);
    }
    ASSERT_NE(at, std::string::npos);
    archive[firstEntryDataOffset(archive.substr(at)) + at + 18 + 35000] ^= 0x20;
    writeFile(path, archive);
    JXArchiveReader reader(path);
    std::string text;
    EXPECT_EQ(raisedText([&] { readText(reader, big, "pw", text); }),
              "Unable to read the file: Bad archive");
    // The other entries are untouched.
    ASSERT_TRUE(readText(reader, entryName(1000), "pw", text));
    EXPECT_EQ(text, textContent(1000));
}

// What a prefetch hands over is what the reader reads; whatever fails is handed over as nothing,
// without raising, so that the caller's own read meets the failure.
TEST(ArchivePrefetch, HandsOverWhatTheReaderReadsAndNothingOnFailure) {
    TempDir dir;
    const std::string path = writeSample(dir, "secret");
    std::vector<std::string> names{"missing.pack"};
    for (const auto& entry : sampleEntries()) names.push_back(entry.first);
    names.push_back(sampleEntries().front().first);  // a name given twice
    auto taken = [](JXArchivePrefetch& prefetch, const std::string& name, std::string& text) {
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = -1;
        const bool found = prefetch.take(name, data, length);
        text.assign(reinterpret_cast<const char*>(data.get()), static_cast<std::size_t>(length));
        return found;
    };
    {
        JXArchivePrefetch prefetch(path, names, encodePasswordSlot("secret"));
        EXPECT_TRUE(prefetch.isFor(path, encodePasswordSlot("secret")));
        EXPECT_FALSE(prefetch.isFor(path, encodePasswordSlot("other")));
        EXPECT_FALSE(prefetch.isFor(dir.file("other.pkg"), encodePasswordSlot("secret")));
        JXArchiveReader reader(path);
        for (const auto& [name, bytes] : sampleEntries()) {
            for (int time = 0; time < 2; ++time) {
                std::string text;
                ASSERT_TRUE(taken(prefetch, name, text)) << name;
                EXPECT_EQ(text, bytes) << name << " taken " << time + 1;
                std::string read;
                ASSERT_TRUE(readText(reader, name, "secret", read));
                EXPECT_EQ(text, read) << name;
            }
        }
        std::string text;
        EXPECT_FALSE(taken(prefetch, "missing.pack", text));
        EXPECT_FALSE(taken(prefetch, "JXModelScreen.0.attributes.pack", text));  // not in the list
        EXPECT_TRUE(text.empty());
    }
    struct Failure {
        const char* what;
        std::string archive;
        std::string password;
    };
    const Failure failures[] = {{"wrong password", path, "wrong"}, {"no archive", dir.file("none.pkg"), "secret"}};
    for (const Failure& failure : failures) {
        JXArchivePrefetch prefetch(failure.archive, names, encodePasswordSlot(failure.password));
        for (const std::string& name : names) {
            std::string text;
            EXPECT_FALSE(taken(prefetch, name, text)) << failure.what << ": " << name;
        }
    }
}

// Handing over in list order gives each entry's bytes once, from the prefetch's own reads, with
// no more than the window held: entries passed over are dropped (so the reads after them go on),
// a name not further on in the list and a failed read give nothing, the bytes ended are
// released, and the prefetch ends without waiting for reads nobody takes. The last entry is
// inflated in several pieces.
TEST(ArchivePrefetch, HandsOverInListOrderWithinItsWindow) {
    TempDir dir;
    auto entries = sampleEntries();
    std::string large;
    for (int copy = 0; copy < 10; ++copy) large += largeContent();
    entries.emplace_back("JXModelAtlas.0.attributes.pack", large);
    const std::string path = writeEntries(dir, "secret", entries);
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    for (const std::size_t window : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(window);
        {
            JXArchivePrefetch prefetch(path, names, encodePasswordSlot("secret"), window);
            for (const auto& [name, bytes] : entries) {
                std::string text;
                ASSERT_TRUE(prefetchHandedOver(prefetch, name, text)) << name;
                EXPECT_EQ(text, bytes) << name;
                EXPECT_FALSE(prefetchHandedOver(prefetch, name, text)) << name << " handed over twice";
            }
        }
        {
            // The second entry is passed over, the third taken; nothing before it comes back.
            JXArchivePrefetch prefetch(path, names, encodePasswordSlot("secret"), window);
            std::string text;
            ASSERT_TRUE(prefetchHandedOver(prefetch, names[0], text));
            ASSERT_TRUE(prefetchHandedOver(prefetch, names[2], text));
            EXPECT_EQ(text, entries[2].second);
            EXPECT_FALSE(prefetchHandedOver(prefetch, names[1], text));
            EXPECT_FALSE(prefetchHandedOver(prefetch, "JXModelScreen.0.attributes.pack", text));  // not in the list
            ASSERT_TRUE(prefetchHandedOver(prefetch, names[3], text));
            EXPECT_EQ(text, entries[3].second);
        }
        {
            // A missing entry, then one whose read fails, then good ones: only these come over.
            std::vector<std::string> mixed{"missing.pack", names[1], names[3]};
            JXArchivePrefetch wrong(path, mixed, encodePasswordSlot("wrong"), window);
            std::string text;
            EXPECT_FALSE(prefetchHandedOver(wrong, "missing.pack", text));
            EXPECT_FALSE(prefetchHandedOver(wrong, names[1], text));
            EXPECT_TRUE(text.empty());
            JXArchivePrefetch right(path, mixed, encodePasswordSlot("secret"), window);
            EXPECT_FALSE(prefetchHandedOver(right, "missing.pack", text));
            ASSERT_TRUE(prefetchHandedOver(right, names[1], text));
            EXPECT_EQ(text, entries[1].second);
        }
        // Nothing handed over: the thread waits with a full window and is stopped.
        JXArchivePrefetch idle(path, names, encodePasswordSlot("secret"), window);
    }
}

// Entries of many pieces each: every piece follows the one before it, and the buffers of the
// pieces the caller is done with serve the pieces after them, of the same entry and of the next
// ones: only as many buffers as may be in use at once are ever made, however many entries and
// pieces pass.
TEST(ArchivePrefetch, PiecesGoBackAndServeThePiecesAfterThem) {
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int entry = 0; entry < 12; ++entry) {
        entries.emplace_back("JXModelSound." + std::to_string(entry) + ".attributes.pack",
                             largeContent().substr(static_cast<std::size_t>(entry) * 1000));
    }
    const std::string path = writeEntries(dir, "secret", entries);
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    constexpr std::size_t kPieceBytes = 4096;
    JXArchiveReader::setPieceSize(kPieceBytes);
    for (const std::size_t readers : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(std::to_string(readers) + " readers");
        JXArchivePrefetch prefetch(path, names, encodePasswordSlot("secret"), 2, std::nullopt, readers);
        std::set<const unsigned char*> buffers;
        std::size_t pieces = 0;
        for (const auto& [name, bytes] : entries) {
            JXArchivePrefetch::Piece piece;
            ASSERT_TRUE(prefetch.handOverInPieces(name, piece)) << name;
            std::string text;
            for (;;) {
                EXPECT_EQ(piece.start, text.size()) << name;
                EXPECT_LE(piece.length, kPieceBytes) << name;
                text.append(reinterpret_cast<const char*>(piece.buffer.get()), piece.length);
                if (piece.buffer) {
                    buffers.insert(piece.buffer.get());
                    ++pieces;
                }
                if (piece.last) break;
                ASSERT_TRUE(prefetch.awaitNextPiece(piece)) << name;
            }
            prefetch.endPieces(piece);
            EXPECT_EQ(text, bytes) << name;
        }
        EXPECT_GT(pieces, 12 * 10u);
        // Pieces waiting in each entry of the window and in the one handed over, one piece being
        // inflated on each thread, the caller's.
        EXPECT_LE(buffers.size(), (2 + 1) * JXArchivePrefetch::kPiecesAhead + readers + 1);
    }
    JXArchiveReader::setPieceSize(0);
}

// A reading thread ahead of a slower caller (the loader unpacks a piece in far longer than it takes
// to inflate one) sleeps once for every kPiecesAhead pieces the caller takes: not once a piece, nor
// when the caller takes a piece of another thread's entry. Each sleep and wake-up costs both
// threads processor time. Counted by the prefetch itself, not as the threads' voluntary context
// switches: two threads deriving their entries' keys at once also sleep in the allocator's lock,
// hundreds of times, under an allocator whose lock they contend for (tcmalloc's debug library).
TEST(ArchivePrefetch, AReaderAheadOfItsCallerSleepsOncePerPiecesAhead) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"JXModelSound.0.attributes.pack", largeContent()},
        {"JXModelSound.1.attributes.pack", largeContent().substr(1000)},
    };
    const std::string path = writeEntries(dir, "secret", entries);
    JXArchiveReader::setPieceSize(1024);
    for (const std::size_t readers : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(std::to_string(readers) + " readers");
        JXArchivePrefetch prefetch(path, {entries[0].first, entries[1].first}, encodePasswordSlot("secret"), 2,
                                   std::nullopt, readers);
        long pieces = 0;
        for (const auto& [name, bytes] : entries) {
            JXArchivePrefetch::Piece piece;
            ASSERT_TRUE(prefetch.handOverInPieces(name, piece)) << name;
            std::string text;
            for (;;) {
                text.append(reinterpret_cast<const char*>(piece.buffer.get()), piece.length);
                ++pieces;
                // The caller's work on the piece, while the reader inflates what it may.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (piece.last) break;
                ASSERT_TRUE(prefetch.awaitNextPiece(piece)) << name;
            }
            prefetch.endPieces(piece);
            EXPECT_EQ(text, bytes) << name;
        }
        prefetch.stopReading();
        ASSERT_GT(pieces, 120);
        // About one sleep for every two pieces (kPiecesAhead), and a few at the entries' starts;
        // a sleep at every piece makes as many as there are pieces.
        EXPECT_LT(prefetch.readerSleeps(), static_cast<std::size_t>(pieces * 3 / 4)) << pieces << " pieces";
    }
    JXArchiveReader::setPieceSize(0);
}

// Several reading threads, each with its own reader, give what one does: each entry once and in
// list order within any window, nothing for an entry passed over, missing or failing, nothing at
// all from a file other than the caller's, every entry any number of times when unbounded; and
// they end at once however many reads are in flight.
TEST(ArchivePrefetch, SeveralReadersGiveWhatOneDoes) {
    TempDir dir;
    const std::string path = writeSample(dir, "secret");
    const auto& entries = sampleEntries();
    std::vector<std::string> names{"missing.pack"};
    for (const auto& entry : entries) names.push_back(entry.first);
    const JXArchiveReader::FileIdentity callersFile = JXArchiveReader(path).fileIdentity();
    for (const std::size_t readers : {std::size_t{2}, std::size_t{3}}) {
        for (const std::size_t window : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            SCOPED_TRACE(std::to_string(readers) + " readers, window " + std::to_string(window));
            std::string text;
            {
                JXArchivePrefetch prefetch(path, names, encodePasswordSlot("secret"), window, callersFile, readers);
                EXPECT_FALSE(prefetchHandedOver(prefetch, "missing.pack", text));
                ASSERT_TRUE(prefetchHandedOver(prefetch, entries[0].first, text));
                EXPECT_EQ(text, entries[0].second);
                // The second entry is passed over.
                for (std::size_t i = 2; i < entries.size(); ++i) {
                    ASSERT_TRUE(prefetchHandedOver(prefetch, entries[i].first, text)) << entries[i].first;
                    EXPECT_EQ(text, entries[i].second) << entries[i].first;
                }
                EXPECT_FALSE(prefetchHandedOver(prefetch, entries[1].first, text));
            }
            {
                JXArchivePrefetch wrong(path, names, encodePasswordSlot("wrong"), window, callersFile, readers);
                JXArchivePrefetch otherFile(path, names, encodePasswordSlot("secret"), window,
                                            JXArchiveReader::FileIdentity{}, readers);
                for (const auto& entry : entries) {
                    EXPECT_FALSE(prefetchHandedOver(wrong, entry.first, text)) << entry.first;
                    EXPECT_FALSE(prefetchHandedOver(otherFile, entry.first, text)) << entry.first;
                }
            }
            // Nothing handed over: the threads wait with a full window and are stopped.
            JXArchivePrefetch idle(path, names, encodePasswordSlot("secret"), window, callersFile, readers);
        }
        JXArchivePrefetch unbounded(path, names, encodePasswordSlot("secret"), JXArchivePrefetch::kUnbounded,
                                    std::nullopt, readers);
        EXPECT_TRUE(unbounded.readsFrom(callersFile));
        for (int time = 0; time < 2; ++time) {
            for (const auto& [name, bytes] : entries) {
                std::unique_ptr<unsigned char[]> data;
                std::int32_t length = -1;
                ASSERT_TRUE(unbounded.take(name, data, length)) << name;
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), static_cast<std::size_t>(length)), bytes);
            }
        }
    }
}
