#pragma once
// The natives of the light classes "Sun", "Spot Light" and "Point Light". Each class hands them
// its own record (JXLightClass): how its receiver leads to the light, and its own message texts
// for the same operations. A class's table names a native as lightNative<native, itsRecord>.
//
// Units: positions in model units (scene points / 50), rotations in degrees, colours as
// fractions 0..1; colour, intensity, range and cut-off angle go into the light node unchecked and
// unclamped, never back into the entity's model.
#include "JXNativeCall.h"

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
