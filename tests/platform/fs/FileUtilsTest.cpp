/*
 * Checks file lookup, reading, sizes and the writable folder against real files, then the
 * ownership rules of the Data buffer. Each fixture test gets a temporary folder and a new
 * FileUtils instance, writes the files it needs, points the search paths at them and compares the
 * resolved paths or bytes. The expected paths keep the case found on disk, so the lookup tests
 * need a file system that tells upper from lower case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fs/FileUtils.h"

using namespace fw;
namespace stdfs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the X characters, so this has to be a
        // writable array and not a pointer to a literal. The resulting root has no trailing slash,
        // which is why the tests add one.
        char pattern[] = "/tmp/jx_fs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Search paths live in the instance, so dropping it makes the next getInstance() start
        // from the defaults. The first test below depends on that, and without it paths into a
        // deleted folder would carry over from test to test.
        FileUtils::destroyInstance();
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        stdfs::remove_all(root);
    }
    // Creates the missing parent folders and returns the full path. The stream is a temporary that
    // closes at the end of its statement, so the bytes are in the file before a test looks for it.
    std::string write(const std::string& relative, const std::string& bytes) {
        const stdfs::path p = stdfs::path(root) / relative;
        stdfs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string root;
};

}  // namespace

TEST_F(FileUtilsTest, DefaultSearchPathsAreTheExecutableFolderThenItsDataFolder) {
    const std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], FileUtils::getExecutableDirectory());
    EXPECT_EQ(paths[1], FileUtils::getExecutableDirectory() + "data/");
    EXPECT_EQ(paths[0].back(), '/');
}

TEST_F(FileUtilsTest, FindsNamesThroughSearchPathsInOrder) {
    FileUtils* fu = FileUtils::getInstance();
    write("exe/data/shaders/JXGeneric.vsh", "data copy");
    write("exe/scripts/init.js", "exe copy");
    write("exe/data/scripts/init.js", "data copy");
    // One path comes without a trailing slash and one with it, and both must join correctly with a
    // relative name.
    fu->setSearchPaths({root + "/exe", root + "/exe/data/"});

    EXPECT_EQ(fu->getStringFromFile("shaders/JXGeneric.vsh"), "data copy");  // second path
    EXPECT_EQ(fu->getStringFromFile("scripts/init.js"), "exe copy");         // first path wins
    EXPECT_EQ(fu->fullPathForFilename("/shaders/JXGeneric.vsh"), root + "/exe/data/shaders/JXGeneric.vsh");
    EXPECT_EQ(fu->fullPathForFilename(root + "/exe/scripts/init.js"), root + "/exe/scripts/init.js");

    fu->setSearchPaths({root + "/exe"});
    // The flag puts the path in front, so the same name now gives the data copy. The path is kept
    // with a slash added, so the later call that spells it with the slash matches the entry and
    // the count stays 2.
    fu->addSearchPath(root + "/exe/data", true);
    EXPECT_EQ(fu->getStringFromFile("scripts/init.js"), "data copy");
    EXPECT_EQ(fu->getSearchPaths().front(), root + "/exe/data/");
    fu->addSearchPath(root + "/exe/data/");  // already there
    EXPECT_EQ(fu->getSearchPaths().size(), 2u);

    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(fu->isFileExist("missing.txt"));
    EXPECT_FALSE(fu->isFileExist("shaders"));  // a folder is not a file
    EXPECT_TRUE(fu->isDirectoryExist("shaders"));
    EXPECT_EQ(fu->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, FallsBackToCaseInsensitiveLookup) {
    FileUtils* fu = FileUtils::getInstance();
    write("Images/JXModelSprite_ID7.PNG", "png");
    fu->setSearchPaths({root});
    EXPECT_EQ(fu->fullPathForFilename("images/jxmodelsprite_id7.png"), root + "/Images/JXModelSprite_ID7.PNG");
    EXPECT_EQ(fu->fullPathForFilename("images/other.png"), "");

    // The search path's own folders too: an export whose "data" folder was renamed "Data".
    write("exe/Data/scripts/init.js", "js");
    // Only "Data" exists on disk, so the second search path matches no folder exactly. The lookup
    // has to correct the case of the search path itself as well as that of the name, and return
    // the spelling on disk.
    fu->setSearchPaths({root + "/exe", root + "/exe/data/"});
    EXPECT_EQ(fu->fullPathForFilename("scripts/init.js"), root + "/exe/Data/scripts/init.js");
    EXPECT_EQ(fu->fullPathForFilename("data/scripts/init.js"), root + "/exe/Data/scripts/init.js");
    // An absolute name as well (a font's page picture named beside its .fnt).
    EXPECT_EQ(fu->fullPathForFilename(root + "/exe/data/Scripts/INIT.js"), root + "/exe/Data/scripts/init.js");
    EXPECT_EQ(fu->fullPathForFilename(root + "/exe/data/Scripts/other.js"), "");
}

// Two folders whose names differ only in case, each holding files of its own: every file is found,
// by its own name and in any case, whichever of the two a name's case points to first.
TEST_F(FileUtilsTest, FindsFilesBelowFoldersThatDifferOnlyInCase) {
    FileUtils* fu = FileUtils::getInstance();
    write("data/Art/hero.png", "hero");
    write("data/art/tree.png", "tree");
    write("data/Scripts/Event.js", "event");
    write("data/scripts/init.js", "init");
    fu->setSearchPaths({root + "/data/"});
    const std::pair<const char*, const char*> cases[] = {
        {"Art/hero.png", "/data/Art/hero.png"},
        {"art/tree.png", "/data/art/tree.png"},
        {"art/hero.png", "/data/Art/hero.png"},
        {"ART/Tree.PNG", "/data/art/tree.png"},
        {"scripts/Event.js", "/data/Scripts/Event.js"},
        {"Scripts/init.js", "/data/scripts/init.js"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(fu->fullPathForFilename(name), root + path) << name;
    }
    EXPECT_EQ(fu->fullPathForFilename(root + "/data/ART/TREE.png"), root + "/data/art/tree.png");
    EXPECT_EQ(fu->fullPathForFilename("art/bush.png"), "");
    // A folder is no file, in any case.
    EXPECT_EQ(fu->fullPathForFilename("ART"), "");
}

TEST_F(FileUtilsTest, ReadsBinaryBytesExactlyInEveryMode) {
    FileUtils* fu = FileUtils::getInstance();
    std::string bytes;
    // Every byte value once, zero included, and then five more bytes make 261. A reader that
    // stopped at the first zero byte would return nothing.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    bytes += "\r\n\x1a\r\n";  // text-mode translation would change these
    write("blob.pack", bytes);
    fu->setSearchPaths({root});

    for (const char* mode : {"rb", "rt", "r"}) {
        // Starting at -1 shows that the call itself sets the size. The buffer belongs to the
        // caller, who releases it with free.
        ssize_t size = -1;
        unsigned char* data = fu->getFileData("blob.pack", mode, &size);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(size, static_cast<ssize_t>(bytes.size())) << mode;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(size)), bytes);
        std::free(data);
    }
    const Data d = fu->getDataFromFile("blob.pack");
    EXPECT_EQ(d.getSize(), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(fu->getStringFromFile("blob.pack"), bytes);

    ssize_t size = -1;
    EXPECT_EQ(fu->getFileData("absent.pack", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(fu->getDataFromFile("absent.pack").isNull());
    EXPECT_EQ(fu->getStringFromFile("absent.pack"), "");

    // An empty file exists but yields null Data, just as a missing one does. Callers who must tell
    // them apart need isFileExist or getFileSize, which gives 0 here and -1 for a missing file.
    write("empty.pack", "");
    EXPECT_TRUE(fu->isFileExist("empty.pack"));
    EXPECT_TRUE(fu->getDataFromFile("empty.pack").isNull());
}

// The size without a read: -1 for a missing file, a folder or a file that cannot be opened.
TEST_F(FileUtilsTest, FileSizeOfFoundReadableFilesOnly) {
    FileUtils* fu = FileUtils::getInstance();
    write("data/data.pkg", std::string(70000, 'z'));
    write("empty.pack", "");
    const std::string locked = write("locked.pack", "secret");
    // Taking away the file's own permissions does not hinder TearDown, because deleting a file
    // depends on the permissions of its folder.
    stdfs::permissions(locked, stdfs::perms::none);
    fu->setSearchPaths({root});

    EXPECT_EQ(fu->getFileSize("data/data.pkg"), 70000);
    EXPECT_EQ(fu->getFileSize("empty.pack"), 0);
    EXPECT_EQ(fu->getFileSize("absent.pack"), -1);
    EXPECT_EQ(fu->getFileSize("data"), -1);
    // Root reads whatever the permissions say; then the size stands as for any readable file.
    const bool unreadable = fu->getDataFromFile("locked.pack").isNull();
    EXPECT_EQ(fu->getFileSize("locked.pack"), unreadable ? -1 : 6);
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeAndIsCreated) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. After that, old is only tested
    // for null, to choose between restoring the value and unsetting the variable.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    const std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, root + "/xdg/" + FileUtils::getExecutableName() + "/");
    EXPECT_TRUE(stdfs::is_directory(path));

    const std::string file = write("xdg/gone.txt", "x");
    EXPECT_TRUE(FileUtils::getInstance()->removeFile(file));
    EXPECT_FALSE(stdfs::exists(file));
    EXPECT_FALSE(FileUtils::getInstance()->removeFile(file));
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(DataTest, CopyMoveAndTake) {
    Data a;
    const unsigned char raw[] = {1, 0, 2};
    a.copy(raw, 3);
    Data b = a;
    EXPECT_EQ(b.getSize(), 3);
    EXPECT_NE(b.getBytes(), a.getBytes());
    Data c = std::move(a);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(c.getBytes()[2], 2);
    ssize_t size = 0;
    // Hands the buffer over to the caller: c becomes null and will not free it, so the test must.
    unsigned char* taken = c.takeBuffer(&size);
    EXPECT_EQ(size, 3);
    EXPECT_TRUE(c.isNull());
    std::free(taken);
}
