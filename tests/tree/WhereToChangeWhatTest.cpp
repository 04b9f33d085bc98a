// docs/where-to-change-what.md names the files, classes and functions that each kind of change
// must reach. This test keeps the page from falling behind the tree: every name it quotes (in
// backquotes) in one of these forms must exist.
//
//   a path, with a '/'                    a file or folder below the checkout
//   a file name (.h, .cpp, .md, ...)      a file of that name in the sources
//   Class::member, fw::Class::member      "Class::member" in a source file, or the member's name
//                                         in a header that defines the class
//   a class name (JX..., fw::...)         its definition: a class, struct, enum or alias
//   any other identifier                  a word of a file that its paragraph names; of any
//                                         source file when the paragraph names none
//
// A function may be written with "()" after its name. Other quoted text (code, placeholders such
// as <Kind>, command lines, attribute names) is not checked.
#include <gtest/gtest.h>

#include "tree/fixtures/TreeFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path pagePath() { return fs::path(JX_TEST_SOURCE_DIR) / ".." / "docs" / "where-to-change-what.md"; }

size_t skipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return at;
}

// Whether the code defines the type: "class Name", "struct Name" or "enum Name" followed by its
// base list or body, or "using Name =".
bool definesType(const std::string& code, const std::string& name)
{
    for (const char* keyword : {"class", "struct", "enum", "using"}) {
        for (size_t at = treetest::findWord(code, keyword); at != std::string::npos; at = treetest::findWord(code, keyword, at + 1)) {
            size_t next = skipSpace(code, at + std::string(keyword).size());
            const size_t end = next + name.size();
            if (code.compare(next, name.size(), name) != 0 || (end < code.size() && treetest::isIdentifierChar(code[end]))) {
                continue;
            }
            next = skipSpace(code, next + name.size());
            if (code.compare(next, 5, "final") == 0) {
                next = skipSpace(code, next + 5);
            }
            const char follows = next < code.size() ? code[next] : ';';
            const bool body = follows == '{' || (follows == ':' && code.compare(next, 2, "::") != 0);
            if (std::string(keyword) == "using" ? follows == '=' : body) {
                return true;
            }
        }
    }
    return false;
}

// The sources of a checkout (its source folders' .h and .cpp files), read once.
class Sources {
public:
    explicit Sources(const fs::path& root) : m_root(root)
    {
        for (const std::string& file : treetest::sourceFiles(root)) {
            m_texts[file] = treetest::fileText(root / file);
            m_byFileName[fs::path(file).filename().string()].push_back(file);
        }
    }

    const fs::path& root() const { return m_root; }

    // The paths below the checkout of the files of that name.
    std::vector<std::string> filesNamed(const std::string& name) const
    {
        const auto found = m_byFileName.find(name);
        return found == m_byFileName.end() ? std::vector<std::string>() : found->second;
    }

