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

// A name bound to a checked method with its own object (bind) is a call of that method where the
// declaration is in scope and the name is given a string; a method taken off its object (the player
// then looks nothing up, "null reference"), a name bound again or elsewhere, and a name made at run
// time are none.
TEST(JXScriptCallReader, ReadsANameBoundToAMethodWithItsObject)
{
    struct Case {
        const char* source;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"scene.create('a'); var make = scene.create.bind(scene); make('b'); make(kind); make(); scene.create('c');",
         {"create scene text a", "create scene text b", "create scene text c"}},
        // Called from a hook (a nested function) of the function that declares it; a property
        // named like it is no use of the name.
        {"const part = entity.component.bind(entity); var o = { part: 1 }; o.part; function start() { part('jump'); }",
         {"component entity text jump"}},
        {"function start() { let make = ui['create'].bind(ui); return make(`crate`); }", {"create ui text crate"}},
        // A method taken off its object, or bound to another one.
        {"var make = scene.create; make('crate'); var other = scene.create.bind(ui); other('crate');", {}},
        // Bound again, assigned, shadowed by a parameter or an inner declaration.
        {"var make = scene.create.bind(scene); var make = ui.create.bind(ui); make('crate');", {}},
        {"let make = scene.create.bind(scene); make = function (name) {}; make('crate');", {}},
        {"var make = scene.create.bind(scene); function f(make) { make('crate'); }", {}},
        {"var make = scene.create.bind(scene); function f() { var make = g; make('crate'); }", {}},
        // Out of the declaring function, in a block, or where a with statement may give the name.
        {"function start() { var make = scene.create.bind(scene); } function update() { make('crate'); }", {}},
        {"if (ready) { const make = scene.create.bind(scene); } make('crate');", {}},
        {"var make = scene.create.bind(scene); with (helpers) { make('crate'); }", {}},
    };
    JXScriptCallReader reader({"create", "component"});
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

// A source the engine would not compile gives its line and the engine's message; one that
// compiles gives nothing.
TEST(JXScriptCallReader, NamesTheLineOfASyntaxError)
{
    JXScriptCallReader reader({});
    const struct {
        const char* source;
        unsigned line;
        const char* message;
    } cases[] = {
        {"var x = ;", 1, "expected expression, got ';'"},
        {"function update(dt) {\n    var x = ;\n}\n", 2, "expected expression, got ';'"},
        {"function update(dt) {\n    log(dt);\n", 3, "missing } after function body"},
        {"var s = \"open;\nvar t = 1;", 1, "\"\" string literal contains an unescaped line break"},
    };
    for (const auto& item : cases) {
        const std::optional<JXScriptCallReader::SyntaxError> error = reader.syntaxError(item.source);
        ASSERT_TRUE(error.has_value()) << item.source;
        EXPECT_EQ(error->line, item.line) << item.source;
        EXPECT_EQ(error->message, item.message) << item.source;
    }
    EXPECT_FALSE(reader.syntaxError("function update(dt) {\n    log(dt);\n}\n").has_value());
    EXPECT_FALSE(reader.syntaxError("").has_value());
}
