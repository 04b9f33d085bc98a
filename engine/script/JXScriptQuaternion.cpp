/*
 * Gives scripts a rotation object that owns an fw::Quaternion through its reserved slot 0. The
 * getters, inverse and toEuler work on the quaternion of their receiver, and inverse is the one
 * that changes it. The static functions ignore the receiver: they convert their arguments into
 * local values, compute, and return a new object or, for angle, a number. The finalizer ends the
 * ownership that the constructor begins.
 */
#include "JXScriptQuaternion.h"

#include "JXMath.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "base/Quaternion.h"

#include <js/PropertySpec.h>

namespace {

void finalizeQuaternion(JS::GCContext*, JSObject* object)
{
    // The slot is still empty if the object dies before its quaternion is stored. The pointer is
    // then null, and deleting null does nothing.
    delete JS::GetMaybePtrFromReservedSlot<fw::Quaternion>(object, 0);
}

fw::Quaternion* rotationOf(const JXNativeCall& call)
{
    // Null when the receiver holds no quaternion of this class. The callers then return true
    // without computing anything, so such a call raises no error.
    return call.ownedValue<fw::Quaternion>(quaternionScriptClass());
}

bool returnRotation(const JXNativeCall& call, const fw::Quaternion& rotation)
{
    // Callers pass locals that end with the call, so the script object has to hold a copy, not a
    // reference.
    return call.returnObject(createJsQuaternion(call.cx(), rotation));
}

// The first two arguments as quaternions; the first failing conversion stops with only its own
// message.
bool readPair(const JXNativeCall& call, fw::Quaternion& a, fw::Quaternion& b)
{
    return toQuaternion(call.cx(), call.argument(0), a) && toQuaternion(call.cx(), call.argument(1), b);
}

// The checks and arguments of multiply and angle: exactly two objects, converted; false when
// the call must fail (its error reported).
bool readQuaternionArguments(const JXNativeCall& call, fw::Quaternion& a, fw::Quaternion& b)
{
    // The count comes first so that a missing argument is reported as a wrong count and not as a
    // wrong kind.
    if (call.count() != 2) {
        return call.fail("expecting 2 arguments, two Quaternions");
    }
    if (!call.isObject(0) || !call.isObject(1)) {
        return call.fail("expecting Quaternion arguments");
    }
    return readPair(call, a, b);
}

// new Quaternion(): the identity, whatever the arguments.
bool quaternionConstruct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Nothing can collect between the object's making and the result slot.
    JSObject* object = call.constructedObject(quaternionScriptClass());
    if (!object) {
        return false;
    }
    // From here the object owns the quaternion and finalizeQuaternion frees it. The allocation is
    // on the C++ heap, so it cannot start a collection while object is an unrooted pointer.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(new fw::Quaternion()));
    return call.returnObject(object);
}

// The member pointer is a template argument, so this one body yields four separate natives, one
// per component, each with the plain JSNative signature.
template <float fw::Quaternion::*kComponent>
bool getComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const fw::Quaternion* rotation = rotationOf(call);
    return rotation ? call.returnNumber(rotation->*kComponent) : true;
}

bool quaternionInverse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 0) {
        return call.fail("expecting 0 arguments");
    }
    fw::Quaternion* rotation = rotationOf(call);
    // Works in place: every script variable that refers to this object sees the inverse
    // afterwards. The boolean is the answer of the inversion itself, not the new rotation.
    return rotation ? call.returnBool(rotation->inverse()) : true;
}

bool toEuler(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 0) {
        return call.fail("expecting 0 arguments");
    }
    const fw::Quaternion* rotation = rotationOf(call);
    return rotation ? call.returnObject(createJsVec3(cx, quaternionToEuler(*rotation))) : true;
}

bool lookAt(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Only too few arguments fail here; extra ones are ignored, unlike in the other static
    // functions, which want an exact count.
    if (call.count() < 2) {
        return call.fail("expecting 2 arguments");
    }
    if (!call.isObject(0) || !call.isObject(1)) {
        return call.fail("expecting Vec3 arguments");
    }
    fw::Vec3 from;
    fw::Vec3 to;
    // A failure on from stops before to is read. Both points must be complete before the rotation
    // is computed.
    if (!toVec3(cx, call.argument(0), from) || !toVec3(cx, call.argument(1), to)) {
        return call.fail("parsing arguments error");
    }
    // Up is fixed at +y, so a script cannot choose the roll. Looking from (0, 5, 0) to (0, 0, 0)
    // runs along that axis, and up alone then cannot settle the turn about the view direction.
    return returnRotation(call, quaternionLookAt(from, to, fw::Vec3(0.0f, 1.0f, 0.0f)));
}

bool fromEuler(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 3) {
        return call.fail("expecting 3 arguments - x,y,z for euler angles ");
    }
    if (!call.areNumbers(0, 3)) {
        return call.fail("expecting number arguments");
    }
    return returnRotation(call, quaternionFromEulerNegZ(call.number(0), call.number(1), call.number(2)));
}

bool quaternionMultiply(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Quaternion a;
    fw::Quaternion b;
    if (!readQuaternionArguments(call, a, b)) {
        return false;
    }
    fw::Quaternion product;
    // Keep the order of a and b, because quaternion products do not commute: with a turning about
    // y and b about x, swapping them gives a different rotation.
    fw::Quaternion::multiply(a, b, &product);
    return returnRotation(call, product);
}

// The error texts of one interpolation function. Instances are passed as template reference
// arguments, so they must have static storage, as the two constants below do.
struct InterpolationTexts {
    const char* count;
    const char* kinds;
};