    bool anyHasWord(const std::string& word) const
    {
        for (const auto& [path, text] : m_texts) {
            if (treetest::findWord(text, word) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    bool definesType(const std::string& name) const
    {
        for (const auto& [path, text] : m_texts) {
            if (treetest::findWord(text, name) != std::string::npos && ::definesType(text, name)) {
                return true;
            }
        }
        return false;
    }

    // "Class::member" in a source, or the member as a word of a header that defines the class.
    bool hasMember(const std::string& className, const std::string& member) const
    {
        const std::string qualified = className + "::" + member;
        for (const auto& [path, text] : m_texts) {
            if (treetest::findWord(text, qualified) != std::string::npos) {
                return true;
            }
            if (path.ends_with(".h") && treetest::findWord(text, member) != std::string::npos && ::definesType(text, className)) {
                return true;
            }
        }
        return false;
    }

private:
    fs::path m_root;
    std::map<std::string, std::string> m_texts;  // path below the checkout -> text
    std::map<std::string, std::vector<std::string>> m_byFileName;
};

struct PageCheck {
    int checked = 0;
    std::vector<std::string> unknown;  // each with the form it was read as
};

// Checks the names the page quotes against the checkout's sources (see the top of this file).
PageCheck checkPage(const std::string& page, const Sources& sources)
{
    static const std::regex kPath(R"re([A-Za-z0-9_.-]*/[A-Za-z0-9_./-]*)re");
    static const std::regex kFileName(R"re([A-Za-z0-9_-]+\.(h|cpp|md|txt|json|cmake))re");
    static const std::regex kMember(R"re((?:fw::)?([A-Za-z_]\w*)::(~?[A-Za-z_]\w*)(?:\(\))?)re");
    static const std::regex kClass(R"re((?:fw::[A-Z]\w*|JX[A-Z][A-Za-z0-9]*))re");
    static const std::regex kIdentifier(R"re(([A-Za-z_]\w*)(?:\(\))?)re");
    PageCheck check;
    std::vector<std::string> paragraphs;
    std::istringstream lines(page);
    std::string line;
    paragraphs.emplace_back();
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += line + "\n";
        }
    }
    for (const std::string& paragraph : paragraphs) {
        std::vector<std::string> quoted;
        for (size_t open = paragraph.find('`'); open != std::string::npos; open = paragraph.find('`', open + 1)) {
            const size_t close = paragraph.find('`', open + 1);
            if (close == std::string::npos) {
                break;
            }
            quoted.push_back(paragraph.substr(open + 1, close - open - 1));
            open = close;
        }
        // The files the paragraph names, which its other identifiers must be words of.
        std::vector<std::string> named;
        for (const std::string& name : quoted) {
            if (std::regex_match(name, kPath) && fs::is_regular_file(sources.root() / name)) {
                named.push_back(name);
            } else if (std::regex_match(name, kFileName)) {
                for (const std::string& path : sources.filesNamed(name)) {
                    named.push_back(path);
                }
            }
        }
        std::smatch match;
        for (const std::string& name : quoted) {
            bool found = true;
            std::string form;
            if (std::regex_match(name, kPath)) {
                form = "path";
                found = fs::exists(sources.root() / name);
            } else if (std::regex_match(name, kFileName)) {
                form = "file name";
                found = !sources.filesNamed(name).empty() || fs::exists(sources.root() / "docs" / name);
            } else if (std::regex_match(name, kClass)) {
                form = "class";
                found = sources.definesType(name.compare(0, 4, "fw::") == 0 ? name.substr(4) : name);
            } else if (std::regex_match(name, match, kMember)) {
                form = "member";
                found = sources.hasMember(match[1].str(), match[2].str());
            } else if (std::regex_match(name, match, kIdentifier)) {
                const std::string word = match[1].str();
                if (named.empty()) {
                    form = "name in the sources";
                    found = sources.anyHasWord(word);
                } else {
                    form = "name in the files of its paragraph";
                    found = false;
                    for (const std::string& path : named) {
                        found = found || treetest::findWord(treetest::fileText(sources.root() / path), word) != std::string::npos;
                    }
                }
            } else {
                continue;
            }
            ++check.checked;
            if (!found) {
                check.unknown.push_back(name + " (" + form + ")");
            }
        }
    }
    return check;
}

TEST(WhereToChangeWhat, TellsNamesThatExistFromNamesThatDoNot)
{
    const fs::path root = fs::temp_directory_path() / ("jx-where-to-change-what-" + std::to_string(::getpid()));
    fs::remove_all(root);
    treetest::writeFile(root / "engine" / "part" / "JXThing.h",
              "namespace fw { class Node; }\nclass JXThing final : public Base {\npublic:\n    void inlineMember() {}\n};\n"
              "constexpr int kThingCount = 2;\nusing JXThingMaker = int;\n");
    treetest::writeFile(root / "engine" / "part" / "JXThing.cpp", "void JXThing::defined() {}\nstruct JXOther;\n");
    treetest::writeFile(root / "platform" / "scene" / "Node.h", "namespace fw {\nclass Node\n{\n    void visit();\n};\n}\n");
    const Sources sources(root);

    const std::string page =
        "Named: `engine/part/JXThing.h`, `engine/part/`, `JXThing.cpp`, `JXThing`, `JXThingMaker`, `fw::Node`,\n"
        "`JXThing::inlineMember()`, `JXThing::defined`, `fw::Node::visit`, `kThingCount`, `inlineMember()`.\n"
        "\n"
        "Gone: `engine/part/JXGone.h`, `JXGone.cpp`, `JXOther`, `JXThing::gone`, `fw::Node::gone`,\n"
        "`kThingCount` (in no file of this paragraph, but in the sources), `visit`, `notThere()`.\n"
        "\n"
        "Named, but not in its paragraph's file: `engine/part/JXThing.cpp` `kThingCount`.\n"
        "\n"
        "Not checked: `X(<Name>, <Name>)`, `jxpack --classes`, `\"Cast Shadow\"`, `engine/model/classes/{a,b}/`.\n";
    const PageCheck check = checkPage(page, sources);
    EXPECT_EQ(check.checked, 11 + 8 + 2);
    const std::vector<std::string> unknown = {
        "engine/part/JXGone.h (path)",    "JXGone.cpp (file name)", "JXOther (class)",
        "JXThing::gone (member)",         "fw::Node::gone (member)", "notThere() (name in the sources)",
        "kThingCount (name in the files of its paragraph)",
    };
    EXPECT_EQ(check.unknown, unknown);
    fs::remove_all(root);
}

TEST(WhereToChangeWhat, EveryNameThePageQuotesExists)
{
    ASSERT_TRUE(fs::is_regular_file(pagePath())) << pagePath();
    const Sources sources(fs::path(JX_TEST_SOURCE_DIR) / "..");
    const PageCheck check = checkPage(treetest::fileText(pagePath()), sources);
    // The page names far more than this; fewer checked names mean the page lost its quotes.
    EXPECT_GE(check.checked, 80);
    for (const std::string& name : check.unknown) {
        ADD_FAILURE() << pagePath() << " names " << name << ", which the tree no longer holds: correct the page "
                      << "to what the code now says";
    }
}

}  // namespace
