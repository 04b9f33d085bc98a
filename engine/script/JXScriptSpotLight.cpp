#include "JXScriptSpotLight.h"

#include "JXEntityLightCc.h"
#include "JXEntitySpotLightCc.h"
#include "JXScriptClass.h"
#include "JXScriptLightNatives.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

JXLightTarget spotLightOf(const JXNativeCall& call)
{
    auto* entity = dynamic_cast<JXEntitySpotLightCc*>(call.engineObject<JXJsObject>(SpotLightScriptClassRecord()));
    if (!entity) {
        return {};
    }
    return {.turned = entity, .entity = entity, .light = entity->getLight()};
}

constexpr JXLightClass kSpotLight{
    .find = spotLightOf,
    .setRotationText = "expecting 1 argument - rotation",
    .setRotationQuatText = "expecting 1 argument - rotation",
    .setColorText = "expecting 1 argument - Vec3",
    .setIntensityText = "expecting 1 argument - intensity",
    .setPositionText = "expecting 1 argument - position",
    .setVisibleText = "expecting 1 argument - visibility",
    .setRangeText = "expecting 1 arguments - range",
    .setCutOffAngleText = "expecting 1 arguments - angle",
};

template <JXLightNative Native>
constexpr JSNative spot = lightNative<Native, kSpotLight>;

// isVisible and remove are the natives "Entity" has.
const JSFunctionSpec kSpotLightFunctions[] = {
    JS_FN("position", spot<lightPosition>, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", spot<lightPosition>, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", spot<lightSetPosition>, 1, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", spot<lightSetPosition>, 1, kScriptFunctionAttributes),
    JS_FN("rotation", spot<lightRotation>, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", spot<lightRotationQuat>, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", spot<lightSetRotation>, 1, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", spot<lightSetRotationQuat>, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", spot<lightSetVisible>, 1, kScriptFunctionAttributes),
    JS_FN("color", spot<lightColor>, 0, kScriptFunctionAttributes),
    JS_FN("setColor", spot<lightSetColor>, 1, kScriptFunctionAttributes),
    JS_FN("intensity", spot<lightIntensity>, 0, kScriptFunctionAttributes),
    JS_FN("setIntensity", spot<lightSetIntensity>, 1, kScriptFunctionAttributes),
    JS_FN("range", spot<lightRange>, 0, kScriptFunctionAttributes),
    JS_FN("setRange", spot<lightSetRange>, 1, kScriptFunctionAttributes),
    JS_FN("cutOffAngle", spot<lightCutOffAngle>, 0, kScriptFunctionAttributes),
    JS_FN("setCutOffAngle", spot<lightSetCutOffAngle>, 1, kScriptFunctionAttributes),
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& SpotLightScriptClassRecord()
{
    static JXScriptClass record("Spot Light", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installSpotLightClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return SpotLightScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSpotLightFunctions, nullptr);
}
