// Engine values across the script boundary: numbers and their truncation, vectors, boxes, rays,
// rectangles, colours, matrices and quaternions.
#include "fixtures/ScriptTestSupport.h"


#include <js/Exception.h>

#include <cmath>
#include <limits>

// Two ways of narrowing a double are set apart here: truncateTo and truncateToInt clamp to the
// range of the target type, while truncateToLowByte wraps around.
TEST(JXScriptNumbers, TruncationSaturatesAndNaNGivesZero)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    // The fraction is dropped toward zero, so -2.9 gives -2 and not the -3 a floor would give.
    // 1e10 lies above 2147483647 and is held at that limit; a plain C++ cast of such a value, or
    // of NaN, would be undefined behaviour.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {std::nan(""), 0},
        {1e10, std::numeric_limits<int>::max()},
        {-infinity, std::numeric_limits<int>::min()},
        {infinity, std::numeric_limits<int>::max()},
        {-1e10, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
    }
    // The integer part is taken modulo 256: 300 - 256 = 44, and -1 + 256 = 255. The saturating
    // form below also gives 255 for 1e6, but because that is the top of the byte's range.
    EXPECT_EQ(truncateToLowByte(300.0), 44);
    EXPECT_EQ(truncateToLowByte(-1.0), 255);
    EXPECT_EQ(truncateTo<unsigned>(-5.0), 0u);
    EXPECT_EQ(truncateTo<std::uint8_t>(1e6), 255);
}

TEST(JXScriptNumbers, IntegralValuesWithin32BitsGoAsIntegers)
{
    struct Case {
        double value;
        bool isInteger;
    };
    // Negative zero has to stay a double because an int32 has no sign for zero. 3e9 is integral
    // but above 2147483647, so it stays a double too, while both ends of the 32-bit range still go
    // as integers.
    const Case cases[] = {
        {3.0, true}, {-7.0, true}, {0.0, true}, {-0.0, false}, {2.5, false}, {std::nan(""), false}, {3e9, false},
        {2147483647.0, true}, {-2147483648.0, true}, {std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        const JS::Value value = numberToScript(c.value);
        EXPECT_EQ(value.isInt32(), c.isInteger) << c.value;
        EXPECT_TRUE(value.isNumber());
        // NaN is unequal to itself, so the comparison below would fail even for a correct
        // conversion.
        if (!std::isnan(c.value)) {
            EXPECT_EQ(value.toNumber(), c.value);
            // 0.0 and -0.0 compare equal, so a lost sign shows up here and not in the line above.
            EXPECT_EQ(std::signbit(value.toNumber()), std::signbit(c.value));
        }
    }
}

class JXScriptConversions : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Set before a test body asks for its context, since the scripts in these tests use Mat4
        // and Quaternion.
        installer = installMathClasses;
    }

    // The value of a script expression, rooted by the caller.
    void valueOf(const std::string& expression, JS::MutableHandleValue out)
    {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with
        // whatever "out" held. Such asserts also need a void function, hence the result through a
        // handle. Each call overwrites the global "__in".
        ASSERT_TRUE(context().evaluate("var __in = (" + expression + ");"));
        ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), "__in", out));
    }
    // The outcome (see ScriptTest::outcome) of a value made in C++.
    std::string outcomeOf(JSObject* object)
    {
        // A null from a failed creation becomes a script null, so the comparison in the test fails
        // instead of the helper crashing. The object stays in "__made" afterwards, and tests may
        // examine it there until the next call.
        JS::RootedValue value(cx(), JS::ObjectOrNullValue(object));
        EXPECT_TRUE(JS_SetProperty(cx(), context().getGlobalObject(), "__made", value));
        return outcome("__made");
    }
    // The message of the pending exception (cleared), or "" when none is pending.
    std::string takeMessage()
    {
        if (!JS_IsExceptionPending(cx())) {
            return "";
        }
        JS::RootedValue exception(cx());
        // The exception is copied into a root before it is cleared, and cleared before the
        // property read below, because engine calls should not start with an exception pending.
        JS_GetPendingException(cx(), &exception);
        JS_ClearPendingException(cx());
        JS::RootedValue message(cx());
        if (!exception.isObject()) {
            return "(not an error)";
        }
        JS::RootedObject error(cx(), &exception.toObject());
        JS_GetProperty(cx(), error, "message", &message);
        // toString on a JS::Value does not convert: it requires that the value already is a
        // string, so an error object with some other "message" breaks this helper.
        JS::RootedString text(cx(), message.toString());
        return scriptStringToText(cx(), text);
    }
};

