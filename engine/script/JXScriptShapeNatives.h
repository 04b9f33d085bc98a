#pragma once
// The shape setters that "ComponentCollision" and "ComponentPhysics3D" share: both components
// store the same shape settings (taken at rebuildShape). Each class hands its own receiver
// lookup, find: its component, null for another receiver and once the component is gone.
#include "JXNativeCall.h"

#include "base/Vec3.h"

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
