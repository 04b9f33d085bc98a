/*
 * Gives scripts a 4x4 matrix class whose objects each own an fw::Mat4 on the heap, held in
 * reserved slot 0 and freed by the finalizer. translate, rotate and scale change the receiver's
 * matrix in place, while the static functions work on local matrices and return a new object. The
 * functions check the argument count first, then the kinds, and only then convert or compute, so a
 * wrong call fails before a matrix has changed.
 */
#include "JXScriptMat4.h"

#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "base/Mat4.h"

#include <js/PropertySpec.h>

namespace {

// Runs when the collector frees the object, so it must not reach for other script objects. A slot
// that was never filled reads as null, and deleting null does nothing, which covers an object that
// was made but not yet given its matrix.
void finalizeMat4(JS::GCContext*, JSObject* object) { delete JS::GetMaybePtrFromReservedSlot<fw::Mat4>(object, 0); }

// The pointer belongs to the script object: use it within the call, and neither keep nor delete
// it. It is null for a receiver that holds no matrix, so the callers test it.
fw::Mat4* matrixOf(const JXNativeCall& call) { return call.ownedValue<fw::Mat4>(mat4ScriptClass()); }

// Callers pass locals and temporaries, so the reference is good only while this call runs.
bool returnMatrix(const JXNativeCall& call, const fw::Mat4& matrix)
{
    return call.returnObject(createJsMat4(call.cx(), matrix));
}

// new Mat4(): the identity, whatever the arguments.
bool mat4Construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Nothing can collect between the object's making and the result slot.
    JSObject* object = call.constructedObject(mat4ScriptClass());
    if (!object) {
        return false;
    }
    // From here on the object owns the matrix. finalizeMat4 reads the same slot as the same type,
    // so a change of index or type has to be made in both places.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new fw::Mat4()));
    return call.returnObject(object);
}

bool getArr(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const fw::Mat4* matrix = matrixOf(call);
    // A receiver without a matrix is not an error here: the getter succeeds without making a list.
    if (!matrix) {
        return true;
    }
    // The element at row r and column c is m[c * 4 + r], so for createTranslation(5, 6, 7) the
    // numbers 5, 6 and 7 stand at 12, 13 and 14. Writing to the array leaves the matrix as it was.
    return call.returnList(16, [matrix](std::size_t i) { return numberToScript(matrix->m[i]); });
}

bool translate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 3) {
        return call.fail("expecting 3 arguments, xyz position");
    }
    if (!call.areNumbers(0, 3)) {
        return call.fail("expecting number arguments");
    }
    // The arguments are checked before the receiver, so wrong ones are reported in any case.
    // Without a matrix behind the receiver the call succeeds and changes nothing; rotate and scale
    // do the same.
    if (fw::Mat4* matrix = matrixOf(call)) {
        matrix->translate(call.number(0), call.number(1), call.number(2));
    }
    return true;
}

bool rotate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 4) {
        return call.fail("expecting 4 arguments, xyz axis and angle");
    }
    if (!call.areNumbers(0, 4)) {
        return call.fail("expecting number arguments");
    }
    if (fw::Mat4* matrix = matrixOf(call)) {
        // A quarter turn is pi / 2, about 1.571. After translate(10, 0, 0), rotating by that about
        // (0, 0, 1) takes the point (1, 0, 0) first to (0, 1, 0) and then to (10, 1, 0).
        matrix->rotate(fw::Vec3(call.number(0), call.number(1), call.number(2)), call.number(3));
    }
    return true;
}

bool mat4Scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 3) {
        return call.fail("expecting 3 arguments, xyz scale");
    }
    if (!call.areNumbers(0, 3)) {
        return call.fail("expecting number arguments");
    }
    if (fw::Mat4* matrix = matrixOf(call)) {
        // After translate(10, 0, 0), scale(2, 2, 2) takes x = 1 to 12 and not 22, because the new
        // scale works on the point before the earlier move.
        matrix->scale(call.number(0), call.number(1), call.number(2));
    }
    return true;
}

