// The script reference (jxpack --script-classes): made from what the player's script context
// installs and the descriptions each class keeps beside its functions, kept in
// docs/script-reference.md, which must not fall behind either.
#include "JXScriptReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

// Every function, static function and property the context installs has exactly one
// description, every description names one of them, and each function declares (its "length")
// the arguments its description requires.
TEST(ScriptReference, EveryInstalledFunctionIsDescribedOnceWithTheCountItDeclares)
{
    const std::vector<std::string> problems = JXScriptReference::problems();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(ScriptReference, RequiredArgumentsAreTheNamesOutsideBracketsOfTheShortestForm)
{
    const struct {
        const char* parameters;
        unsigned required;
    } cases[] = {
        {"", 0},
        {"x, y, z", 3},
        {"r, g, b, [a]", 3},
        {"[all]", 0},
        {"[swallow], [priority]", 0},
        {"value, ...more", 1},
        {"x, y, z | position", 1},
        {"joint, x, y, z | joint, rotation", 2},
        {"angle | x, y, z", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JXScriptReference::requiredArguments(c.parameters), c.required) << c.parameters;
    }
}

// What the check finds wrong in one table: each fault its own line.
TEST(ScriptReference, TheCheckNamesEachFaultOfATable)
{
    const JXScriptFunctionDescription descriptions[] = {
        {"setPosition", "x, y, z", "numbers", ""},
        {"twice", "", "", "a number"},
        {"twice", "", "", "a number"},
        {"gone", "", "", ""},
        {"loose", "x,y", "numbers", ""},
        {"silent", "x", "", ""},
    };
    const std::vector<std::pair<std::string, unsigned>> installed = {
        {"setPosition", 0}, {"twice", 0}, {"loose", 2}, {"silent", 1}, {"new", 0}};
    const std::string problems = joined(JXScriptReference::tableProblems("Thing.prototype.", installed, descriptions));
    for (const char* expected : {
             "Thing.prototype.setPosition: declares 0 arguments, its description requires 3\n",
             "Thing.prototype.twice: described more than once\n",
             "Thing.prototype.gone: described, not installed\n",
             "Thing.prototype.loose: the parameters \"x,y\" do not read as a list of names\n",
             "Thing.prototype.silent: its arguments are not described\n",
             "Thing.prototype.new: no description\n",
         }) {
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "in\n" << problems;
    }
    EXPECT_TRUE(JXScriptReference::tableProblems("Thing.prototype.", {{"setPosition", 3}},
                                                 std::span(descriptions, 1))
                    .empty());
}

#ifdef JX_PACK_EXECUTABLE
namespace {

std::string referenceFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The command's standard output; its status in status.
std::string scriptClassesOutput(int& status)
{
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("jx_script_reference_" + std::to_string(::getpid()));
    const std::string command = std::string(JX_PACK_EXECUTABLE) + " --script-classes >" + out.string() + " 2>/dev/null";
    const int result = std::system(command.c_str());
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    const std::string text = referenceFileText(out);
    std::filesystem::remove(out);
    return text;
}

}  // namespace

// Every script class in its own section, in the order of installation, each function with its
// arguments and result; the committed copy is the command's output as it is now.
TEST(ScriptReference, CommittedCopyIsWhatThePlayerRegisters)
{
    int status = -1;
    const std::string reference = scriptClassesOutput(status);
    ASSERT_EQ(status, 0);
    std::size_t classes = 0;
    for (std::size_t at = reference.find("\n## "); at != std::string::npos; at = reference.find("\n## ", at + 1)) {
        ++classes;
    }
    EXPECT_EQ(classes, 1u + 42u) << "the global functions and the 42 script classes\n" << reference;
    for (const char* expected :
         {"| `log(value, ...more)` |", "\n## Component\n",
          "| `setWorldPosition(x, y, z)` | numbers, the position in the scene in model units",
          "| `setColor(r, g, b, [a])` |", "| `setShapePosition(x, y, z)`<br>`setShapePosition(position)` |",
          "\n## EntityModel\n", "`new Mat4()` makes the identity", "| `Mat4.createIdentity()` |",
          "| `onClick` (write-only) |"}) {
        EXPECT_NE(reference.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(reference.find("(not described)"), std::string::npos);
    EXPECT_LT(reference.find("\n## Component\n"), reference.find("\n## Entity\n"));

    const std::filesystem::path committed = std::filesystem::path(JX_TEST_SOURCE_DIR) / ".." / "docs" / "script-reference.md";
    EXPECT_TRUE(referenceFileText(committed) == reference)
        << "docs/script-reference.md is not what the player registers; regenerate it with\n"
           "    build/tools/jxpack --script-classes > docs/script-reference.md";
}
#endif
