#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fixtures/JXUtf8Check.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "store/UserDefault.h"

using namespace fw;
namespace stdfs = std::filesystem;

namespace {

// Every test runs against its own $XDG_DATA_HOME and starts from an unloaded store.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/jx_store_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld = old != nullptr;
        if (old) oldValue = old;
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        UserDefault::purgeSharedUserDefault();
        setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        setDebugOutputSink(nullptr);
        UserDefault::purgeSharedUserDefault();
        if (hadOld) {
            setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        stdfs::remove_all(root);
    }
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string root;
    bool hadOld = false;
    std::string oldValue;
    std::vector<std::string> log;
};

// Limits the size of files this process writes, with SIGXFSZ ignored so that a write beyond it
// fails with EFBIG as on a full disk, until it goes out of scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// No temporary file is left beside the store.
void expectOnlyTheStoreIn(const stdfs::path& folder) {
    for (const auto& entry : stdfs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "UserDefault.xml");
}

const char* const kAwkwardKeys[] = {
    "ScreenPlayed-Level_1",
    "key with spaces",
    "a<b>&c\"d'e",
    "name:1;2",
    "9lives",
    "Ünïcödé 日本語 🎮",
    "tab\there\nnewline",
    "",
};

}  // namespace

TEST_F(UserDefaultTest, FileLivesBelowXdgDataHomeInTheExecutablesFolder) {
    EXPECT_EQ(UserDefault::getXMLFilePath(), root + "/" + FileUtils::getExecutableName() + "/UserDefault.xml");
}

TEST_F(UserDefaultTest, RoundTripsAwkwardKeysAndValuesThroughTheFile) {
    UserDefault* ud = UserDefault::getInstance();
    int i = 0;
    for (const char* key : kAwkwardKeys) ud->setStringForKey(key, std::string("value ") + key + std::to_string(i++));
    ud->setIntegerForKey("JXP_Inventory_count", -42);
    ud->setBoolForKey("JXP_fullscreen", true);
    ud->setBoolForKey("JXP_removeAds", false);
    ud->setFloatForKey("float", 0.1f);
    ud->setDoubleForKey("double", 1.0 / 3.0);
    ud->setStringForKey("SettingsJS", "{\"a\":[1,2],\"b\":\"<&>\"}\r\n  spaced  ");
    ASSERT_TRUE(ud->flush());

    UserDefault::purgeSharedUserDefault();
    ud = UserDefault::getInstance();
    i = 0;
    for (const char* key : kAwkwardKeys) {
        EXPECT_EQ(ud->getStringForKey(key, "absent"), std::string("value ") + key + std::to_string(i++)) << key;
    }
    EXPECT_EQ(ud->getIntegerForKey("JXP_Inventory_count", 7), -42);
    EXPECT_TRUE(ud->getBoolForKey("JXP_fullscreen", false));
    EXPECT_FALSE(ud->getBoolForKey("JXP_removeAds", true));
    EXPECT_EQ(ud->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("double"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("SettingsJS"), "{\"a\":[1,2],\"b\":\"<&>\"}\r\n  spaced  ");
    EXPECT_TRUE(log.empty());
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaultAndUnsavedChangesAreDroppedByPurge) {
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("JXP_useModelFullscreen", true));
    EXPECT_EQ(ud->getIntegerForKey("JXP_selectedCharacter", 3), 3);
    EXPECT_EQ(ud->getStringForKey("JXP_Scores"), "");
    EXPECT_EQ(ud->getFloatForKey("f", 2.5f), 2.5f);
    ud->setIntegerForKey("kept", 1);
    ud->flush();
    ud->setIntegerForKey("unsaved", 1);
    ud->deleteValueForKey("kept");
    EXPECT_EQ(ud->getIntegerForKey("kept", -1), -1);
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("unsaved", -1), -1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("kept", -1), 1);
}

TEST_F(UserDefaultTest, RemovedFileAndPurgeStartEmpty) {
    UserDefault::getInstance()->setStringForKey("JXP_Scores", "x");
    UserDefault::getInstance()->flush();
    // What the reset with file deletion does: make sure the store exists, remove, purge.
    UserDefault::getInstance();
    ASSERT_EQ(std::remove(UserDefault::getXMLFilePath().c_str()), 0);
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("JXP_Scores", "empty"), "empty");
}

TEST_F(UserDefaultTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    UserDefault::getInstance()->setStringForKey("JXP_Scores", "long enough to be cut in the middle");
    ASSERT_TRUE(UserDefault::getInstance()->flush());
    UserDefault::purgeSharedUserDefault();
    const std::string path = UserDefault::getXMLFilePath();
    const std::string good = readAll(path);

    const std::string damaged[] = {
        good.substr(0, good.size() / 2),                  // truncated
        "",                                               // empty
        "<?xml version=\"1.0\"?><plist><dict/></plist>",  // a foreign XML file
        std::string("\0\x01\xff garbage", 11),
    };
    int n = 0;
    for (const std::string& bytes : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        log.clear();
        UserDefault* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getStringForKey("JXP_Scores", "none"), "none");
        ASSERT_FALSE(log.empty());
        const std::string backup = n == 0 ? path + ".bad" : path + ".bad." + std::to_string(n);
        EXPECT_EQ(readAll(backup), bytes) << backup;
        // The next flush writes a new store and leaves the backups alone.
        ud->setIntegerForKey("after", n);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(readAll(backup), bytes);
        UserDefault::purgeSharedUserDefault();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("after", -1), n);
        UserDefault::purgeSharedUserDefault();
        ++n;
    }
}