bool createIdentity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 0) {
        return call.fail("expecting 0 arguments");
    }
    return returnMatrix(call, fw::Mat4());
}

bool createOrthographic(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 6) {
        return call.fail("expecting 6 argument - left, right, bottom, top, near, far");
    }
    if (!call.areNumbers(0, 6)) {
        return call.fail("expecting number arguments");
    }
    fw::Mat4 matrix;
    // The projection maps left to -1 and right to 1: with left 0 and right 4, x = 1 becomes -0.5.
    // It divides by the distance between opposite sides, so the two values of each pair have to
    // differ.
    fw::Mat4::createOrthographicOffCenter(call.number(0), call.number(1), call.number(2), call.number(3),
                                          call.number(4), call.number(5), &matrix);
    return returnMatrix(call, matrix);
}

bool createTranslation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 3) {
        return call.fail("expecting 3 arguments - x,y,z for position");
    }
    if (!call.areNumbers(0, 3)) {
        return call.fail("expecting number arguments");
    }
    fw::Mat4 matrix;
    fw::Mat4::createTranslation(call.number(0), call.number(1), call.number(2), &matrix);
    return returnMatrix(call, matrix);
}

bool createRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.fail("expecting 1 argument - Quaternion");
    }
    if (!call.isObject(0)) {
        return call.fail("expecting Quaternion argument");
    }
    fw::Quaternion rotation;
    // toQuaternion reports its own error, so returning false is enough; the functions that read a
    // Mat4 add "Error processing arguments" themselves.
    if (!toQuaternion(cx, call.argument(0), rotation)) {
        return false;
    }
    fw::Mat4 matrix;
    fw::Mat4::createRotation(rotation, &matrix);
    return returnMatrix(call, matrix);
}

bool multiply(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 2) {
        // The one message that is a format.
        JS_ReportErrorASCII(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(call.count()), 2);
        return false;
    }
    if (!call.isObject(0) || !call.isObject(1)) {
        return call.fail("expecting Mat4 arguments");
    }
    // Both are converted even when the first fails, so both may report.
    fw::Mat4 a;
    fw::Mat4 b;
    // The results are kept in two flags because joining the calls with && would skip the second
    // conversion after a failed first one.
    const bool readA = toMat4(cx, call.argument(0), a);
    const bool readB = toMat4(cx, call.argument(1), b);
    if (!readA || !readB) {
        return call.fail("Error processing arguments");
    }
    // The order matters: for moves, turns and scales, transforming a point by this product equals
    // transforming it by b and then the result by a.
    return returnMatrix(call, a * b);
}

// transformPoint (w = 1) and transformVector (w = 0).
template <bool kPoint>
bool mat4Transform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 2) {
        return call.fail("expecting 2 argument - Mat4 and Vec3");
    }
    if (!call.isObject(0) || !call.isObject(1)) {
        return call.fail("expecting Mat4 and Vec3 arguments");
    }
    fw::Mat4 matrix;
    fw::Vec3 vector;
    const bool readMatrix = toMat4(cx, call.argument(0), matrix);
    const bool readVector = toVec3(cx, call.argument(1), vector);
    if (!readMatrix || !readVector) {
        return call.fail("Error processing arguments");
    }
    fw::Vec3 result;
    // A matrix that moves by (1, 2, 3) sends the point (0, 0, 0) to (1, 2, 3) but leaves the
    // vector (1, 0, 0) as it is. Use the vector form for directions, which have no place to move.
    if (kPoint) {
        matrix.transformPoint(vector, &result);
    } else {
        matrix.transformVector(vector, &result);
    }
    return call.returnObject(createJsVec3(cx, result));
}

bool inverse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.fail("expecting 1 argument - Mat4");
    }
    if (!call.isObject(0)) {
        return call.fail("expecting Mat4 argument");
    }
    fw::Mat4 matrix;
    if (!toMat4(cx, call.argument(0), matrix)) {
        return call.fail("Error processing arguments");
    }
    // The inverse is taken of a local matrix, so the script's own object stays unchanged. A matrix
    // scaled by 0 along an axis has no inverse and comes back as it was.
    return returnMatrix(call, matrix.getInversed());
}

