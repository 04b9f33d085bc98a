// The script classes "Mat4" and "Quaternion".
#include "fixtures/ScriptTestSupport.h"


#include <cmath>

namespace {

// One row of a table: a script expression and the exact text expected from evaluating it. Both
// point at string literals, so a row owns nothing.
struct Case {
    const char* expression;
    // Either the result as JSON text, "undefined", or "throws: " followed by the whole error
    // message. The match is exact, so a reworded message or a stray space fails the row.
    const char* outcome;
};

// Sixteen numbers in JSON form, without spaces because the comparison is by text. The translation
// sits in elements 12 to 14, which is why the rows below cut out slice(12, 15).
constexpr const char* kIdentity = "[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]";

}  // namespace

// Evaluates script expressions against the math classes and compares the text of each outcome; the
// tests differ only in their expressions and in how exact the comparison can be.
class JXScriptMathClasses : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Assigned after the base set-up, so nothing done there can replace it, and before the
        // test body evaluates its first expression.
        installer = installMathClasses;
    }

    // Runs the rows in order. The checks are EXPECT, not ASSERT, so one wrong row does not hide
    // the results of those after it.
    void expectOutcomes(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Names the expression in a failure; otherwise every failing row would report the same
            // source line.
            SCOPED_TRACE(c.expression);
            EXPECT_EQ(outcome(c.expression), c.outcome);
        }
        // Many rows throw on purpose. An exception left pending on the context would leak into
        // later evaluations, so none may remain once the table is done.
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
};

// Mat4 arguments pass up to three checks, each with its own message: the count, then the kind (5
// is no object), then the content ({} is an object but holds no matrix). Keep that order when
// changing a function, since the rows pin which message wins.
TEST_F(JXScriptMathClasses, Mat4)
{
    // Missing vector fields read as 0: {x: 1} moved by (1, 2, 3) gives (2, 2, 3). Vectors ignore
    // the translation, points do not. Each in-place call applies before the earlier ones:
    // translate(1, 2, 3) then scale(2, 2, 2) keeps 1, 2, 3 in elements 12 to 14, where the
    // opposite order would give 2, 4, 6. The half turn is rounded because its cosine and sine come
    // from floats. In the orthographic row element 0 is 2 / (right - left) = 2 / (2 - 0) = 1. An
    // undefined result shows as null inside an array.
    expectOutcomes({
        {"new Mat4().arr", kIdentity},
        {"Mat4(1, 2).arr", kIdentity},
        {"(function () { var m = new Mat4(); m.arr = []; return m.arr; })()", kIdentity},
        {"Object.keys(new Mat4())", "[]"},
        {"[new Mat4().rotate.length, Mat4.multiply.length, Mat4.createOrthographic.length]", "[4,2,6]"},
        {"Mat4.createTranslation(1, 2, 3).arr.slice(12, 15)", "[1,2,3]"},
        {"Mat4.transformPoint(Mat4.createTranslation(1, 2, 3), {x: 0, y: 0, z: 0})", R"({"x":1,"y":2,"z":3})"},
        {"Mat4.transformVector(Mat4.createTranslation(1, 2, 3), {x: 0, y: 0, z: 0})", R"({"x":0,"y":0,"z":0})"},
        {"Mat4.transformPoint(Mat4.createTranslation(1, 2, 3), {x: 1})", R"({"x":2,"y":2,"z":3})"},
        // In place; the methods give undefined.
        {"(function () { var m = new Mat4(); return [m.translate(1, 2, 3), m.scale(2, 2, 2)]; })()", "[null,null]"},
        {"(function () { var m = new Mat4(); m.translate(1, 2, 3); m.scale(2, 2, 2); return m.arr; })()",
         "[2,0,0,0,0,2,0,0,0,0,2,0,1,2,3,1]"},
        {"(function () { var m = new Mat4(); m.rotate(0, 0, 1, Math.PI);"
         " return [Math.round(m.arr[0]), Math.round(m.arr[5]), m.arr[10]]; })()",
         "[-1,-1,1]"},
        {"new Mat4().rotate(0, 0, 1)", "throws: expecting 4 arguments, xyz axis and angle"},
        {"new Mat4().rotate(0, 0, 1, 'a')", "throws: expecting number arguments"},
        {"new Mat4().translate(1, 2)", "throws: expecting 3 arguments, xyz position"},
        {"new Mat4().translate(1, 2, '3')", "throws: expecting number arguments"},
        {"new Mat4().scale(1)", "throws: expecting 3 arguments, xyz scale"},
        {"new Mat4().scale(1, null, 1)", "throws: expecting number arguments"},
        // Without a matrix: quiet.
        {"Mat4.prototype.translate(1, 2, 3)", "undefined"},
        {"Mat4.prototype.rotate(1, 2, 3, 4)", "undefined"},
        {"Mat4.prototype.arr", "undefined"},
        {"Mat4.prototype.translate.call(new Quaternion(), 1, 2, 3)", "undefined"},
        // Statics.
        {"Mat4.createIdentity().arr", kIdentity},
        {"Mat4.createIdentity(1)", "throws: expecting 0 arguments"},
        {"Mat4.createOrthographic(0, 2, 0, 2, -1, 1).arr.slice(0, 1)", "[1]"},
        {"Mat4.createOrthographic(0, 2)", "throws: expecting 6 argument - left, right, bottom, top, near, far"},
        {"Mat4.createOrthographic(0, 2, 0, 2, -1, true)", "throws: expecting number arguments"},
        {"Mat4.createTranslation(1, 2)", "throws: expecting 3 arguments - x,y,z for position"},
        {"Mat4.createTranslation(1, 2, undefined)", "throws: expecting number arguments"},
        {"Mat4.createRotation(new Quaternion()).arr", kIdentity},
        {"Mat4.createRotation()", "throws: expecting 1 argument - Quaternion"},
        {"Mat4.createRotation(5)", "throws: expecting Quaternion argument"},
        {"Mat4.createRotation({x: NaN})", "throws: [Quaternion] Error parsing arguments"},
        {"Mat4.multiply(Mat4.createTranslation(1, 0, 0), Mat4.createTranslation(0, 2, 0)).arr.slice(12, 15)",
         "[1,2,0]"},
        {"Mat4.multiply(new Mat4())", "throws: wrong number of arguments: 1, was expecting 2"},
        {"Mat4.multiply()", "throws: wrong number of arguments: 0, was expecting 2"},
        {"Mat4.multiply(new Mat4(), {})", "throws: Error processing arguments"},
        {"Mat4.multiply({}, {})", "throws: Error processing arguments"},
        {"Mat4.multiply(new Mat4(), 5)", "throws: expecting Mat4 arguments"},
        {"Mat4.transformPoint(new Mat4())", "throws: expecting 2 argument - Mat4 and Vec3"},
        {"Mat4.transformVector(new Mat4(), 5)", "throws: expecting Mat4 and Vec3 arguments"},
        {"Mat4.transformPoint({}, {x: 1})", "throws: Error processing arguments"},
        {"Mat4.inverse(Mat4.createTranslation(1, 2, 3)).arr.slice(12, 15)", "[-1,-2,-3]"},
        {"Mat4.inverse()", "throws: expecting 1 argument - Mat4"},
        {"Mat4.inverse(5)", "throws: expecting Mat4 argument"},
        {"Mat4.inverse({})", "throws: Error processing arguments"},
    });
}