TEST_F(UserDefaultTest, FlushReplacesTheFileByRenameAndNeverWritesInPlace) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "old");
    ASSERT_TRUE(ud->flush());
    const std::string path = UserDefault::getXMLFilePath();
    const std::string oldBytes = readAll(path);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    // While the new file cannot be written (a file size limit stops it part-way, as a full disk
    // does), the old one stays exactly as it was and no part of the new one is left behind.
    ud->setStringForKey("k", std::string(100000, 'n'));
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(ud->flush());
    }
    EXPECT_EQ(readAll(path), oldBytes);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[UserDefault] could not write a new " + path + ": " + std::strerror(EFBIG));

    ASSERT_TRUE(ud->flush());
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's name
    expectOnlyTheStoreIn(stdfs::path(path).parent_path());
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("k"), std::string(100000, 'n'));
}

// A directory where the file should be is named as such (not as a failed allocation), set aside
// like a damaged file, and the next flush writes the store.
TEST_F(UserDefaultTest, DirectoryInPlaceOfTheFileIsReportedAsADirectory) {
    const std::string path = UserDefault::getXMLFilePath();
    stdfs::create_directories(path + "/inside");
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "[UserDefault] unreadable settings file " + path + " (a directory, not a file)");
    EXPECT_TRUE(stdfs::is_directory(path + ".bad/inside"));
    ud->setIntegerForKey("after", 1);
    ASSERT_TRUE(ud->flush());
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("after", -1), 1);
}

// Texts are bytes in memory: keys and values that are not UTF-8 (8-bit script text, a file edited
// in Latin-1) are written as valid UTF-8 and read back as the same bytes; UTF-8 texts are written
// as they are.
TEST_F(UserDefaultTest, EightBitTextsWriteValidUtf8AndReadBackAsTheSameBytes) {
    const std::pair<std::string, std::string> entries[] = {
        {"JXP_LockStates", "Caf\xE9:1"},                      // Latin-1
        {"Caf\xE9", "key in Latin-1"},
        {"stray", "\x80\xBF\xFF\xFE"},                          // continuation bytes, never-valid bytes
        {"overlong", "\xC0\xAF\xE0\x80\xAF"},                 // "/" spelled long
        {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"cut short", "\xE2\x82"},
        {"UTF-8 \xC3\x9Cn\xC3\xAF", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"},  // stays as it is
    };
    UserDefault* ud = UserDefault::getInstance();
    for (const auto& [key, value] : entries) ud->setStringForKey(key.c_str(), value);
    ASSERT_TRUE(ud->flush());
    const std::string file = readAll(UserDefault::getXMLFilePath());
    EXPECT_TRUE(isValidUtf8(file)) << file;
    EXPECT_NE(file.find("value=\"Caf\xC3\xA9:1\""), std::string::npos) << file;
    EXPECT_NE(file.find("key=\"UTF-8 \xC3\x9Cn\xC3\xAF\" value=\"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE\" />"),
              std::string::npos)
        << file;

    UserDefault::purgeSharedUserDefault();
    ud = UserDefault::getInstance();
    for (const auto& [key, value] : entries) EXPECT_EQ(ud->getStringForKey(key.c_str(), "absent"), value) << key;
    EXPECT_TRUE(log.empty());
}

// Two copies of a game share one file and may save at the same moment: each save must succeed
// and the file must always be one copy's whole store, never a mix of both or a cut one.
TEST_F(UserDefaultTest, TwoProcessesFlushingAtOnceLeaveOneWholeStore) {
    const std::string path = UserDefault::getXMLFilePath();
    constexpr int kFlushes = 40;
    const auto flushLoop = [](char fill, size_t size) {
        UserDefault* ud = UserDefault::getInstance();
        ud->setStringForKey("copy", std::string(size, fill));
        int failed = 0;
        for (int i = 0; i < kFlushes; ++i) failed += ud->flush() ? 0 : 1;
        return failed;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(flushLoop('b', 50000) == 0 ? 0 : 1);
    const int parentFailures = flushLoop('a', 90000);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(parentFailures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy's saves failed";

    UserDefault::purgeSharedUserDefault();
    log.clear();
    const std::string copy = UserDefault::getInstance()->getStringForKey("copy");
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(copy == std::string(90000, 'a') || copy == std::string(50000, 'b')) << copy.size() << " bytes";
    expectOnlyTheStoreIn(stdfs::path(path).parent_path());
}
