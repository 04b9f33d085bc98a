// The script reference (jxpack --script-classes): made from what the player's script context
// installs, and kept in docs/script-reference.md, which must not fall behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// Every script class in its own section, in the order of installation, with its functions and the
// arguments they declare; the committed copy is the command's output as it is now.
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
    for (const char* expected : {"| `log` | 1 |", "\n## Component\n", "| `setPosition` | 3 |", "\n## EntityModel\n",
                                 "Scripts make objects of this class with `new Mat4()`.", "| `Mat4.createIdentity` | 0 |"}) {
        EXPECT_NE(reference.find(expected), std::string::npos) << expected;
    }
    EXPECT_LT(reference.find("\n## Component\n"), reference.find("\n## Entity\n"));

    const std::filesystem::path committed = std::filesystem::path(JX_TEST_SOURCE_DIR) / ".." / "docs" / "script-reference.md";
    EXPECT_TRUE(referenceFileText(committed) == reference)
        << "docs/script-reference.md is not what the player registers; regenerate it with\n"
           "    build/tools/jxpack --script-classes > docs/script-reference.md";
}
#endif
