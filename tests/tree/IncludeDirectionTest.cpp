// The engine's folders depend only downward in the build order: every quoted include that reaches
// a header of a later folder must be on the list of accepted exceptions
// (tests/tree/upward-includes.txt), one line "<file under engine/> -> <header>: <reason>".
// Includes are mapped to folders by header name, as the engine's include paths resolve them.
// Listed includes that are gone are reported as "no longer needed", so that the list can be
// trimmed, but fail nothing.
#include <gtest/gtest.h>

#include "tree/fixtures/TreeFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Position of each engine folder in the build order; platform/ lies below all of them. The
// subsystems keep the numbers of their steps in the order of building; below the first come the
// shared utilities, which depend on nothing of the engine, and then the seams, the interfaces
// through which a subsystem reaches a later one, which depend only on the utilities. A folder's
// subfolders are one step with it: the model's store/ and classes/ include each other and the
// model's top both ways, one layer in three folders.
const std::map<std::string, int> kBuildOrder = {
    {"common", -1}, {"seams", 0},       {"model", 1},      {"services", 3}, {"ui", 6},         {"render3d", 8},
    {"scene3d", 9}, {"components", 10}, {"physics3d", 11}, {"script", 12},  {"field2d", 13},
};

fs::path engineRoot() { return fs::path(JX_TEST_SOURCE_DIR) / ".." / "engine"; }
fs::path exceptionListPath() { return fs::path(JX_TEST_SOURCE_DIR) / "tree" / "upward-includes.txt"; }

std::string topFolder(const fs::path& root, const fs::path& file)
{
    return fs::relative(file, root).begin()->string();
}

bool isSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

// Header name -> the top folder under root that holds it.
std::map<std::string, std::string> headerFolders(const fs::path& root)
{
    std::map<std::string, std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".h") {
            folders[entry.path().filename().string()] = topFolder(root, entry.path());
        }
    }
    return folders;
}

// Every include of a header in a later folder than the including file's, as
// "<file relative to root> -> <header name>".
std::set<std::string> upwardIncludes(const fs::path& root)
{
    static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
    const std::map<std::string, std::string> folders = headerFolders(root);
    std::set<std::string> upward;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) {
            continue;
        }
        const auto from = kBuildOrder.find(topFolder(root, entry.path()));
        if (from == kBuildOrder.end()) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, kInclude)) {
                continue;
            }
            const std::string header = fs::path(match[1].str()).filename().string();
            const auto folder = folders.find(header);
            if (folder == folders.end()) {
                continue;
            }
            const auto to = kBuildOrder.find(folder->second);
            if (to != kBuildOrder.end() && to->second > from->second) {
                upward.insert(fs::relative(entry.path(), root).generic_string() + " -> " + header);
            }
        }
    }
    return upward;
}

struct ExceptionList {
    std::set<std::string> includes;
    std::vector<std::string> malformed;  // lines that are not "<file> -> <header>: <reason>"
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Blank lines and lines starting with '#' are skipped.
ExceptionList readExceptionList(const fs::path& path)
{
    ExceptionList list;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const auto arrow = text.find(" -> ");
        const auto colon = text.find(':', arrow == std::string::npos ? 0 : arrow);
        if (arrow == std::string::npos || colon == std::string::npos || trimmed(text.substr(colon + 1)).empty()) {
            list.malformed.push_back(text);
            continue;
        }
        list.includes.insert(trimmed(text.substr(0, colon)));
    }
    return list;
}

TEST(IncludeDirection, FindsOnlyIncludesOfLaterFolders)
{
    const fs::path root = fs::temp_directory_path() / ("jx-include-direction-" + std::to_string(::getpid()));
    fs::remove_all(root);
    treetest::writeFile(root / "model" / "Base.h", "");
    treetest::writeFile(root / "services" / "Log.h", "#include \"Base.h\"\n");
    treetest::writeFile(root / "scene3d" / "Screen.h", "#include \"Log.h\"\n");
    treetest::writeFile(root / "ui" / "widgets" / "Widget.cpp",
              "#include \"Base.h\"\n"
              "  #  include \"Screen.h\"  // a later folder\n"
              "#include \"scene3d/Screen.h\"\n"
              "#include <Screen.h>\n"
              "#include \"Unknown.h\"\n"
              "// #include \"Screen.h\"\n");
    treetest::writeFile(root / "model" / "store" / "Store.cpp", "#include \"Log.h\"\n");
    treetest::writeFile(root / "model" / "store" / "Registry.h", "#include \"Button.h\"\n");
    treetest::writeFile(root / "model" / "classes" / "objects" / "Button.h", "#include \"Registry.h\"\n#include \"Base.h\"\n");
    treetest::writeFile(root / "tools" / "Tool.cpp", "#include \"Screen.h\"\n");

    const std::set<std::string> expected = {"model/store/Store.cpp -> Log.h", "ui/widgets/Widget.cpp -> Screen.h"};
    EXPECT_EQ(upwardIncludes(root), expected);
    fs::remove_all(root);
}

TEST(IncludeDirection, EveryEngineFolderHasAPlaceInTheBuildOrder)
{
    ASSERT_TRUE(fs::is_directory(engineRoot())) << engineRoot();
    for (const auto& entry : fs::recursive_directory_iterator(engineRoot())) {
        if (entry.is_regular_file() && isSource(entry.path())) {
            const std::string folder = topFolder(engineRoot(), entry.path());
            EXPECT_TRUE(kBuildOrder.count(folder)) << entry.path() << ": folder \"" << folder
                                                   << "\" has no place in the build order";
        }
    }
}

TEST(IncludeDirection, UpwardIncludesAreListedExceptions)
{
    ASSERT_TRUE(fs::is_regular_file(exceptionListPath())) << exceptionListPath();
    const ExceptionList list = readExceptionList(exceptionListPath());
    for (const std::string& line : list.malformed) {
        ADD_FAILURE() << exceptionListPath() << ": not \"<file> -> <header>: <reason>\": " << line;
    }
    const std::set<std::string> found = upwardIncludes(engineRoot());
    for (const std::string& include : found) {
        EXPECT_TRUE(list.includes.count(include))
            << "engine/" << include << " includes a header of a later folder in the build order; include "
            << "downward only, or add it to " << exceptionListPath() << " with its reason";
    }
    for (const std::string& include : list.includes) {
        if (!found.count(include)) {
            std::cout << "[IncludeDirection] no longer needed: " << include << "\n";
        }
    }
}

}  // namespace