// Assigning to arr runs scriptNoConstructor, the native that also stands in for Linker's
// constructor, and does not load numbers into the matrix.
const JSPropertySpec kMat4Properties[] = {
    JS_PSGS("arr", getArr, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PS_END,
};

const JSFunctionSpec kMat4Functions[] = {
    JS_FN("translate", translate, 3, kScriptFunctionAttributes),
    JS_FN("rotate", rotate, 4, kScriptFunctionAttributes),
    JS_FN("scale", mat4Scale, 3, kScriptFunctionAttributes),
    JS_FS_END,
};

// These do not look at the receiver; their matrices come in as arguments. The two instances of
// mat4Transform share one body and differ only in the kPoint branch.
const JSFunctionSpec kMat4StaticFunctions[] = {
    JS_FN("createOrthographic", createOrthographic, 6, kScriptFunctionAttributes),
    JS_FN("createTranslation", createTranslation, 3, kScriptFunctionAttributes),
    JS_FN("createRotation", createRotation, 1, kScriptFunctionAttributes),
    JS_FN("createIdentity", createIdentity, 0, kScriptFunctionAttributes),
    JS_FN("multiply", multiply, 2, kScriptFunctionAttributes),
    JS_FN("transformPoint", mat4Transform<true>, 2, kScriptFunctionAttributes),
    JS_FN("transformVector", mat4Transform<false>, 2, kScriptFunctionAttributes),
    JS_FN("inverse", inverse, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptPropertyDescription kMat4PropertyDescriptions[] = {
    {"arr", "the 16 numbers of the matrix, column by column (the translation at 12, 13, 14), a new array"},
};

// The changes multiply the matrix by the new transform on the right: it applies before the
// matrix's own.
constexpr JXScriptFunctionDescription kMat4Descriptions[] = {
    {"translate", "x, y, z", "numbers, the move; applied before what the matrix already does", ""},
    {"rotate", "x, y, z, angle",
     "x, y, z: numbers, the axis; angle: number, radians counter-clockwise; applied before what the matrix already "
     "does",
     ""},
    {"scale", "x, y, z", "numbers, the factor along each axis; applied before what the matrix already does", ""},
};

constexpr JXScriptFunctionDescription kMat4StaticDescriptions[] = {
    {"createOrthographic", "left, right, bottom, top, near, far", "numbers, the box the projection shows",
     "the orthographic projection, a new Mat4"},
    {"createTranslation", "x, y, z", "numbers, the move", "a new Mat4"},
    {"createRotation", "rotation", "rotation: Quaternion", "a new Mat4"},
    {"createIdentity", "", "", "the identity, a new Mat4"},
    {"multiply", "a, b", "a, b: Mat4", "a times b, a new Mat4 (b applies first)"},
    {"transformPoint", "matrix, point", "matrix: Mat4; point: Vec3", "the point transformed, moves included, a JSVec3"},
    {"transformVector", "matrix, vector", "matrix: Mat4; vector: Vec3",
     "the direction transformed, moves left out, a JSVec3"},
    {"inverse", "matrix", "matrix: Mat4", "its inverse, a new Mat4 (the matrix itself when it has none)"},
};

constexpr JXScriptClassDescription kMat4Description{
    "A 4x4 matrix. `new Mat4()` makes the identity; `entity.transform()` and the functions of the class make "
    "others.",
    kMat4Descriptions, kMat4StaticDescriptions, kMat4PropertyDescriptions};

}  // namespace

JXScriptClass& mat4ScriptClass()
{
    // The finalizer is what makes the owning kind work: each object frees its own matrix. Linker's
    // record is of the wrapper kind and passes no finalizer, since the joint node is not its
    // object's to delete.
    static JXScriptClass record("Mat4", JXScriptClass::Kind::kOwning, finalizeMat4);
    return record;
}

bool installMat4Class(JSContext* cx, JS::HandleObject global)
{
    return mat4ScriptClass().install(cx, global, mat4Construct, kMat4Properties, kMat4Functions, kMat4StaticFunctions,
                                     kMat4Description);
}
