/*
 * Gives scripts a wrapper class through which they recolour a trail and reach a few functions
 * shared with other component classes. Installing puts the function table and its descriptions on
 * a global through one class record, and the colour native looks its trail up through that same
 * record. The native checks its arguments and the trail before it touches the engine object.
 */
#include "JXScriptComponentTrail.h"

#include "JXComponentTrail.h"
#include "JXModel.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

// The dynamic_cast gives null when the engine object is missing or is no trail, so callers must
// test the result.
JXComponentTrail* trailOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentTrail*>(call.engineObject<JXJsObject>(ComponentTrailScriptClassRecord()));
}

// Three or four numbers; each colour channel is truncated here from the script's double, so
// that 255.9999999 stays 255 rather than rounding up to 256 as a float first.
bool trailSetColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The kinds text follows the count, so a fourth argument is type-checked only when present.
    const char* kinds = call.count() == 4 ? "nnnn" : "nnn";
    JXComponentTrail* trail =
        call.checked({.count = 3, .countText = "expecting 3 or 4 arguments, RGB[A]", .kinds = kinds,
                      .kindsText = "expecting number arguments", .optional = 1},
                     trailOf);
    if (!trail) {
        return false;
    }
    // Only the low byte survives, so 256 becomes 0 and 300 becomes 44. Argument 3 is never read.
    trail->setColor(truncateToLowByte(call.numberAsDouble(0)), truncateToLowByte(call.numberAsDouble(1)),
                    truncateToLowByte(call.numberAsDouble(2)));
    return true;
}

// JS_FS_END must stay last, since the engine reads the table up to it.
const JSFunctionSpec kTrailFunctions[] = {
    JS_FN("setColor", trailSetColor, 3, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kTrailDescriptions[] = {
    {"setColor", "r, g, b, [a]", "numbers 0-255; a must be a number and is not used", ""},
    kScriptIsRemovedDescription,
    kScriptComponentGlobalDepthDescription,
    kScriptComponentSetGlobalDepthDescription,
    kScriptComponentNameDescription,
};

constexpr JXScriptClassDescription kTrailDescription{
    "A trail component: a ribbon drawn behind its entity. From `entity.component(name)` and the functions that "
    "give components; `new ComponentTrail()` makes none.",
    kTrailDescriptions};

}  // namespace

JXScriptClass& ComponentTrailScriptClassRecord()
{
    // Built on the first call and shared by every later one.
    static JXScriptClass record("ComponentTrail", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentTrailClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ComponentTrailScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kTrailFunctions, nullptr,
                                                     kTrailDescription);
}
