#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "JXArchiveReader.h"
#include "JXArchiveWriter.h"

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

std::string writeSample(const TempDir& dir, const std::string& password) {
    const std::string path = dir.file("data.pkg");
    JXArchiveWriter writer(path, password);
    for (const auto& [name, bytes] : sampleEntries()) writer.addEntry(name, bytes);
    writer.close();
    return path;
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

std::string raisedText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing raised)";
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
}

TEST(ArchiveReader, WalkSkipsFoldersAndKeepsItsCursor) {
    TempDir dir;
    const std::string path = dir.file("walk.pkg");
    {
        JXArchiveWriter writer(path, "pw");
        writer.addFolder("sub");
        writer.addEntry("sub/inner.pack", "inner");
        writer.addEntry("top.pack", "top");
        writer.addFolder("empty/");
        writer.close();
    }
    JXArchiveReader reader(path);
    EXPECT_EQ(reader.firstEntryName("pw"), "sub/inner.pack");
    EXPECT_EQ(reader.nextEntryName("pw"), "top.pack");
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

TEST(ArchiveReader, WrongOrMissingPasswordRaisesErrorP17) {
    TempDir dir;
    JXArchiveReader reader(writeSample(dir, "secret"));
    const std::string expected = "Unable to open a file: Error P17";
    for (const std::string password : {"wrong", "", "secret!"}) {
        std::string text;
        EXPECT_EQ(raisedText([&] { readText(reader, "Keys.pack", password, text); }), expected)
            << "password '" << password << "'";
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

TEST(ArchiveReader, AlteredEncryptedDataRaisesErrorP17AtReadTime) {
    // What a wrong password that passes the 2-byte check delivers is indistinguishable from
    // altered data: both fail the authentication code.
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
              "Unable to read the file: Error P17");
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

TEST(ArchiveReader, ReadsAesEntriesWrittenBy7Zip) {
    if (std::system("command -v 7z >/dev/null 2>&1") != 0) GTEST_SKIP() << "7z is not installed";
    TempDir dir;
    const std::string big = largeContent();
    writeFile(dir.file("Big.0.attributes.pack"), big);
    writeFile(dir.file("Keys.pack"), "value\nid\n");
    const std::string command = "cd '" + dir.file("") + "' && 7z a -tzip -p'pw' -mem=AES256 " +
                                "data.pkg Keys.pack Big.0.attributes.pack >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    JXArchiveReader reader(dir.file("data.pkg"));
    std::string text;
    ASSERT_TRUE(readText(reader, "Big.0.attributes.pack", "pw", text));
    EXPECT_EQ(text, big);
    ASSERT_TRUE(readText(reader, "Keys.pack", "pw", text));
    EXPECT_EQ(text, "value\nid\n");
    EXPECT_EQ(raisedText([&] { readText(reader, "Keys.pack", "wrong", text); }),
              "Unable to open a file: Error P17");
}