TEST_F(JXScriptConversions, Vec3PassesIntegersDoublesAndEmptyAxes)
{
    // Creating and reading objects through the engine's API needs a current realm; this enters the
    // one of the context's global for the rest of the test.
    JSAutoRealm realm(cx(), context().getGlobalObject());
    JS::RootedObject vector(cx(), createJsVec3(cx(), fw::Vec3(1.0f, 2.5f, -0.0f)));
    ASSERT_TRUE(vector);
    JS::RootedValue x(cx()), y(cx()), z(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), vector, "x", &x) && JS_GetProperty(cx(), vector, "y", &y) &&
                JS_GetProperty(cx(), vector, "z", &z));
    // The component type follows the number rule: 1.0 arrives as an int32, 2.5 as a double, and
    // -0.0 as a double that keeps its sign.
    EXPECT_TRUE(x.isInt32() && x.toInt32() == 1);
    EXPECT_TRUE(y.isDouble() && y.toDouble() == 2.5);
    EXPECT_TRUE(z.isDouble() && z.toDouble() == 0.0 && std::signbit(z.toDouble()));

    // The flags stand for x, y and z in that order, and a set flag puts null in place of the
    // coordinate. For a Vec2 the third flag has no axis to act on.
    EXPECT_EQ(outcomeOf(createJsVec3(cx(), fw::Vec3(1.0f, 2.5f, -0.0f), JXEmptyAxes{false, false, true})),
              R"({"x":1,"y":2.5,"z":null})");
    EXPECT_EQ(outcomeOf(createJsVec2(cx(), fw::Vec2(3.0f, 4.5f), JXEmptyAxes{true, false, false})),
              R"({"x":null,"y":4.5})");
}

