/*
 * Builds the script class of a spot light out of the natives that light classes share. kSpotLight
 * holds what differs, the receiver lookup and the message texts, and is bound into each light
 * native at compile time. The functions and their descriptions are put together as constant
 * tables, which installSpotLightClass hands to the class record.
 */
#include "JXScriptSpotLight.h"

#include "JXEntityLightCc.h"
#include "JXEntitySpotLightCc.h"
#include "JXScriptClass.h"
#include "JXScriptLightNatives.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

// find accepts objects of this class whose engine object is a JXEntitySpotLightCc. The texts reach
// scripts as error messages, so changing one changes what a script sees.
constexpr JXLightClass kSpotLight{
    .find = placedLightOf<JXEntitySpotLightCc, SpotLightScriptClassRecord>,
    .setRotationText = "expecting 1 argument - rotation",
    .setRotationQuatText = "expecting 1 argument - rotation",
    .setColorText = "expecting 1 argument - Vec3",
    .setIntensityText = "expecting 1 argument - intensity",
    .setPositionText = "expecting 1 argument - position",
    .setVisibleText = "expecting 1 argument - visibility",
    .setRangeText = "expecting 1 arguments - range",
    .setCutOffAngleText = "expecting 1 arguments - angle",
};

// With kSpotLight as a template argument the result is a plain function pointer, the only form a
// JS_FN entry can hold.
template <JXLightNative Native>
constexpr JSNative spot = lightNative<Native, kSpotLight>;

// The shared natives, then the cut-off angle; remove is the native "Entity" has.
constexpr auto kSpotLightFunctions = placedLightFunctions<kSpotLight>({
    JS_FN("cutOffAngle", spot<lightCutOffAngle>, 0, kScriptFunctionAttributes),
    JS_FN("setCutOffAngle", spot<lightSetCutOffAngle>, 1, kScriptFunctionAttributes),
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
});

constexpr JXScriptFunctionDescription kSpotLightOwnDescriptions[] = {
    {"cutOffAngle", "", "", "the angle of the light's cone, a number in degrees"},
    {"setCutOffAngle", "angle", "angle: number, degrees (45 as made)", ""},
    kScriptEntityRemoveDescription,
    kScriptIsRemovedDescription,
};

// A function added to kSpotLightFunctions needs its entry in one of these three lists, which are
// joined in this order.
constexpr auto kSpotLightDescriptions =
    joinedDescriptions(kScriptLightDescriptions, kScriptPlacedLightDescriptions, kSpotLightOwnDescriptions);

constexpr JXScriptClassDescription kSpotLightDescription{
    "A spot light of a 3D scene: a cone of light. Its object is among those `scene.entities()` lists; "
    "`new Spot Light()` makes none.",
    kSpotLightDescriptions};

}  // namespace

JXScriptClass& SpotLightScriptClassRecord()
{
    static JXScriptClass record("Spot Light", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installSpotLightClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return SpotLightScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSpotLightFunctions.data(),
                                                nullptr, kSpotLightDescription);
}
