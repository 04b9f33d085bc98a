/*
 * Binds the shared light natives to the sun, so that scripts can turn it and change its colour and
 * intensity. Each native made through sun<> is given kSun, whose find leads from the script object
 * to the light and whose texts word the argument errors. installSunClass hands the table of these
 * natives to the class record, the same record sunOf uses to look up the engine object.
 */
#include "JXScriptSun.h"

#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXScriptClass.h"
#include "JXScriptLightNatives.h"

#include <js/PropertySpec.h>

namespace {

// The sun node itself keeps the identity transform: the sun's rotation is its light node's, the
// one the model's "Rotation" sets, which turns the light without moving the shadow camera.
JXLightTarget sunOf(const JXNativeCall& call)
{
    // The cast gives null both for a missing engine object and for one of another type, so the one
    // test below covers both.
    auto* sun = dynamic_cast<JXEntityLightSunCc*>(call.engineObject<JXJsObject>(SunScriptClassRecord()));
    if (!sun) {
        return {};
    }
    return {.turned = sun->getLight(), .entity = sun, .light = sun->getLight()};
}

constexpr JXLightClass kSun{
    .find = sunOf,
    .setRotationText = "expecting 1 argument - Vec3 rotation",
    .setRotationQuatText = "expecting 1 argument - Quaternion rotation",
    .setColorText = "expecting 1 arguments - Vec3 color",
    .setIntensityText = "expecting 1 argument - number intensity",
};

// A JSNative is a plain function pointer with no room for state, so kSun goes in as a template
// argument and therefore has to be constexpr.
template <JXLightNative Native>
constexpr JSNative sun = lightNative<Native, kSun>;

const JSFunctionSpec kSunFunctions[] = {
    JS_FN("rotation", sun<lightRotation>, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", sun<lightRotationQuat>, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", sun<lightSetRotation>, 1, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", sun<lightSetRotationQuat>, 1, kScriptFunctionAttributes),
    JS_FN("color", sun<lightColor>, 0, kScriptFunctionAttributes),
    JS_FN("setColor", sun<lightSetColor>, 1, kScriptFunctionAttributes),
    JS_FN("intensity", sun<lightIntensity>, 0, kScriptFunctionAttributes),
    JS_FN("setIntensity", sun<lightSetIntensity>, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptClassDescription kSunDescription{
    "The sun of a 3D scene: a light from one direction. Its object is the one `scene.entities()` lists; "
    "`new Sun()` makes none.",
    kScriptLightDescriptions};

}  // namespace

JXScriptClass& SunScriptClassRecord()
{
    // Made on the first call, so callers in other files do not depend on the order of static
    // initialisation.
    static JXScriptClass record("Sun", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installSunClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return SunScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSunFunctions, nullptr,
                                          kSunDescription);
}
