#pragma once
// Natives that "ComponentCollision" and "ComponentPhysics3D" share: both components store the
// same shape settings (taken at rebuildShape) and take "Affected Asset" in the same forms. Each
// class hands its own receiver lookup, find: its component, null for another receiver and once
// the component is gone.
#include "JXNativeCall.h"

#include "base/Vec3.h"

#include <memory>

class JXModelAsset;

// The argument count and kinds of the shape setters: one object or three numbers. False after
// the reported failure.
bool checkShapeVectorArguments(const JXNativeCall& call);
// After those checks: the three numbers, or the object read by toVec3 ((0, 0, 0) when that fails,
// nothing left pending).
fw::Vec3 shapeVectorArgument(const JXNativeCall& call);

// "setShapePosition", "setShapeRotation" and "setShapeScale": the argument checks, then "null
// reference", then store(component, vector).
template <class Find, class Store>
bool scriptShapeSetter(JSContext* cx, unsigned argc, JS::Value* vp, Find find, Store store)
{
    JXNativeCall call(cx, argc, vp);
    if (!checkShapeVectorArguments(call)) {
        return false;
    }
    auto* component = find(call);
    if (!component) {
        return call.fail("null reference");
    }
    store(*component, shapeVectorArgument(call));
    return true;
}

// The argument of "setAffectedAsset": a kind name or an "Asset Model" object; any other value,
// an object of another class included, reports kindText. False after the reported failure.
bool checkAffectedAssetArgument(const JXNativeCall& call, const char* kindText);
// After those checks, for an "Asset Model" object: its asset, null once its model is gone.
std::shared_ptr<JXModelAsset> affectedAssetArgument(const JXNativeCall& call);

// "setAffectedAsset": the argument checks, then "null reference" for the component, then the
// kind name or the asset; an "Asset Model" object whose model is gone: "null reference".
template <class Find>
bool scriptSetAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp, const char* kindText, Find find)
{
    JXNativeCall call(cx, argc, vp);
    if (!checkAffectedAssetArgument(call, kindText)) {
        return false;
    }
    auto* component = find(call);
    if (!component) {
        return call.fail("null reference");
    }
    if (call.isString(0)) {
        component->setAffectedAsset(call.text(0));
        return true;
    }
    const std::shared_ptr<JXModelAsset> asset = affectedAssetArgument(call);
    if (!asset) {
        return call.fail("null reference");
    }
    component->setAffectedAsset(asset);
    return true;
}
