#pragma once
// The natives of the light classes "Sun", "Spot Light" and "Point Light". Each class hands them
// its own record (JXLightClass): how its receiver leads to the light, and its own message texts
// for the same operations. A class's table names a native as lightNative<native, itsRecord>.
//
// Units: positions in model units (scene points / 50), rotations in degrees, colours as
// fractions 0..1; colour, intensity, range and cut-off angle go into the light node unchecked and
// unclamped, never back into the entity's model.
#include "JXNativeCall.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <array>
#include <cstddef>
#include <utility>

class JXEntityCc;
class JXEntityLightCc;

namespace fw {
class Node;
}

// What a light native works on: the node whose rotation turns the light, the entity node that is
// moved, shown and removed, and the light node. Empty (no light) when the entity is gone.
struct JXLightTarget {
    fw::Node* turned = nullptr;
    JXEntityCc* entity = nullptr;
    JXEntityLightCc* light = nullptr;

    explicit operator bool() const { return light != nullptr; }
};

// One light class: its receiver lookup (an empty target for another receiver and once the
// entity is gone) and its count texts; the kind texts are the same for every class.
struct JXLightClass {
    JXLightTarget (*find)(const JXNativeCall& call);
    const char* setRotationText;
    const char* setRotationQuatText;
    const char* setColorText;
    const char* setIntensityText;
    const char* setPositionText = nullptr;
    const char* setVisibleText = nullptr;
    const char* setRangeText = nullptr;
    const char* setCutOffAngleText = nullptr;
};

using JXLightNative = bool (*)(const JXNativeCall& call, const JXLightClass& lightClass);

template <JXLightNative Native, const JXLightClass& Class>
bool lightNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return Native(call, Class);
}

// Every class.
bool lightRotation(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightRotationQuat(const JXNativeCall& call, const JXLightClass& lightClass);
// Each angle above 360 becomes fmod (a, 360) - 360, below -360 fmod (a, 360) + 360.
bool lightSetRotation(const JXNativeCall& call, const JXLightClass& lightClass);
// A quaternion toQuaternion cannot read fails with its report and leaves the rotation.
bool lightSetRotationQuat(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightColor(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetColor(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightIntensity(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetIntensity(const JXNativeCall& call, const JXLightClass& lightClass);
// Spot and point lights. The position is the entity node's, relative to its parent: it serves
// both position and worldPosition, and its setter both setters.
bool lightPosition(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetPosition(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetVisible(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightRange(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetRange(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightRemove(const JXNativeCall& call, const JXLightClass& lightClass);
// Spot lights.
bool lightCutOffAngle(const JXNativeCall& call, const JXLightClass& lightClass);
bool lightSetCutOffAngle(const JXNativeCall& call, const JXLightClass& lightClass);

// What the script reference says of the natives every light class has.
inline constexpr JXScriptFunctionDescription kScriptLightDescriptions[] = {
    {"rotation", "", "", "the light's rotation, a JSVec3 of angles in degrees"},
    {"rotationQuat", "", "", "the same rotation, a Quaternion"},
    {"setRotation", "rotation",
     "rotation: Vec3, angles in degrees (an angle above 360 becomes what is left after whole turns, less 360, one "
     "below -360 what is left plus 360: 370 gives -350, 720 gives -360, -370 gives 350)",
     ""},
    {"setRotationQuat", "rotation", "rotation: Quaternion (any object with x, y, z, w)", ""},
    {"color", "", "", "the light's colour, a JSVec3 of fractions 0-1 (x red, y green, z blue)"},
    {"setColor", "color", "color: Vec3 of fractions 0-1 (x red, y green, z blue), taken as given", ""},
    {"intensity", "", "", "the light's intensity, a number"},
    {"setIntensity", "intensity", "intensity: number (1 as made)", ""},
};

// ---- The lights placed in the scene ("Spot Light", "Point Light") ----

// The receiver lookup of a placed light: the entity (an Entity behind a receiver of Record's
// class) is itself the node that turns, moves, shows and goes.
template <class Entity, JXScriptClass& (*Record)()>
JXLightTarget placedLightOf(const JXNativeCall& call)
{
    auto* entity = dynamic_cast<Entity*>(call.engineObject<JXJsObject>(Record()));
    if (!entity) {
        return {};
    }
    return {.turned = entity, .entity = entity, .light = entity->getLight()};
}

template <std::size_t N, std::size_t M, std::size_t... I, std::size_t... J>
constexpr std::array<JSFunctionSpec, N + M> joinedFunctions(const JSFunctionSpec (&first)[N],
                                                            const JSFunctionSpec (&then)[M], std::index_sequence<I...>,
                                                            std::index_sequence<J...>)
{
    return {first[I]..., then[J]...};
}

// A placed light's table: the natives both classes have, in this order, then the class's own
// (ending in JS_FS_END). isVisible is the native "Entity" has.
// The descriptions of the natives placedLightFunctions puts first.
inline constexpr JXScriptFunctionDescription kScriptPlacedLightDescriptions[] = {
    {"position", "", "", "the light's position relative to its parent, a JSVec3 in model units"},
    {"worldPosition", "", "", "the same as position"},
    {"setPosition", "position", "position: Vec3, relative to its parent, in model units", ""},
    {"setWorldPosition", "position", "position: Vec3, as setPosition takes it", ""},
    kScriptEntityIsVisibleDescription,
    {"setVisible", "visible", "visible: boolean", ""},
    {"range", "", "", "how far the light reaches, a number"},
    {"setRange", "range", "range: number, how far the light reaches, in model units (its \"Range\" until set)", ""},
};

template <const JXLightClass& Class, std::size_t M>
constexpr std::array<JSFunctionSpec, 16 + M> placedLightFunctions(const JSFunctionSpec (&own)[M])
{
    const JSFunctionSpec shared[] = {
        JS_FN("position", (lightNative<lightPosition, Class>), 0, kScriptFunctionAttributes),
        JS_FN("worldPosition", (lightNative<lightPosition, Class>), 0, kScriptFunctionAttributes),
        JS_FN("setPosition", (lightNative<lightSetPosition, Class>), 1, kScriptFunctionAttributes),
        JS_FN("setWorldPosition", (lightNative<lightSetPosition, Class>), 1, kScriptFunctionAttributes),
        JS_FN("rotation", (lightNative<lightRotation, Class>), 0, kScriptFunctionAttributes),
        JS_FN("rotationQuat", (lightNative<lightRotationQuat, Class>), 0, kScriptFunctionAttributes),
        JS_FN("setRotation", (lightNative<lightSetRotation, Class>), 1, kScriptFunctionAttributes),
        JS_FN("setRotationQuat", (lightNative<lightSetRotationQuat, Class>), 1, kScriptFunctionAttributes),
        JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
        JS_FN("setVisible", (lightNative<lightSetVisible, Class>), 1, kScriptFunctionAttributes),
        JS_FN("color", (lightNative<lightColor, Class>), 0, kScriptFunctionAttributes),
        JS_FN("setColor", (lightNative<lightSetColor, Class>), 1, kScriptFunctionAttributes),
        JS_FN("intensity", (lightNative<lightIntensity, Class>), 0, kScriptFunctionAttributes),
        JS_FN("setIntensity", (lightNative<lightSetIntensity, Class>), 1, kScriptFunctionAttributes),
        JS_FN("range", (lightNative<lightRange, Class>), 0, kScriptFunctionAttributes),
        JS_FN("setRange", (lightNative<lightSetRange, Class>), 1, kScriptFunctionAttributes),
    };
    return joinedFunctions(shared, own, std::make_index_sequence<16>(), std::make_index_sequence<M>());
}
