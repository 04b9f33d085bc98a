// The script reference (jxpack --script-classes): made from what the player's script context
// installs and the descriptions each class keeps beside its functions, kept in
// docs/script-reference.md, which must not fall behind either.
#include "JXScriptClass.h"
#include "JXScriptContext.h"
#include "JXScriptConversion.h"
#include "JXScriptReference.h"
#include "JXScriptRuntime.h"
#include "os/DebugOutput.h"

#include <gtest/gtest.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A global variable's text, or otherwise.
std::string globalText(JXScriptContext& context, const char* name, const char* otherwise)
{
    JSContext* cx = context.getJsContext();
    JSAutoRealm realm(cx, context.getGlobalObject());
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, context.getGlobalObject(), name, &value) || !value.isString()) {
        return otherwise;
    }
    JS::RootedString text(cx, value.toString());
    return scriptStringToText(cx, text);
}

// What the call answers: "ok", "throws: " and its message, or "stopped" when it ended the script.
std::string answer(JXScriptContext& context, const std::string& call)
{
    context.evaluate("var __answer = 'stopped'; try { " + call +
                     "; __answer = 'ok'; } catch (e) { __answer = 'throws: ' + (e && e.message); }");
    return globalText(context, "__answer", "stopped");
}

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

// Every prototype function, called on its class's prototype (an object without engine object)
// with 0 to 7 undefined arguments: the counts its description does not name are refused with
// the message 7 arguments get, the counts it names are not. Only where the messages tell: a
// function that answers every count alike (its count and kind messages are one text), or does
// not refuse 7 arguments (it takes any number, or looks for its object first), is passed over.
// Static functions are left out: a count they take would act.
TEST(ScriptReference, EveryFunctionRefusesTheArgumentCountsItsDescriptionDoesNotName)
{
    fw::setDebugOutputSink([](const std::string&) {});
    JXScriptRuntime::getInstance();
    JXScriptContext context;
    constexpr unsigned kMost = 7;
    context.evaluate("var __names = Object.getOwnPropertyNames(globalThis).join('|');");
    const std::string names = globalText(context, "__names", "");
    unsigned told = 0;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find('|', at), names.size());
        const std::string name = names.substr(at, end - at);
        at = end + 1;
        const JXScriptClass* scriptClass = JXScriptClass::findByName(name);
        if (!scriptClass || !scriptClass->getDescription()) {
            continue;
        }
        for (const JXScriptFunctionDescription& function : scriptClass->getDescription()->functions) {
            std::vector<std::string> answers;
            std::string arguments;
            for (unsigned n = 0; n <= kMost; ++n) {
                answers.push_back(answer(context, "globalThis['" + name + "'].prototype['" + function.name + "'](" +
                                                      arguments + ")"));
                arguments += n == 0 ? "undefined" : ", undefined";
            }
            const std::string& refusal = answers[kMost];
            if (std::all_of(answers.begin(), answers.end(), [&refusal](const std::string& a) { return a == refusal; }) ||
                !refusal.starts_with("throws: ") || refusal == "throws: null reference") {
                continue;
            }
            ++told;
            for (unsigned n = 0; n < kMost; ++n) {
                EXPECT_EQ(answers[n] == refusal, !JXScriptReference::takesArguments(function.parameters, n))
                    << name << "." << function.name << "(" << function.parameters << ") with " << n
                    << " arguments: " << answers[n];
            }
        }
    }
    EXPECT_GT(told, 300u) << "the functions whose messages tell their counts";
    fw::setDebugOutputSink(nullptr);
}

// The counts of arguments a parameter list takes (of 0 to 5), and the fewest of them.
TEST(ScriptReference, ParameterListsTakeTheCountsOfTheirForms)
{
    const struct {
        const char* parameters;
        unsigned required;
        const char* takes;
    } cases[] = {
        {"", 0, "0"},
        {"x, y, z", 3, "3"},
        {"r, g, b, [a]", 3, "34"},
        {"[all]", 0, "01"},
        {"[swallow], [priority]", 0, "012"},
        {"value, ...more", 1, "12345"},
        {"x, y, z | position", 1, "13"},
        {"joint, x, y, z | joint, rotation", 2, "24"},
        {"angle | x, y, z", 1, "13"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JXScriptReference::requiredArguments(c.parameters), c.required) << c.parameters;
        std::string takes;
        for (unsigned n = 0; n <= 5; ++n) {
            if (JXScriptReference::takesArguments(c.parameters, n)) {
                takes += std::to_string(n);
            }
        }
        EXPECT_EQ(takes, c.takes) << c.parameters;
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
    EXPECT_EQ(classes, 2u + 1u + 42u) << "the introduction's two sections, the global functions and the 42 script classes\n"
                                      << reference;
    EXPECT_NE(reference.find("\n## A component script: its hooks and its input\n"), std::string::npos);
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