// The constructor ignores its arguments and the components cannot be assigned, so a script gets
// other values only through the static functions or by passing a plain object with x, y, z and w.
TEST_F(JXScriptMathClasses, Quaternion)
{
    // The method inverse works in place and returns whether it could. A missing w reads as 0, so
    // {x: 0, y: 0, z: 0} makes the product all zero, which has no inverse: false. An inverted 90
    // degree turn times the same turn is the identity, hence w = 1. The result of lerp is not
    // normalised: halfway from (0, 0, 0, 0) to (2, 0, 0, 2) is (1, 0, 0, 1), of length sqrt 2. An
    // error thrown by a getter is replaced by the function's own message.
    expectOutcomes({
        {"(function () { var q = new Quaternion(1, 2, 3, 4); return [q.x, q.y, q.z, q.w]; })()", "[0,0,0,1]"},
        {"(function () { var q = new Quaternion(); q.x = 5; return q.x; })()", "0"},
        {"Object.keys(new Quaternion())", "[]"},
        {"[Quaternion.prototype.x, Quaternion.prototype.inverse(), Quaternion.prototype.toEuler()]",
         "[null,null,null]"},
        {"Quaternion.prototype.toEuler()", "undefined"},
        {"new Quaternion().inverse()", "true"},
        {"Quaternion.multiply(new Quaternion(), {x: 0, y: 0, z: 0}).inverse()", "false"},
        {"(function () { var q = Quaternion.fromEuler(0, 90, 0); q.inverse();"
         " var r = Quaternion.multiply(q, Quaternion.fromEuler(0, 90, 0)); return Math.round(r.w); })()",
         "1"},
        {"new Quaternion().inverse(1)", "throws: expecting 0 arguments"},
        {"new Quaternion().toEuler(1)", "throws: expecting 0 arguments"},
        {"new Quaternion().toEuler()", R"({"x":0,"y":0,"z":0})"},
        {"Quaternion.fromEuler(1, 2)", "throws: expecting 3 arguments - x,y,z for euler angles "},
        {"Quaternion.fromEuler(1, 2, 'a')", "throws: expecting number arguments"},
        {"Quaternion.angle(new Quaternion(), new Quaternion())", "0"},
        {"Quaternion.angle(new Quaternion())", "throws: expecting 2 arguments, two Quaternions"},
        {"Quaternion.angle(new Quaternion(), 1)", "throws: expecting Quaternion arguments"},
        {"Quaternion.lookAt({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -1}, 5).w", "1"},
        {"Quaternion.lookAt({x: 0, y: 0, z: 0})", "throws: expecting 2 arguments"},
        {"Quaternion.lookAt(1, {x: 0})", "throws: expecting Vec3 arguments"},
        {"Quaternion.lookAt({x: 0}, {get x() { throw new Error('getter'); }})", "throws: parsing arguments error"},
        {"(function () { var q = Quaternion.multiply(Quaternion.fromEuler(0, 0, 0), new Quaternion());"
         " return [q.x, q.y, q.z, q.w]; })()",
         "[0,0,0,1]"},
        {"Quaternion.multiply(new Quaternion())", "throws: expecting 2 arguments, two Quaternions"},
        {"Quaternion.multiply(1, 2)", "throws: expecting Quaternion arguments"},
        {"Quaternion.multiply({x: NaN}, {x: 0})", "throws: [Quaternion] Error parsing arguments"},
        {"(function () { var q = Quaternion.lerp({x: 0, y: 0, z: 0, w: 0}, {x: 2, y: 0, z: 0, w: 2}, 0.5);"
         " return [q.x, q.y, q.z, q.w]; })()",
         "[1,0,0,1]"},
        {"Quaternion.lerp(new Quaternion(), new Quaternion())",
         "throws: expecting 3 arguments, two Quaternions and interpolation coefficient (number)"},
        {"Quaternion.lerp(new Quaternion(), new Quaternion(), '1')",
         "throws: expecting two Quaternion and 1 number arguments"},
        {"Quaternion.slerp(new Quaternion(), new Quaternion(), 0.5).w", "1"},
        {"Quaternion.slerp(new Quaternion(), new Quaternion())",
         "throws: expecting 3 arguments, two Quaternion and interpolation coefficient (number)"},
        {"Quaternion.slerp(new Quaternion(), 5, 1)", "throws: expecting 2 Quaternion and 1 number arguments"},
    });
    // The first failing conversion stops the call: the second argument is not read.
    EXPECT_EQ(outcome("(function () { var touched = false; try { Quaternion.multiply({x: NaN},"
                      " {get x() { touched = true; return 0; }}); } catch (e) {} return touched; })()"),
              "false");
}

