// The calls a game script makes, as the script engine's parser reads them: what the packer's
// warnings on names that a script looks up rest on.
#include "JXScriptCallReader.h"
#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Each call as "method object kind text", kind one of none, text, other; "does not parse" when
// the reader gives nothing.
std::vector<std::string> readCalls(JXScriptCallReader& reader, const std::string& source)
{
    const std::optional<std::vector<JXScriptCallReader::Call>> calls = reader.read(source);
    if (!calls) {
        return {"does not parse"};
    }
    std::vector<std::string> lines;
    for (const JXScriptCallReader::Call& call : *calls) {
        const char* kind = call.argument == JXScriptCallReader::Call::Argument::kNone   ? "none"
                           : call.argument == JXScriptCallReader::Call::Argument::kText ? "text"
                                                                                        : "other";
        lines.push_back(call.method + " " + call.object + " " + kind + " " + call.text);
    }
    return lines;
}

}  // namespace

TEST(JXScriptCallReader, ReadsTheCallsThePlayerWouldRun)
{
    struct Case {
        const char* source;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"scene.create('crate', parent); ui.create(`crate`); a.b.setMesh(mesh); component.animation();",
         {"create scene text crate", "create ui text crate", "setMesh  other ", "animation component none "}},
        // A name's bytes come back as they were written (the player reads a script's bytes as
        // characters of one byte each), escapes decoded.
        {"scene.create('caf\xc3\xa9'); scene.create('\\x41ctor');", {"create scene text caf\xc3\xa9", "create scene text Actor"}},
        // Calls inside calls, functions and substitutions; other methods are left out.
        {"function f() { return `${ui.create(name)}`; } scene.remove(scene.create('a'));",
         {"create ui other ", "create scene text a"}},
        // Comments, strings, a template literal's text and a regular expression hold no call.
        {"// scene.create('a')\n/* scene.create('b') */ var s = \"scene.create('c')\" + `scene.create('d')`;"
         " var r = /scene.create('e')/;",
         {}},
        {"scene.create('a'", {"does not parse"}},
        {"", {}},
    };
    JXScriptCallReader reader({"create", "setMesh", "animation"});
    for (const Case& item : cases) {
        SCOPED_TRACE(item.source);
        EXPECT_EQ(readCalls(reader, item.source), item.calls);
    }
}

// The engine warns of code after a return; the player logs that when it runs the game, and the
// packer, which only reads the script, keeps quiet.
TEST(JXScriptCallReader, KeepsTheEnginesWarningsOutOfTheLog)
{
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    JXScriptCallReader reader({"create"});
    const std::vector<std::string> calls = readCalls(reader, "function f() { return\n scene.create('a'); }");
    fw::setDebugOutputSink(nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"create scene text a"});
    EXPECT_TRUE(lines.empty()) << lines.front();
}
