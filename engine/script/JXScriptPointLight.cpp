/*
 * Binds point lights to a script class by instantiating the shared light natives with one
 * compile-time descriptor, kPointLight. The descriptor supplies the light lookup and the error
 * texts, so no native is written out here. The resulting function table and the joined
 * descriptions meet in the install function.
 */
#include "JXScriptPointLight.h"

#include "JXEntityLightCc.h"
#include "JXEntityPointLightCc.h"
#include "JXScriptClass.h"
#include "JXScriptLightNatives.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

constexpr JXLightClass kPointLight{
    .find = placedLightOf<JXEntityPointLightCc, PointLightScriptClassRecord>,
    .setRotationText = "expecting 1 arguments - rotation",
    .setRotationQuatText = "expecting 1 arguments - rotation Quaternion",
    .setColorText = "expecting 1 arguments - color (Vec3)",
    .setIntensityText = "expecting 1 arguments - intensity (0-1)",
    .setPositionText = "expecting 1 arguments - position",
    .setVisibleText = "expecting 1 arguments - visibility",
    .setRangeText = "expecting 1 arguments - range",
};

// A JSNative has no room for extra data, so the descriptor goes in as a template argument and each
// instantiation is a plain function pointer.
template <JXLightNative Native>
constexpr JSNative point = lightNative<Native, kPointLight>;

// The shared natives, then the class's own remove.
constexpr auto kPointLightFunctions = placedLightFunctions<kPointLight>({
    JS_FN("remove", point<lightRemove>, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
});

constexpr JXScriptFunctionDescription kPointLightOwnDescriptions[] = {
    kScriptEntityRemoveDescription,
    kScriptIsRemovedDescription,
};

// Joined at compile time in the order of the arguments: shared light entries, placed-light
// entries, then this class's own.
constexpr auto kPointLightDescriptions =
    joinedDescriptions(kScriptLightDescriptions, kScriptPlacedLightDescriptions, kPointLightOwnDescriptions);

constexpr JXScriptClassDescription kPointLightDescription{
    "A point light of a 3D scene: a light in all directions from one place. Its object is among those "
    "`scene.entities()` lists; `new Point Light()` makes none.",
    kPointLightDescriptions};

}  // namespace

JXScriptClass& PointLightScriptClassRecord()
{
    static JXScriptClass record("Point Light", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installPointLightClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The joined table is an object, hence data(). Only the pointer is passed on, so the table's
    // end is known by its JS_FS_END.
    return PointLightScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kPointLightFunctions.data(),
                                                 nullptr, kPointLightDescription);
}