// These results pass through float trigonometry, so they are compared as numbers with a tolerance;
// the exact text match of the tables would break on the last digits.
TEST_F(JXScriptMathClasses, EulerAnglesAndAnglesWithinFloatPrecision)
{
    // Three different angles, in degrees, so that swapped axes would show. The text is only a
    // prefix: each check below appends a component and evaluates the whole round trip again.
    const char* euler = "Quaternion.fromEuler(10, 20, 30).toEuler()";
    EXPECT_NEAR(number(std::string(euler) + ".x"), 10.0, 1e-3);
    EXPECT_NEAR(number(std::string(euler) + ".y"), 20.0, 1e-3);
    EXPECT_NEAR(number(std::string(euler) + ".z"), 30.0, 1e-3);
    // The angle is in radians. The identity and a quaternion with w = 0 have dot product 0, and 2
    // * acos(0) is pi, a half turn.
    EXPECT_NEAR(number("Quaternion.angle(new Quaternion(), {x: 0, y: 1, z: 0, w: 0})"), M_PI, 1e-5);
    // The same half turn about a slanted axis; 0.6 and 0.8 keep the length at 1, since 0.36 + 0.64
    // = 1.
    EXPECT_NEAR(number("Quaternion.angle(new Quaternion(), {x: 0.6, y: 0, z: 0.8, w: 0})"), M_PI, 1e-5);
    // Looking down the negative z axis is the unrotated direction, so x, y and z vanish; the table
    // above checks w = 1 for the same view.
    for (const char* component : {"x", "y", "z"}) {
        EXPECT_NEAR(number(std::string("Quaternion.lookAt({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -1}).") + component), 0.0,
                    1e-6);
    }
}

// Each collected object frees its value (LeakSanitizer finds the ones that are not).
TEST_F(JXScriptMathClasses, CollectedValuesAreFreed)
{
    // Four objects a round, 8000 in all, made both by the constructors and by static functions,
    // since each way has to hand its value to the object. None is kept, so all can be collected.
    // ASSERT, because a loop that threw early would leave little to collect.
    ASSERT_TRUE(context().evaluate("for (var i = 0; i < 2000; ++i) { new Mat4(); Mat4.createIdentity();"
                                   " new Quaternion(); Quaternion.fromEuler(i, 0, 0); }"));
    // Forces a full collection now, so the finalizers run here and not at some later allocation.
    JS_GC(cx());
    // The class must still work after its discarded objects were finalized: a new matrix has its
    // 16 elements.
    EXPECT_EQ(outcome("new Mat4().arr.length"), "16");
}
