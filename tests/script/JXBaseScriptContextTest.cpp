// The script context: error lines, calls by name, the start-up scripts and their constructors,
// 8-bit texts and running out of memory.
#include "fixtures/ScriptTestSupport.h"

#include "JXAllModelClasses.h"
#include "JXModelAssetCharacter.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXScriptCallReader.h"
#include "os/WindowsStandIns.h"

#include <js/ValueArray.h>
#include <js/Warnings.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Script component models as component scripts are compiled: under their id.
void addScriptModel(const std::shared_ptr<JXModel>& parent, std::int32_t id, const std::string& name)
{
    auto script = JXModelComponentScript::create();
    script->setId(id);
    script->setName(name);
    if (parent) {
        parent->addChild(script);
    }
    JXModelController::getInstance()->addModel(script);
}

std::shared_ptr<JXModel> addParent(std::shared_ptr<JXModel> parent, std::int32_t id, const std::string& name)
{
    parent->setId(id);
    parent->setName(name);
    JXModelController::getInstance()->addModel(parent);
    return parent;
}

bool warnNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    JS::WarnASCII(cx, "careful");
    return true;
}

// Fails without an exception: the engine stops the running script.
bool stopNative(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return false;
}

// The name of the model whose id is the argument, as the data holds it.
bool modelNameNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const auto model = JXModelController::getInstance()->getModel(static_cast<std::int32_t>(numberOrZero(args.get(0))));
    args.rval().setString(newScriptString(cx, model ? model->getName() : ""));
    return true;
}

}  // namespace

class JXScriptErrors : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        addScriptModel(addParent(JXModelAssetCharacter::create(), 4700, "Hero"), 4711, "Brain");
        addScriptModel(addParent(JXModelScene::create(), 4800, "Level 1"), 4811, "Director");
        addScriptModel(addParent(JXModelScreen::create(), 4900, "Menu"), 4911, "Buttons");
        addScriptModel(nullptr, 4999, "Orphan");
    }
};

