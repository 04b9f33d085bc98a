#include "JXScriptPointLight.h"

#include "JXEntityLightCc.h"
#include "JXEntityPointLightCc.h"
#include "JXScriptClass.h"
#include "JXScriptLightNatives.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

JXLightTarget pointLightOf(const JXNativeCall& call)
{
    auto* entity = dynamic_cast<JXEntityPointLightCc*>(call.engineObject<JXJsObject>(PointLightScriptClassRecord()));
    if (!entity) {
        return {};
    }
    return {.turned = entity, .entity = entity, .light = entity->getLight()};
}

constexpr JXLightClass kPointLight{
    .find = pointLightOf,
    .setRotationText = "expecting 1 arguments - rotation",
    .setRotationQuatText = "expecting 1 arguments - rotation Quaternion",
    .setColorText = "expecting 1 arguments - color (Vec3)",
    .setIntensityText = "expecting 1 arguments - intensity (0-1)",
    .setPositionText = "expecting 1 arguments - position",
    .setVisibleText = "expecting 1 arguments - visibility",
    .setRangeText = "expecting 1 arguments - range",
};

template <JXLightNative Native>
constexpr JSNative point = lightNative<Native, kPointLight>;

// isVisible is the native "Entity" has; remove is the class's own.
const JSFunctionSpec kPointLightFunctions[] = {
    JS_FN("position", point<lightPosition>, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", point<lightPosition>, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", point<lightSetPosition>, 1, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", point<lightSetPosition>, 1, kScriptFunctionAttributes),
    JS_FN("rotation", point<lightRotation>, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", point<lightRotationQuat>, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", point<lightSetRotation>, 1, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", point<lightSetRotationQuat>, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", point<lightSetVisible>, 1, kScriptFunctionAttributes),
    JS_FN("color", point<lightColor>, 0, kScriptFunctionAttributes),
    JS_FN("setColor", point<lightSetColor>, 1, kScriptFunctionAttributes),
    JS_FN("intensity", point<lightIntensity>, 0, kScriptFunctionAttributes),
    JS_FN("setIntensity", point<lightSetIntensity>, 1, kScriptFunctionAttributes),
    JS_FN("range", point<lightRange>, 0, kScriptFunctionAttributes),
    JS_FN("setRange", point<lightSetRange>, 1, kScriptFunctionAttributes),
    JS_FN("remove", point<lightRemove>, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& PointLightScriptClassRecord()
{
    static JXScriptClass record("Point Light", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installPointLightClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return PointLightScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kPointLightFunctions, nullptr);
}