constexpr InterpolationTexts kSlerpTexts{"expecting 3 arguments, two Quaternion and interpolation coefficient (number)",
                                         "expecting 2 Quaternion and 1 number arguments"};
constexpr InterpolationTexts kLerpTexts{"expecting 3 arguments, two Quaternions and interpolation coefficient (number)",
                                        "expecting two Quaternion and 1 number arguments"};

// slerp and lerp: (a, b, t) through the platform's interpolation.
template <const InterpolationTexts& kTexts, void (*kInterpolate)(const fw::Quaternion&, const fw::Quaternion&, float,
                                                                 fw::Quaternion*)>
bool interpolate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 3) {
        return call.fail(kTexts.count);
    }
    // Kinds are tested before anything is converted, so a bad third argument fails without reading
    // the properties of the first two.
    if (!call.isObject(0) || !call.isObject(1) || !call.isNumber(2)) {
        return call.fail(kTexts.kinds);
    }
    fw::Quaternion a;
    fw::Quaternion b;
    if (!readPair(call, a, b)) {
        return false;
    }
    fw::Quaternion result;
    // Between the identity and 90 degrees about y, t = 0.25 gives 22.5 degrees with a spherical
    // blend. A linear blend mixes w to about 0.927 and y to about 0.177, which is a turn of about
    // 21.6 degrees; at t = 0.5 both give 45.
    kInterpolate(a, b, call.number(2), &result);
    return returnRotation(call, result);
}

bool angle(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Quaternion a;
    fw::Quaternion b;
    if (!readQuaternionArguments(call, a, b)) {
        return false;
    }
    // This result is described to scripts in radians, while toEuler and fromEuler deal in degrees:
    // a quarter turn is about 1.571 here and 90 there.
    return call.returnNumber(quaternionAngle(a, b));
}

// The setter place holds scriptNoConstructor and not a function that stores a component, so
// assigning to x, y, z or w does not change the quaternion.
const JSPropertySpec kQuaternionProperties[] = {
    JS_PSGS("x", getComponent<&fw::Quaternion::x>, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PSGS("y", getComponent<&fw::Quaternion::y>, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PSGS("z", getComponent<&fw::Quaternion::z>, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PSGS("w", getComponent<&fw::Quaternion::w>, scriptNoConstructor, kScriptPropertyAttributes),
    JS_PS_END,
};

const JSFunctionSpec kQuaternionFunctions[] = {
    JS_FN("inverse", quaternionInverse, 0, kScriptFunctionAttributes),
    JS_FN("toEuler", toEuler, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// The parentheses around interpolate keep the comma between its template arguments from splitting
// the macro argument.
const JSFunctionSpec kQuaternionStaticFunctions[] = {
    JS_FN("lookAt", lookAt, 2, kScriptFunctionAttributes),
    JS_FN("fromEuler", fromEuler, 3, kScriptFunctionAttributes),
    JS_FN("multiply", quaternionMultiply, 2, kScriptFunctionAttributes),
    JS_FN("slerp", (interpolate<kSlerpTexts, fw::Quaternion::slerp>), 3, kScriptFunctionAttributes),
    JS_FN("lerp", (interpolate<kLerpTexts, fw::Quaternion::lerp>), 3, kScriptFunctionAttributes),
    JS_FN("angle", angle, 2, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptPropertyDescription kQuaternionPropertyDescriptions[] = {
    {"x", "the quaternion's x, a number"},
    {"y", "its y, a number"},
    {"z", "its z, a number"},
    {"w", "its w, a number"},
};

constexpr JXScriptFunctionDescription kQuaternionDescriptions[] = {
    {"inverse", "", "", "(the quaternion becomes its inverse) whether it had one, a boolean"},
    {"toEuler", "", "", "the rotation as angles in degrees about x, y and z, a JSVec3"},
};

constexpr JXScriptFunctionDescription kQuaternionStaticDescriptions[] = {
    {"lookAt", "from, to", "from, to: Vec3, where the view stands and where it looks (up is y)",
     "the rotation that turns -z towards to, a new Quaternion"},
    {"fromEuler", "x, y, z", "numbers, angles in degrees about each axis, as an entity's setRotation takes them",
     "a new Quaternion"},
    {"multiply", "a, b", "a, b: Quaternion", "a times b, a new Quaternion (b turns first)"},
    {"slerp", "a, b, t", "a, b: Quaternion; t: number, 0 at a to 1 at b", "the spherical blend, a new Quaternion"},
    {"lerp", "a, b, t", "a, b: Quaternion; t: number, 0 at a to 1 at b", "the linear blend, a new Quaternion"},
    {"angle", "a, b", "a, b: Quaternion", "the angle between them, a number in radians"},
};

// The tables stand here as functions, static functions, properties, whereas install below takes
// the properties first.
constexpr JXScriptClassDescription kQuaternionDescription{
    "A rotation. `new Quaternion()` makes the identity; `rotationQuat()` of entities and the functions of the "
    "class make others. Where a function takes a Quaternion, any object with x, y, z, w serves.",
    kQuaternionDescriptions, kQuaternionStaticDescriptions, kQuaternionPropertyDescriptions};

}  // namespace

// The owning kind goes with the finalizer. Construction and receiver lookup both use this one
// record, which is how a native recognises objects of its own class.
JXScriptClass& quaternionScriptClass()
{
    static JXScriptClass record("Quaternion", JXScriptClass::Kind::kOwning, finalizeQuaternion);
    return record;
}

bool installQuaternionClass(JSContext* cx, JS::HandleObject global)
{
    return quaternionScriptClass().install(cx, global, quaternionConstruct, kQuaternionProperties, kQuaternionFunctions,
                                           kQuaternionStaticFunctions, kQuaternionDescription);
}