TEST_F(JXScriptErrors, LinesNameTheAssetOrSceneComponentAndLine)
{
    defineNative("warnNative", warnNative);
    struct Case {
        const char* fileName;  // null: evaluate, which compiles without a file name
        const char* source;
        const char* line;
    };
    const Case cases[] = {
        {"4711", "\n\n\n\n\n\nthrow new Error('boom');", "JS Error [asset: Hero, component: Brain, line: 7] - boom"},
        {"4811", "throw new Error('boom');", "JS Error [scene: Level 1, component: Director, line: 1] - boom"},
        {"4711", "var a = 1;\nwarnNative();", "JS Error [asset: Hero, component: Brain, line: 2] - careful"},
        {"4911", "throw new Error('boom');", "E: boom"},        // a screen is neither asset nor scene
        {"4999", "throw new Error('boom');", "E: boom"},        // no parent
        {"4700", "throw new Error('boom');", "E: boom"},        // not a script model
        {"123456", "throw new Error('boom');", "E: boom"},      // no model
        // A script file (a start-up script, compiled under its path), not a component's model id.
        {"4711.js", "throw new Error('boom');", "JS Error [4711.js, line: 1] - boom"},
        {"/game/data/scripts/init.js", "function f() {}\n\nthrow new Error('boom');",
         "JS Error [/game/data/scripts/init.js, line: 3] - boom"},
        {nullptr, "throw new Error('boom');", "E: boom"},
        {nullptr, "throw 42;", "E: uncaught exception: 42"},
        {nullptr, "HSVtoRGB(1);", "E: expecting 3 arguments - H, S, V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        logLines.clear();
        hookLines.clear();
        const bool warning = std::string(c.line).find("careful") != std::string::npos;
        const bool ok = c.fileName ? runNamed(c.source, c.fileName) : context().evaluate(c.source);
        EXPECT_EQ(ok, warning);
        EXPECT_EQ(logLines, std::vector<std::string>{c.line});
        EXPECT_EQ(hookLines, std::vector<std::string>{c.line});
    }
}

// A } that closes no { ends a start-up script's statements there: the log names the brace's own
// line, as jxpack does with the same words, and not the token before it. Other misplaced tokens
// keep the compiler's line and words.
TEST_F(JXScriptErrors, AStrayBraceInAStartUpScriptIsNamedOnItsLine)
{
    const std::string garbage = "unexpected garbage after script, starting with '}'";
    struct Case {
        const char* source;
        unsigned line;
        std::string message;
    };
    const Case cases[] = {
        {"var a = 1;\n\n\n}\n", 4, garbage},                                // at the end
        {"var a = 1;\n}\nvar b = 2;\n", 2, garbage},                         // in the middle
        {"function f() {\n  return 1;\n}\n}\n", 4, garbage},                // after a function
        {"var a = 1;\r\n\r\n}\r\nvar b;\r\n", 3, garbage},                  // CRLF line ends
        {"var r = /}/; // }\nvar t = `\n}`;\n\n}", 5, garbage},              // braces in texts
        {"\n\n}", 3, garbage},                                                // nothing before it
        {"var a = 1;\n\n)\n", 3, "expected expression, got ')'"},            // not a brace
    };
    JXScriptCallReader reader({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        logLines.clear();
        EXPECT_FALSE(context().evaluate(c.source, "scripts/init.js"));
        EXPECT_EQ(logLines, std::vector<std::string>{"JS Error [scripts/init.js, line: " + std::to_string(c.line) +
                                                     "] - " + c.message});
        // jxpack reads a start-up script as the player runs it, without its closing line end.
        const auto error = reader.syntaxError(withoutClosingLineEnd(c.source));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->message, c.message);
    }
}

// A close lets the running script finish. With the engine's interrupt callback asked every few
// milliseconds, a script is stopped only once it has kept running for the grace period since the
// close began, or since it began when that was later; then it stops, past its catch and finally,
// with one line naming where it was and no error line (the engine's own warning about it
// included), and the context runs the next script. The endless scripts give up after ten seconds,
// so that a stop that does not come fails instead of hanging.
TEST_F(JXScriptErrors, AScriptIsStoppedOnlyWhenItOutlivesTheCloseGracePeriod)
{
    constexpr std::chrono::milliseconds kGrace(500);
    JXScriptRuntime::setCloseGraceForTesting(kGrace);
    context();
    const InterruptTicker ticker;
    struct Case {
        const char* fileName;
        // -1: no close; 0: closing before the script begins; else the close comes this long after.
        int closeAfterMs;
        int runsMs;
        // The stop line's beginning; null when the script must run to its end.
        const char* stopped;
    };
    const Case cases[] = {
        {"long.js", -1, 600, nullptr},
        {"within.js", 0, 200, nullptr},
        {"began-before.js", 200, 450, nullptr},
        {"4711", 0, 10000, "JXScriptRuntime - the player is closing: script stopped [asset: Hero, component: Brain, line: "},
        {"endless.js", 200, 10000, "JXScriptRuntime - the player is closing: script stopped [endless.js, line: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        logLines.clear();
        hookLines.clear();
        if (c.closeAfterMs == 0) {
            fw::win::requestClose(nullptr);
        }
        // Taken before the closer starts its wait, so that the close comes at least closeAfterMs
        // after it.
        const auto start = std::chrono::steady_clock::now();
        std::thread closer([&c] {
            if (c.closeAfterMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.closeAfterMs));
                fw::win::requestClose(nullptr);
            }
        });
        const bool ended = runNamed("var reached = [];\ntry {\nvar end = Date.now() + " + std::to_string(c.runsMs) +
                                        ";\nwhile (Date.now() < end) {}\nreached.push('end');\n"
                                        "} catch (e) { reached.push('catch'); } finally { reached.push('finally'); }\n",
                                    c.fileName);
        const auto ran = std::chrono::steady_clock::now() - start;
        closer.join();
        fw::win::clearCloseRequest();
        EXPECT_EQ(ended, c.stopped == nullptr);
        EXPECT_EQ(JXScriptRuntime::wasLastCallStopped(), c.stopped != nullptr);
        if (c.stopped) {
            EXPECT_GE(ran, std::chrono::milliseconds(std::max(c.closeAfterMs, 0)) + kGrace);
            ASSERT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
            EXPECT_EQ(logLines[0].rfind(c.stopped, 0), 0u) << logLines[0];
            EXPECT_EQ(hookLines, logLines);
        } else {
            EXPECT_TRUE(logLines.empty()) << testing::PrintToString(logLines);
        }
        ASSERT_TRUE(context().evaluate("log(reached.join());"));
        EXPECT_EQ(logLines.back(), c.stopped ? "JS Log:  " : "JS Log: end,finally ");
    }
    JXScriptRuntime::setCloseGraceForTesting(JXScriptRuntime::kCloseGrace);
}

