/*
 * Offers gradient noise to scripts as static functions on a constructor that makes no objects.
 * Each native follows the same path: JXNativeCall checks the count and kinds of the arguments, a
 * vector argument is converted to a local point, and the result of the engine's noise function
 * goes back as a number. The natives share no state, so calls may come in any order. One table
 * binds them to their script names, a second documents them, and the install function passes both
 * to the class record.
 */
#include "JXScriptPerlinNoise.h"

#include "JXNativeCall.h"
#include "JXNoise.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"

#include <js/PropertySpec.h>

namespace {

// Each function has one message for a wrong count, a wrong kind and a point that cannot be read.

bool noise1Native(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The kinds text has one letter per argument: n for a number, o for an object. "onnn" further
    // down therefore means a point followed by three numbers.
    if (!call.check({.count = 1, .countText = "expecting 1 argument - float", .kinds = "n"})) {
        return false;
    }
    return call.returnNumber(noise1(call.number(0)));
}

bool noise2Native(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kText = "expecting 1 argument - Vec2";
    fw::Vec2 point;
    if (!call.check({.count = 1, .countText = kText, .kinds = "o"})) {
        return false;
    }
    // The kind check proves only that the argument is an object. Whether its components can be
    // read shows here, so the conversion needs a failure path of its own before point is used.
    if (!toVec2(cx, call.argument(0), point)) {
        return call.fail(kText);
    }
    return call.returnNumber(noise2(point.x, point.y));
}

bool noise3Native(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kText = "expecting 1 argument - Vec3";
    fw::Vec3 point;
    if (!call.check({.count = 1, .countText = kText, .kinds = "o"})) {
        return false;
    }
    if (!toVec3(cx, call.argument(0), point)) {
        return call.fail(kText);
    }
    return call.returnNumber(noise3(point.x, point.y, point.z));
}

// The octave count is truncated to an integer.
bool noise1DNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 4, .countText = "expecting 4 argument - float, alpha, beta, n", .kinds = "nnnn"})) {
        return false;
    }
    return call.returnNumber(noise1D(call.number(0), call.number(1), call.number(2), call.integer(3)));
}

bool noise2DNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kText = "expecting 4 argument - Vec2, alpha, beta, n";
    fw::Vec2 point;
    if (!call.check({.count = 4, .countText = kText, .kinds = "onnn"})) {
        return false;
    }
    if (!toVec2(cx, call.argument(0), point)) {
        return call.fail(kText);
    }
    // The point is one script argument but two engine parameters, so alpha, beta and n stay at
    // indices 1 to 3, as in noise1DNative.
    return call.returnNumber(noise2D(point.x, point.y, call.number(1), call.number(2), call.integer(3)));
}

bool noise3DNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kText = "expecting 4 argument - Vec3, alpha, beta, n";
    fw::Vec3 point;
    if (!call.check({.count = 4, .countText = kText, .kinds = "onnn"})) {
        return false;
    }
    if (!toVec3(cx, call.argument(0), point)) {
        return call.fail(kText);
    }
    return call.returnNumber(noise3D(point.x, point.y, point.z, call.number(1), call.number(2), call.integer(3)));
}

// The numbers only set each function's length property as scripts see it; the natives enforce the
// count themselves. The table carries no size, so JS_FS_END must stay last.
const JSFunctionSpec kPerlinNoiseStaticFunctions[] = {
    JS_FN("noise1", noise1Native, 1, kScriptFunctionAttributes),
    JS_FN("noise2", noise2Native, 1, kScriptFunctionAttributes),
    JS_FN("noise3", noise3Native, 1, kScriptFunctionAttributes),
    JS_FN("noise1D", noise1DNative, 4, kScriptFunctionAttributes),
    JS_FN("noise2D", noise2DNative, 4, kScriptFunctionAttributes),
    JS_FN("noise3D", noise3DNative, 4, kScriptFunctionAttributes),
    JS_FS_END,
};

// Has one entry for each function in the table above, under the same names and in the same order.
constexpr JXScriptFunctionDescription kPerlinNoiseStaticDescriptions[] = {
    {"noise1", "x", "x: number", "the noise there, a number"},
    {"noise2", "point", "point: Vec2", "the noise there, a number"},
    {"noise3", "point", "point: Vec3", "the noise there, a number"},
    {"noise1D", "x, alpha, beta, n", "x, alpha, beta: numbers; n: number, whole", "the sum of the octaves there, a number"},
    {"noise2D", "point, alpha, beta, n", "point: Vec2; alpha, beta: numbers; n: number, whole",
     "the sum of the octaves there, a number"},
    {"noise3D", "point, alpha, beta, n", "point: Vec3; alpha, beta: numbers; n: number, whole",
     "the sum of the octaves there, a number"},
};

// The empty braces stand where a class with objects lists its instance functions; the static ones
// come after them. As the text has it, alpha 2, beta 2 and n 3 give octaves at 1, 1/2 and 1/4 of
// the first one's strength and 1, 2 and 4 times its fineness.
constexpr JXScriptClassDescription kPerlinNoiseDescription{
    "Perlin noise. No objects: its functions are called on the class itself (`PerlinNoise.noise1(x)`). The "
    "octave sums add n octaves of noise, each alpha times weaker (2: half as strong) and beta times finer (2: "
    "twice as fine) than the one before.",
    {},
    kPerlinNoiseStaticDescriptions};

}  // namespace

// The record is built on the first call and every later call returns the same one.
JXScriptClass& PerlinNoiseScriptClassRecord()
{
    static JXScriptClass record("PerlinNoise", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installPerlinNoiseClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The two null tables are the instance properties and instance functions, which this class has
    // none of.
    return PerlinNoiseScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr,
                                                  kPerlinNoiseStaticFunctions, kPerlinNoiseDescription);
}
