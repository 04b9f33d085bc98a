#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    // does), the old one stays exactly as it was and no part of the new one is left behind: a
    // file stopped at its first write, and one stopped after a megabyte had been written.
    const std::pair<size_t, rlim_t> stops[] = {{100000, 4096}, {size_t{3} << 20, rlim_t{3} << 19}};
    for (const auto& [size, limitBytes] : stops) {
        SCOPED_TRACE(size);
        ud->setStringForKey("k", std::string(size, 'n'));
        log.clear();
        {
            const FileSizeLimit limit(limitBytes);
            EXPECT_FALSE(ud->flush());
        }
        EXPECT_EQ(readAll(path), oldBytes);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "[UserDefault] could not write a new " + path + ": " + std::strerror(EFBIG));
        expectOnlyTheStoreIn(stdfs::path(path).parent_path());
    }
    ud->setStringForKey("k", std::string(100000, 'n'));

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

// Values come back as the bytes they were, whatever they hold: control characters (written as
// character references), and zero bytes, which XML cannot hold in any form (a game's own save text
// may hold them), alone or in 8-bit text; a backslash of any other value stays as it is.
TEST_F(UserDefaultTest, ControlCharactersAndZeroBytesComeBackEqual) {
    std::string controls;
    for (char c = 1; c < 0x20; ++c) controls.push_back(c);
    controls.push_back(0x7F);
    const std::pair<std::string, std::string> entries[] = {
        {"controls", controls},
        {"zero", std::string("\0", 1)},
        {"zeros and backslashes", std::string("a\0\\0\\\0b\\", 8)},
        {"zero in 8-bit text", std::string("Caf\xE9\0\x01", 6)},
        {"backslash", "C:\\game\\0\\"},
    };
    UserDefault* ud = UserDefault::getInstance();
    for (const auto& [key, value] : entries) ud->setStringForKey(key.c_str(), value);
    ASSERT_TRUE(ud->flush());
    EXPECT_TRUE(isValidUtf8(readAll(UserDefault::getXMLFilePath())));
    EXPECT_NE(readAll(UserDefault::getXMLFilePath()).find("value=\"C:\\game\\0\\\" />"), std::string::npos);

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

namespace {

// What a test leaves below the store's $XDG_DATA_HOME, one sorted line per entry: "name/" for a
// folder, "name -> target" for a link, "name |" for a FIFO and "name: v" for a file holding the
// store value k = v ("name: ?" when it holds none). The store's own folder reads as "store".
std::vector<std::string> describeDisk(const stdfs::path& root) {
    std::vector<std::string> lines;
    const std::string storeFolder = FileUtils::getExecutableName();
    for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().lexically_relative(root).string();
        if (name.compare(0, storeFolder.size(), storeFolder) == 0) name = "store" + name.substr(storeFolder.size());
        const stdfs::file_status status = it->symlink_status();
        if (stdfs::is_symlink(status)) {
            lines.push_back(name + " -> " + stdfs::read_symlink(it->path()).string());
        } else if (stdfs::is_directory(status)) {
            lines.push_back(name + "/");
        } else if (stdfs::is_fifo(status)) {
            lines.push_back(name + " |");
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string field = "key=\"k\" value=\"";
            const size_t from = bytes.find(field);
            const size_t to = from == std::string::npos ? from : from + field.size();
            lines.push_back(name + ": " + (to == std::string::npos ? "?" : bytes.substr(to, bytes.find('"', to) - to)));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Runs the flush as the player: as the unprivileged user "nobody", owner of every file below root,
// when the test runs as root (to whom every folder is writable); its log lines are handed back.
bool flushAsPlayer(const stdfs::path& root, std::vector<std::string>& log) {
    if (geteuid() != 0) return UserDefault::getInstance()->flush();
    constexpr uid_t kNobody = 65534;
    if (lchown(root.c_str(), kNobody, kNobody) != 0) return false;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
    }
    int lines[2];
    if (pipe(lines) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(lines[0]);
        bool saved = false;
        if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            log.clear();
            saved = UserDefault::getInstance()->flush();
            for (const std::string& line : log) {
                const std::string text = line + "\n";
                if (write(lines[1], text.data(), text.size()) < 0) break;
            }
        }
        _exit(saved ? 0 : 1);
    }
    close(lines[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(lines[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(lines[0]);
    int status = 1;
    waitpid(child, &status, 0);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) log.push_back(line);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct StoreLinkCase {
    const char* name;
    bool linkedBeforeStart;  // else while the game runs, between its start and the save
    std::function<void(const stdfs::path& root, const stdfs::path& store)> makeLink;
    const char* readAtStart;  // the value k the store starts with ("" when none)
    bool saved;
    std::vector<std::string> log;  // {root} stands for $XDG_DATA_HOME, {store} for the store's folder
    std::vector<std::string> disk;
};

void writeStoreFile(const stdfs::path& file, const char* value) {
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<userDefaultRoot><entry key=\"k\" value=\"" << value
                        << "\" /></userDefaultRoot>\n";
}

}  // namespace

// A store file that is a symbolic link (kept in a synced folder and linked to) stays a link: the
// save replaces the link's final target whole. The store's own folder, when it has gone, is made
// again. A save that cannot go where it should says so in one line and leaves every link and file
// as it was.
TEST_F(UserDefaultTest, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    const StoreLinkCase cases[] = {
        {"link to a file",
         true,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directory(root / "synced");
             writeStoreFile(root / "synced/saved.xml", "old");
             stdfs::create_symlink(root / "synced/saved.xml", store);
         },
         "old",
         true,
         {},
         {"store/", "store/UserDefault.xml -> {root}/synced/saved.xml", "synced/", "synced/saved.xml: new"}},
        {"chain of relative links",
         true,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directories(root / "synced/deeper");
             writeStoreFile(root / "synced/deeper/saved.xml", "old");
             stdfs::create_symlink("deeper/saved.xml", root / "synced/hop");
             stdfs::create_symlink("../synced/hop", store);
         },
         "old",
         true,
         {},
         {"store/", "store/UserDefault.xml -> ../synced/hop", "synced/", "synced/deeper/",
          "synced/deeper/saved.xml: new", "synced/hop -> deeper/saved.xml"}},
        {"dangling link into an existing folder",
         true,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directory(root / "synced");
             stdfs::create_symlink("../synced/saved.xml", store);
         },
         "",
         true,
         {},
         {"store/", "store/UserDefault.xml -> ../synced/saved.xml", "synced/", "synced/saved.xml: new"}},
        {"dangling link into a missing folder",
         false,
         [](const stdfs::path&, const stdfs::path& store) { stdfs::create_symlink("../gone/saved.xml", store); },
         "",
         false,
         {"[UserDefault] could not write a new {root}/gone/saved.xml: No such file or directory"},
         {"store/", "store/UserDefault.xml -> ../gone/saved.xml"}},
        {"dangling link into a missing folder at start",
         true,
         [](const stdfs::path&, const stdfs::path& store) { stdfs::create_symlink("../gone/saved.xml", store); },
         "",
         true,
         {"[UserDefault] unreadable settings file {store}/UserDefault.xml (No such file or directory)",
          "[UserDefault] kept the unreadable file as {store}/UserDefault.xml.bad; starting with empty settings"},
         {"store/", "store/UserDefault.xml: new", "store/UserDefault.xml.bad -> ../gone/saved.xml"}},
        {"link to a folder",
         false,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directories(root / "synced/saved.xml");
             stdfs::create_symlink("../synced/saved.xml", store);
         },
         "",
         false,
         {"[UserDefault] could not write a new {root}/synced/saved.xml: a directory, not a file"},
         {"store/", "store/UserDefault.xml -> ../synced/saved.xml", "synced/", "synced/saved.xml/"}},
        {"link to a FIFO",
         false,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directory(root / "synced");
             ASSERT_EQ(mkfifo((root / "synced/saved.xml").c_str(), 0644), 0);
             stdfs::create_symlink("../synced/saved.xml", store);
         },
         "",
         false,
         {"[UserDefault] could not write a new {root}/synced/saved.xml: not a regular file"},
         {"store/", "store/UserDefault.xml -> ../synced/saved.xml", "synced/", "synced/saved.xml |"}},
        {"link loop",
         false,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directory(root / "synced");
             stdfs::create_symlink("b", root / "synced/a");
             stdfs::create_symlink("a", root / "synced/b");
             stdfs::create_symlink("../synced/a", store);
         },
         "",
         false,
         {"[UserDefault] could not write a new {store}/UserDefault.xml: Too many levels of symbolic links"},
         {"store/", "store/UserDefault.xml -> ../synced/a", "synced/", "synced/a -> b", "synced/b -> a"}},
        {"store folder removed while the game runs",
         false,
         [](const stdfs::path&, const stdfs::path& store) { stdfs::remove_all(store.parent_path()); },
         "",
         true,
         {},
         {"store/", "store/UserDefault.xml: new"}},
        {"store folder that cannot be made again",
         false,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::remove_all(store.parent_path());
             stdfs::permissions(root, stdfs::perms::owner_write, stdfs::perm_options::remove);
         },
         "",
         false,
         {"[UserDefault] could not write a new {store}/UserDefault.xml: its folder could not be made (Permission "
          "denied)"},
         {}},
        {"link into a folder the player cannot write",
         true,
         [](const stdfs::path& root, const stdfs::path& store) {
             stdfs::create_directory(root / "synced");
             writeStoreFile(root / "synced/saved.xml", "old");
             stdfs::permissions(root / "synced", stdfs::perms::owner_all, stdfs::perm_options::remove);
             stdfs::permissions(root / "synced", stdfs::perms::owner_read | stdfs::perms::owner_exec,
                                stdfs::perm_options::add);
             stdfs::create_symlink("../synced/saved.xml", store);
         },
         "old",
         false,
         {"[UserDefault] could not write a new {root}/synced/saved.xml: Permission denied"},
         {"store/", "store/UserDefault.xml -> ../synced/saved.xml", "synced/", "synced/saved.xml: old"}},
    };
    const stdfs::path store = UserDefault::getXMLFilePath();
    const auto withRoot = [&](std::string text) {
        for (size_t at; (at = text.find("{store}")) != std::string::npos;) text.replace(at, 7, store.parent_path());
        for (size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
        return text;
    };
    for (const StoreLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefault::purgeSharedUserDefault();
        stdfs::permissions(root, stdfs::perms::owner_all, stdfs::perm_options::add);
        for (const auto& entry : stdfs::directory_iterator(root)) {
            stdfs::permissions(entry.path(), stdfs::perms::owner_all, stdfs::perm_options::add);
            stdfs::remove_all(entry.path());
        }
        stdfs::create_directories(store.parent_path());
        if (c.linkedBeforeStart) c.makeLink(root, store);
        log.clear();
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("k"), c.readAtStart);
        if (!c.linkedBeforeStart) c.makeLink(root, store);
        UserDefault::getInstance()->setStringForKey("k", "new");
        EXPECT_EQ(flushAsPlayer(root, log), c.saved);
        std::vector<std::string> expectedLog;
        for (const std::string& line : c.log) expectedLog.push_back(withRoot(line));
        EXPECT_EQ(log, expectedLog);
        std::vector<std::string> expectedDisk;
        for (const std::string& line : c.disk) expectedDisk.push_back(withRoot(line));
        std::sort(expectedDisk.begin(), expectedDisk.end());
        EXPECT_EQ(describeDisk(root), expectedDisk);
    }
}