// Promise reactions and the steps of async functions run at the end of the call that queued
// them, in order, before the next call begins; a promise rejected with no handler by then is one
// error line naming the script and the line of its reason (or of the rejection), once; one that a
// handler takes in the same call is not.
TEST_F(JXScriptErrors, PromiseJobsRunAtTheEndOfTheirCallAndUnhandledRejectionsAreLogged)
{
    struct Case {
        const char* source;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Promise.resolve(5).then(function (v) { log('then', v); });\nlog('first');",
         {"JS Log: first ", "JS Log: then 5 "}},
        {"(async function () {\n  await null;\n  log('after await');\n})();\nlog('first');",
         {"JS Log: first ", "JS Log: after await "}},
        {"Promise.resolve().then(function () {\n  throw new Error('in then');\n});",
         {"JS Error [asset: Hero, component: Brain, line: 2] - uncaught promise rejection: in then"}},
        {"(async function () {\n  await null;\n  missing();\n})();",
         {"JS Error [asset: Hero, component: Brain, line: 3] - uncaught promise rejection: missing is not defined"}},
        {"var a = 1;\nPromise.reject('plain');",
         {"JS Error [asset: Hero, component: Brain, line: 2] - uncaught promise rejection: plain"}},
        {"Promise.reject(new Error('late')).catch(function (e) { log('caught', e.message); });",
         {"JS Log: caught late "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        logLines.clear();
        EXPECT_TRUE(runNamed(c.source, "4711"));
        EXPECT_EQ(logLines, c.lines);
    }
    // Reported once: the next call says nothing more.
    logLines.clear();
    EXPECT_TRUE(runNamed("log('next');", "4711"));
    EXPECT_EQ(logLines, std::vector<std::string>{"JS Log: next "});
}

// Jobs that queue one another without end keep their call running, as an endless loop does: a
// close stops them after the grace period with one line, and drops the jobs left.
TEST_F(JXScriptErrors, EndlessPromiseJobsAreStoppedByTheClose)
{
    constexpr std::chrono::milliseconds kGrace(300);
    JXScriptRuntime::setCloseGraceForTesting(kGrace);
    context();
    const InterruptTicker ticker;
    fw::win::requestClose(nullptr);
    EXPECT_TRUE(runNamed("var turns = 0;\nfunction again() { turns++; Promise.resolve().then(again); }\nagain();",
                         "endless-jobs.js"));
    fw::win::clearCloseRequest();
    ASSERT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    EXPECT_EQ(logLines[0].rfind("JXScriptRuntime - the player is closing: script stopped [endless-jobs.js, line: 2]", 0), 0u)
        << logLines[0];
    logLines.clear();
    ASSERT_TRUE(context().evaluate("log(turns > 0);"));
    EXPECT_EQ(logLines, std::vector<std::string>{"JS Log: true "});

    // A job stopped before it handles the promise it rejected: the stop is the one line, as for a
    // stopped call, not an unhandled rejection that the job would have handled.
    logLines.clear();
    fw::win::requestClose(nullptr);
    EXPECT_TRUE(runNamed("Promise.resolve().then(function () {\n  var p = Promise.reject(new Error('later'));\n"
                         "  while (true) {}\n  p.catch(function () {});\n});",
                         "stopped-job.js"));
    fw::win::clearCloseRequest();
    ASSERT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    EXPECT_EQ(logLines[0].rfind("JXScriptRuntime - the player is closing: script stopped [stopped-job.js, line: 3]", 0), 0u)
        << logLines[0];
    JXScriptRuntime::setCloseGraceForTesting(JXScriptRuntime::kCloseGrace);
}

TEST_F(JXScriptErrors, ErrorsBeforeRegistrationTakeTheRuntimeLine)
{
    writeScript("init.js", "function JSVec3() {}\nthrow new Error('early');");
    EXPECT_THROW(makeContext(), std::runtime_error);
    const std::string path = (scriptFolder() / "init.js").string();
    EXPECT_EQ(logLines, std::vector<std::string>{"JXScriptRuntime::errorHandler - JS error: " + path + ":2: early"});
    EXPECT_TRUE(hookLines.empty());
    EXPECT_EQ(JXScriptRuntime::getInstance()->findContext(JXScriptRuntime::getInstance()->getRuntime()), nullptr);
}

// A start-up script's promises work as a hook's: its reactions run before the context is done
// starting, and an unhandled rejection takes the runtime's line with the file and line.
TEST_F(JXScriptErrors, PromisesInAStartUpScript)
{
    useDemoScripts();
    writeScript("Event.js", "var reacted = false;\nPromise.resolve().then(function () { reacted = true; });\n"
                            "Promise.reject(new Error('early'));\n");
    makeContext();
    const std::string path = (scriptFolder() / "Event.js").string();
    EXPECT_EQ(logLines, std::vector<std::string>{"JXScriptRuntime::errorHandler - JS error: " + path +
                                                 ":3: uncaught promise rejection: early"});
    logLines.clear();
    ASSERT_TRUE(context().evaluate("log(reacted);"));
    EXPECT_EQ(logLines, std::vector<std::string>{"JS Log: true "});
}

class JXScriptCalls : public ScriptTest {};

TEST_F(JXScriptCalls, CallsByName)
{
    defineNative("stopNative", stopNative);
    ASSERT_TRUE(context().evaluate("function twice(x) { return 2 * x; }\n"
                                   "function thrower() { throw new Error('thrown'); }\n"
                                   "function stopper() { stopNative(); log('not reached'); }\n"));
    JSContext* engine = cx();
    JSAutoRealm realm(engine, context().getGlobalObject());
    JS::RootedObject global(engine, context().getGlobalObject());
    JS::RootedValue result(engine);
    JS::RootedValueArray<1> argument(engine);
    argument[0].setInt32(21);

    EXPECT_TRUE(context().callMethodResult(global, "twice", argument, &result, false));
    EXPECT_EQ(result.toInt32(), 42);

    EXPECT_FALSE(context().callMethod(global, "update", JS::HandleValueArray::empty(), false));
    EXPECT_EQ(logLines, std::vector<std::string>{"W: [JSAPI]: method \"update\" not found"});
    EXPECT_EQ(hookLines, logLines);

    logLines.clear();
    hookLines.clear();
    EXPECT_FALSE(context().callMethod(global, "update", JS::HandleValueArray::empty(), true));
    EXPECT_FALSE(context().callMethod(nullptr, "twice", argument, false));
    EXPECT_TRUE(logLines.empty());

    EXPECT_FALSE(context().callMethod(global, "thrower", JS::HandleValueArray::empty(), false));
    EXPECT_EQ(logLines, std::vector<std::string>{"E: thrown"});

    logLines.clear();
    EXPECT_FALSE(context().callMethod(global, "stopper", JS::HandleValueArray::empty(), false));
    EXPECT_TRUE(logLines.empty()) << "a silent stop logs nothing";
    EXPECT_FALSE(JS_IsExceptionPending(engine));
    EXPECT_TRUE(context().callMethodResult(global, "twice", argument, &result, false));
    EXPECT_EQ(result.toInt32(), 42);
}

class JXScriptStartup : public ScriptTest {};

TEST_F(JXScriptStartup, ConstructorsAreFetchedInOrderUntilTheFirstFailure)
{
    struct Case {
        const char* initScript;  // null: no init.js
        int stored;              // constructors 0 .. stored-1 present, the rest absent
        const char* line;        // null: no constructor line
    };
    const std::string all = "function JSVec3() {} function JSVec2() {} function JSAABB() {} function JSOBB() {}"
                            " function JSRay() {} function JSRect() {}";
    const Case cases[] = {
        {"function JSVec3() {}", 1, "JXScriptRuntime::errorHandler - JS error: Vec2 constructor not found"},
        {"function JSVec3() {} var JSVec2 = 5;", 1, "JXScriptRuntime::errorHandler - JS error: Vec2 is not a constructor"},
        {nullptr, 0, "JXScriptRuntime::errorHandler - JS error: Vec3 constructor not found"},
        {"function JSVec3() {} function JSVec2() {} function JSAABB() {} var JSOBB = null;", 3,
         "JXScriptRuntime::errorHandler - JS error: OBB is not a constructor"},
        {all.c_str(), 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initScript ? c.initScript : "(no init.js)");
        logLines.clear();
        if (c.initScript) {
            writeScript("init.js", c.initScript);
        } else {
            removeScript("init.js");
        }
        JXBaseScriptContext& created = makeContext();
        for (int index = 0; index < 6; ++index) {
            EXPECT_EQ(created.getConstructor(index) != nullptr, index < c.stored) << index;
        }
        EXPECT_EQ(count(logLines, "constructor"), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(has(logLines, c.line));
        }
        EXPECT_EQ(JXScriptRuntime::getInstance()->findContext(created.getJsContext()), &created);
        dropContext();
    }
}

// Start-up scripts saved by a Windows editor (a UTF-8 byte-order mark, CRLF line ends) run as
// they read.
TEST_F(JXScriptStartup, ByteOrderMarkAndCrLfLineEndsRun)
{
    const std::string bom = "\xEF\xBB\xBF";
    writeScript("init.js", bom + "function JSVec3() {}\r\nfunction JSVec2() {}\r\nfunction JSAABB() {}\r\n"
                                 "function JSOBB() {}\r\nfunction JSRay() {}\r\nfunction JSRect() {}\r\n");
    writeScript("Event.js", bom + "var fromEvent = 1;\r\n");
    JXBaseScriptContext& created = makeContext();
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_NE(created.getConstructor(5), nullptr);
    dropContext();
}

TEST_F(JXScriptStartup, FailingStartupScriptsThrowFromTheConstructor)
{
    struct Case {
        const char* initScript;
        const char* eventScript;
        const char* what;
        // The runtime's line after its prefix: the failing script's path, the line and the error.
        const char* where;
    };
    const Case cases[] = {
        {"function (", "", "JXBaseScriptContext - init.js error", "init.js:1: "},
        {"function JSVec3() {}", "\nvar = 1;", "JXBaseScriptContext - Event.js error", "Event.js:2: "},
        {"throw 'early';", "", "JXBaseScriptContext - init.js error", "init.js:1: uncaught exception: early"},
        {"function JSVec3() {}\n}\n", "", "JXBaseScriptContext - init.js error",
         "init.js:2: unexpected garbage after script, starting with '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeScript("init.js", c.initScript);
        writeScript("Event.js", c.eventScript);
        logLines.clear();
        try {
            makeContext();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.what);
        }
        ASSERT_EQ(logLines.size(), 1u);
        const std::string prefix = "JXScriptRuntime::errorHandler - JS error: " + scriptFolder().string() + "/";
        EXPECT_EQ(logLines[0].rfind(prefix + c.where, 0), 0u) << logLines[0];
        EXPECT_EQ(count(logLines, "JS Error ["), 0);
    }
}

TEST_F(JXScriptStartup, DemoScriptsDefineTheSixConstructorsWithTheirArgumentsAsProperties)
{
    context();
    EXPECT_EQ(count(logLines, "constructor"), 0);
    EXPECT_EQ(json("new JSVec3(1, 2, 3)"), R"({"x":1,"y":2,"z":3})");
    EXPECT_EQ(json("new JSRect(1, 2, 3, 4)"), R"({"minX":1,"minY":2,"maxX":3,"maxY":4})");
    EXPECT_EQ(json("new JSRay(1, 2)"), R"({"origin":1,"direction":2})");
}

class JXScriptTexts : public ScriptTest {};

// Bytes from the data reach scripts one character per byte and come back unchanged.
TEST_F(JXScriptTexts, EightBitTextsRoundTrip)
{
    const std::string cafe = "Caf\xC3\xA9";
    auto model = JXModelScreen::create();
    model->setId(77);
    model->setName(cafe);
    JXModelController::getInstance()->addModel(model);
    defineNative("modelName", modelNameNative);

    ASSERT_TRUE(context().evaluate("var same = modelName(77) === '" + cafe + "'; log(modelName(77));"));
    EXPECT_EQ(json("same"), "true");
    EXPECT_EQ(json("modelName(77).length"), "5");
    EXPECT_TRUE(has(logLines, "JS Log: " + cafe + " "));
    EXPECT_TRUE(has(hookLines, cafe + " "));
}

// Each test fills the heap once: after a first exhaustion the engine needs seconds to fill its
// heap again within the same process.
class JXScriptMemory : public ScriptTest {
protected:
    // Strings fill the heap fastest (their characters count towards the limit).
    static std::string fill(const char* array) { return std::string("while (true) ") + array + ".push('x'.repeat(1 << 16) + " + array + ".length);"; }
};

TEST_F(JXScriptMemory, FillingTheHeapIsReportedAndTheContextRecovers)
{
    EXPECT_FALSE(context().evaluate("var big = []; " + fill("big")));
    EXPECT_GE(count(logLines, "JS Log Error: Out of Memory"), 1);
    EXPECT_GE(count(hookLines, "E: Out of Memory"), 1);
    EXPECT_EQ(count(logLines, "E: uncaught exception: out of memory"), 1);

    ASSERT_TRUE(context().evaluate("big = null;"));
    JS_GC(cx());
    EXPECT_TRUE(context().evaluate("var after = [1, 2, 3]; log(after.length);"));
    EXPECT_TRUE(has(logLines, "JS Log: 3 "));
}

// An out-of-memory error that no catch block takes names where the script ran out, as every other
// error does: the registered context's line for a script of the game's, the runtime's line for a
// start-up script (its context not registered yet).
TEST_F(JXScriptMemory, AnUncaughtOutOfMemoryNamesTheScriptAndLine)
{
    EXPECT_FALSE(runNamed("var big = [];\n" + fill("big"), "/game/data/scripts/Event.js"));
    EXPECT_EQ(count(logLines, "JS Error [/game/data/scripts/Event.js, line: 2] - uncaught exception: out of memory"), 1)
        << ::testing::PrintToString(logLines);
    EXPECT_EQ(count(logLines, "E: "), 0) << ::testing::PrintToString(logLines);
}

TEST_F(JXScriptMemory, AnUncaughtOutOfMemoryInAStartUpScriptNamesTheScriptAndLine)
{
    writeScript("init.js", "function JSVec3() {}\nvar big = [];\n" + fill("big"));
    EXPECT_THROW(makeContext(), std::runtime_error);
    const std::string path = (scriptFolder() / "init.js").string();
    EXPECT_EQ(count(logLines, "JXScriptRuntime::errorHandler - JS error: " + path + ":3: uncaught exception: out of memory"), 1)
        << ::testing::PrintToString(logLines);
}

// A catch block that only drops what it held receives the exception and the script goes on.
TEST_F(JXScriptMemory, ACatchBlockThatDropsTheArrayRecovers)
{
    EXPECT_TRUE(context().evaluate("var c = []; var caught = ''; try { " + fill("c") +
                                   " } catch (e) { c = null; caught = e; } log('caught', caught);"));
    EXPECT_GE(count(logLines, "JS Log Error: Out of Memory"), 1);
    EXPECT_TRUE(has(logLines, "JS Log: caught out of memory ")) << ::testing::PrintToString(logLines);
}