TEST_F(JXScriptConversions, ObjectsOfTheStartupConstructorsTakeTheirArgumentsInOrder)
{
    JSAutoRealm realm(cx(), context().getGlobalObject());
    fw::OBB box;
    // Just the centre and extents are set; the unit axes in the expected text come from the
    // default-constructed box.
    box._center = fw::Vec3(1.0f, 2.0f, 3.0f);
    box._extents = fw::Vec3(0.5f, 0.5f, 0.5f);
    JSContext* engine = cx();
    struct Case {
        std::function<JSObject*()> make;
        const char* constructor;
        const char* json;
    };
    // The rectangle is given as origin and size but reaches the script as corners: maxX = 1 + 3 =
    // 4 and maxY = 2 + 4 = 6. The ray's direction arrives with unit length, so (0, 0, -2) reads as
    // z = -1.
    const Case cases[] = {
        {[&] { return createJsRect(engine, fw::Rect(1.0f, 2.0f, 3.0f, 4.0f)); }, "JSRect",
         R"({"minX":1,"minY":2,"maxX":4,"maxY":6})"},
        {[&] { return createJsRay(engine, fw::Ray(fw::Vec3(1.0f, 2.0f, 3.0f), fw::Vec3(0.0f, 0.0f, -2.0f))); },
         "JSRay", R"({"origin":{"x":1,"y":2,"z":3},"direction":{"x":0,"y":0,"z":-1}})"},
        {[&] { return createJsAabb(engine, fw::AABB(fw::Vec3(-1.0f, -2.0f, -3.0f), fw::Vec3(1.0f, 2.0f, 3.5f))); },
         "JSAABB", R"({"min":{"x":-1,"y":-2,"z":-3},"max":{"x":1,"y":2,"z":3.5}})"},
        {[&] { return createJsObb(engine, box); }, "JSOBB",
         R"({"center":{"x":1,"y":2,"z":3},"xAxis":{"x":1,"y":0,"z":0},"yAxis":{"x":0,"y":1,"z":0},)"
         R"("zAxis":{"x":0,"y":0,"z":1},"extents":{"x":0.5,"y":0.5,"z":0.5}})"},
        {[&] { return createJsColor4B(engine, fw::Color4B(255, 128, 0, 64)); }, "Object",
         R"({"r":255,"g":128,"b":0,"a":64})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constructor);
        // This call must come first: it stores the object in "__made", which the constructor check
        // below reads.
        EXPECT_EQ(outcomeOf(c.make()), c.json);
        EXPECT_EQ(outcome(std::string("__made.constructor === ") + c.constructor), "true");
    }
    // "__made" still holds the colour of the last case, so the order of the table matters. Its
    // members can be written but not deleted or redefined as configurable.
    EXPECT_EQ(outcome("Object.getOwnPropertyDescriptor(__made, 'a')"),
              R"({"value":64,"writable":true,"enumerable":true,"configurable":false})");
}

TEST_F(JXScriptConversions, CreatingConversionsGiveNullWithoutContextOrConstructor)
{
    // This init.js defines JSVec3 alone, so the conversions that need another start-up constructor
    // have nothing to call and must give null.
    writeScript("init.js", "function JSVec3(x, y, z) { this.x = x; }");
    JXBaseScriptContext& partial = makeContext();
    JSAutoRealm realm(cx(), partial.getGlobalObject());
    EXPECT_NE(createJsVec3(cx(), fw::Vec3()), nullptr);
    EXPECT_EQ(createJsVec2(cx(), fw::Vec2()), nullptr) << "no JSVec2";
    EXPECT_EQ(createJsRect(cx(), fw::Rect()), nullptr);

    // init.js and Event.js run before the context registers: conversions give null then.
    JXScriptRuntime::getInstance()->unregisterContext(&partial);
    // JSVec3 still exists on the global, so the null comes from the missing registration and not
    // from a missing constructor.
    EXPECT_EQ(createJsVec3(cx(), fw::Vec3()), nullptr);
    EXPECT_EQ(createJsMat4(cx(), fw::Mat4()), nullptr);
    EXPECT_EQ(createJsQuaternion(cx(), fw::Quaternion()), nullptr);
    JXScriptRuntime::getInstance()->registerContext(&partial);
    EXPECT_NE(createJsMat4(cx(), fw::Mat4()), nullptr);
    // A null result is the whole report: none of the failures above may leave an exception for the
    // next engine call to trip over.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

// A vector made by C++ outside any call into script: the jobs its constructor queued run as the
// construction ends, and a collection they cause must not leave the caller a moved object.
TEST_F(JXScriptConversions, AVectorOutlivesTheJobsItsConstructorQueued)
{
    // The queued job allocates a million short-lived objects to provoke collections. "before"
    // keeps a number and not the previous object, so no chain builds up and each object soon
    // becomes garbage.
    writeScript("init.js", "function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z;\n"
                           "  Promise.resolve().then(function () {\n"
                           "    var last = null;\n"
                           "    for (var i = 0; i < 1000000; i++) { last = {i: i, before: last && last.i}; }\n"
                           "  });\n"
                           "}\n");
    JXBaseScriptContext& made = makeContext();
    logLines.clear();
    JSAutoRealm realm(cx(), made.getGlobalObject());
    EXPECT_EQ(outcomeOf(createJsVec3(cx(), fw::Vec3(1.0f, 2.0f, 3.0f))), R"({"x":1,"y":2,"z":3})");
    EXPECT_TRUE(logLines.empty()) << testing::PrintToString(logLines);
}

TEST_F(JXScriptConversions, VectorsFromScripts)
{
    struct Case {
        const char* value;
        bool converts;
        fw::Vec3 expected;
    };
    // An object converts even with axes missing, which read 0, and booleans count as 1 and 0.
    // Primitives such as 5 and null are refused.
    const Case cases[] = {
        {"({x: 4})", true, {4.0f, 0.0f, 0.0f}},
        {"5", false, {}},
        {"null", false, {}},
        {"({x: true, y: false, z: 2.5})", true, {1.0f, 0.0f, 2.5f}},
        // Texts and objects read 0: no conversion code of the script runs.
        {"({x: '7', y: {valueOf() { throw 1; }}, z: null})", true, {0.0f, 0.0f, 0.0f}},
    };
    JSAutoRealm realm(cx(), context().getGlobalObject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        JS::RootedValue value(cx());
        valueOf(c.value, &value);
        // The nines are a marker: a refused value must leave the caller's vector untouched, while
        // a successful conversion overwrites all of its axes.
        fw::Vec3 vector(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(toVec3(cx(), value, vector), c.converts);
        EXPECT_EQ(vector, c.converts ? c.expected : fw::Vec3(9.0f, 9.0f, 9.0f));
        fw::Vec2 flat(9.0f, 9.0f);
        EXPECT_EQ(toVec2(cx(), value, flat), c.converts);
        EXPECT_EQ(flat, c.converts ? fw::Vec2(c.expected.x, c.expected.y) : fw::Vec2(9.0f, 9.0f));
        EXPECT_EQ(takeMessage(), "") << "no message";
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(JXScriptConversions, QuaternionsAndMatricesFromScripts)
{
    const char* quaternionError = "[Quaternion] Error parsing arguments";
    struct Case {
        const char* value;
        const char* message;  // "" when the conversion succeeds
        fw::Quaternion expected;
    };
    // A missing w reads 0 and not 1, so the first case is no identity rotation. The number 5
    // passes with four zeros, although toVec3 refuses it. For the throwing getter the script must
    // see the conversion's own message, not "getter".
    const Case quaternions[] = {
        {"({x: 0, y: 0, z: 0})", "", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"({x: 1, y: 2, z: 3, w: 4})", "", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"Quaternion.fromEuler(0, 0, 0)", "", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"5", "", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"({x: NaN, y: 0, z: 0, w: 1})", quaternionError, {}},
        {"({w: 'a', get x() { throw new Error('getter'); }})", quaternionError, {}},
        {"null", quaternionError, {}},
        {"undefined", quaternionError, {}},
    };
    JSAutoRealm realm(cx(), context().getGlobalObject());
    for (const Case& c : quaternions) {
        SCOPED_TRACE(c.value);
        JS::RootedValue value(cx());
        valueOf(c.value, &value);
        fw::Quaternion rotation(9.0f, 9.0f, 9.0f, 9.0f);
        // An empty expected message doubles as the expected success. The output is compared on
        // success alone, so its content after a failure is left open.
        EXPECT_EQ(toQuaternion(cx(), value, rotation), *c.message == '\0');
        EXPECT_EQ(takeMessage(), c.message);
        if (*c.message == '\0') {
            EXPECT_EQ(rotation, c.expected);
        }
    }

    const char* matrixError = "input is not Mat4";
    // A look-alike with an "arr" of sixteen numbers is refused, and so is the bare prototype:
    // having the right shape or name is not enough. The third field is unused in this table.
    const Case matrices[] = {
        {"Mat4.createTranslation(1, 2, 3)", "", {}},
        {"({arr: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]})", matrixError, {}},
        {"Mat4.prototype", matrixError, {}},
        {"new Quaternion()", matrixError, {}},
        {"7", matrixError, {}},
    };
    for (const Case& c : matrices) {
        SCOPED_TRACE(c.value);
        JS::RootedValue value(cx());
        valueOf(c.value, &value);
        fw::Mat4 matrix;
        EXPECT_EQ(toMat4(cx(), value, matrix), *c.message == '\0');
        EXPECT_EQ(takeMessage(), c.message);
    }
    JS::RootedValue translation(cx());
    valueOf("Mat4.createTranslation(1, 2, 3)", &translation);
    fw::Mat4 matrix;
    ASSERT_TRUE(toMat4(cx(), translation, matrix));
    // The translation sits in elements 12 to 14, the fourth column of a column-major matrix, so a
    // transposed copy would fail here.
    EXPECT_EQ(fw::Vec3(matrix.m[12], matrix.m[13], matrix.m[14]), fw::Vec3(1.0f, 2.0f, 3.0f));
}
