// The global functions "log", "warning", "error", "HSVtoRGB" and "bezierPoint".
#include "fixtures/ScriptTestSupport.h"

#include "JXScriptGlobalFunctions.h"

// Checks five global script functions by running source text in a script context and comparing
// what comes out. Results are read back as JSON text, while logging is observed through two
// captured lists, logLines and hookLines, which have to be emptied before the call under test.
class JXScriptGlobalFunctions : public ScriptTest {};

TEST_F(JXScriptGlobalFunctions, LogWarningAndError)
{
    struct Case {
        const char* source;
        const char* logLine;   // null: nothing written
        const char* hookLine;
    };
    // Each argument that converts to text is followed by one space, hence the trailing blanks. A
    // Symbol or a throwing toString is skipped and the script still succeeds; percent signs come
    // through unformatted.
    const Case cases[] = {
        {"log();", nullptr, nullptr},
        {"log('a', 1, true);", "JS Log: a 1 true ", "a 1 true "},
        {"log('100%s %d done');", "JS Log: 100%s %d done ", "100%s %d done "},
        {"log({toString() { return 'obj'; }}, null, undefined, 2.5);", "JS Log: obj null undefined 2.5 ",
         "obj null undefined 2.5 "},
        {"log('x', Symbol('s'), {toString() { throw 1; }}, 'y');", "JS Log: x y ", "x y "},
        {"warning('w', 2);", "JS Log Warning: w 2 ", "W: w 2 "},
        {"error('e');", "JS Log Error: e ", "E: e "},
    };
    // Called ahead of the loop so that lines written during context creation are cleared before
    // the first case.
    context();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        logLines.clear();
        hookLines.clear();
        EXPECT_TRUE(context().evaluate(c.source));
        EXPECT_EQ(logLines, c.logLine ? std::vector<std::string>{c.logLine} : std::vector<std::string>{});
        EXPECT_EQ(hookLines, c.hookLine ? std::vector<std::string>{c.hookLine} : std::vector<std::string>{});
    }
    EXPECT_EQ(json("log('z')"), "undefined");
}

TEST_F(JXScriptGlobalFunctions, HsvToRgb)
{
    struct Case {
        const char* arguments;
        const char* color;
    };
    // Hue is a fraction of a full turn and channels are cut, not rounded: 0.5 * 255 = 127.5 gives
    // 127. For 0.25, 0.5, 0.8 the hue lies halfway through the second sixth, so r = 0.6, g = 0.8,
    // b = 0.4, giving 153, 204, 102.
    const Case cases[] = {
        {"0, 1, 1", R"({"r":255,"g":0,"b":0})"},
        {"0.5, 0, 0.5", R"({"r":127,"g":127,"b":127})"},
        {"1, 1, 1", R"({"r":255,"g":0,"b":0})"},          // hue 1 counts as 0
        {"1 / 3, 1, 1", R"({"r":0,"g":255,"b":0})"},
        {"2 / 3, 1, 1", R"({"r":0,"g":0,"b":255})"},
        {"0.25, 0.5, 0.8", R"({"r":153,"g":204,"b":102})"},
        {"'red', null, 1", R"({"r":255,"g":255,"b":255})"},  // not numbers: 0
        {"NaN, 1, 1", R"({"r":255,"g":0,"b":0})"},
        {"0, 0, 1e10", R"({"r":255,"g":255,"b":255})"},      // saturates, then the low byte
        {"0, 0, -1e10", R"({"r":0,"g":0,"b":0})"},
        {"0, 0, 1.5", R"({"r":126,"g":126,"b":126})"},       // 382 -> its low byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(json(std::string("HSVtoRGB(") + c.arguments + ")"), c.color);
    }
    EXPECT_EQ(json("Object.keys(HSVtoRGB(0, 1, 1))"), R"(["r","g","b"])");

    // The script catches the exception itself, so evaluate succeeds and the message stays readable
    // in a global.
    ASSERT_TRUE(context().evaluate("var message = ''; try { HSVtoRGB(0, 1); } catch (e) { message = e.message; }"));
    EXPECT_EQ(json("message"), R"("expecting 3 arguments - H, S, V")");
}

TEST_F(JXScriptGlobalFunctions, BezierPoint)
{
    context();
    const std::string points = "{x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6}, {x: 7, y: 8, z: 9}, {x: 10, y: 11, z: 12}";
    EXPECT_EQ(json("bezierPoint(0, " + points + ")"), R"({"x":1,"y":2,"z":3})");
    EXPECT_EQ(json("bezierPoint(1, " + points + ")"), R"({"x":10,"y":11,"z":12})");
    // The weights at 0.5 are 1/8, 3/8, 3/8, 1/8: x = 0.125 + 1.5 + 2.625 + 1.25 = 5.5.
    EXPECT_EQ(json("bezierPoint(0.5, " + points + ")"), R"({"x":5.5,"y":6.5,"z":7.5})");
    // At 0 only the first point counts, and a non-object reads as zeros.
    EXPECT_EQ(json("bezierPoint(0, 5, {x: 1}, {}, {})"), R"({"x":0,"y":0,"z":0})");
    EXPECT_EQ(json("bezierPoint(1, {}, {}, {}, {x: true, y: 'a'})"), R"({"x":1,"y":0,"z":0})");
    EXPECT_EQ(json("bezierPoint(0, " + points + ") instanceof JSVec3"), "true");

    // Unlike HSVtoRGB, a wrong argument count neither throws nor logs; the result is just
    // undefined.
    logLines.clear();
    EXPECT_EQ(json("typeof bezierPoint(0, {}, {}, {})"), R"("undefined")");
    EXPECT_TRUE(logLines.empty());
}

// Without the "JSVec3" constructor the vector conversion has nothing to build with.
TEST_F(JXScriptGlobalFunctions, BezierPointWithoutTheVectorConstructorIsNull)
{
    // The script has to be emptied before makeContext, which builds the context from it.
    writeScript("init.js", "");
    makeContext();
    EXPECT_EQ(json("bezierPoint(0, {}, {}, {}, {})"), "null");
}
