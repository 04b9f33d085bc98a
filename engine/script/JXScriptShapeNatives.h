#pragma once
// The shape setters that "ComponentCollision" and "ComponentPhysics3D" share: both components
// store the same shape settings (taken at rebuildShape). Each class hands its own receiver
// lookup, find: its component, null for another receiver and once the component is gone.
#include "JXNativeCall.h"
#include "JXScriptClass.h"

#include "base/Vec3.h"

// The argument count and kinds of the shape setters: one object or three numbers. False after
// the reported failure.
bool checkShapeVectorArguments(const JXNativeCall& call);
// After those checks: the three numbers, or the object read by toVec3 ((0, 0, 0) when that fails,
// nothing left pending).
fw::Vec3 shapeVectorArgument(const JXNativeCall& call);

// What the script reference says of the shape functions both classes have. The shape settings
// take effect at rebuildShape.
inline constexpr JXScriptFunctionDescription kScriptShapeDescriptions[] = {
    {"rebuildShape", "", "", "(the shape is made anew from the settings below)"},
    {"setShapeType", "type",
     "type: string, \"kCubeShape\", \"kSphereShape\", \"kCylinderShape\", \"kCapsuleShape\", \"kMeshShape\" or "
     "\"kHullShape\" (another makes no shape); at rebuildShape",
     ""},
    {"shapeType", "", "", "the shape kind set, a string"},
    {"setShapePosition", "x, y, z | position",
     "numbers or a Vec3, the shape's offset in the entity in model units; at rebuildShape", ""},
    {"shapePosition", "", "", "the shape's offset, a JSVec3 in model units"},
    {"setShapeRotation", "x, y, z | rotation",
     "numbers or a Vec3, the shape's rotation in the entity, angles in degrees; at rebuildShape", ""},
    {"shapeRotation", "", "", "the shape's rotation, a JSVec3 of angles in degrees"},
    {"setShapeScale", "x, y, z | scale", "numbers or a Vec3, the shape's size factors; at rebuildShape", ""},
    {"shapeScale", "", "", "the shape's size factors, a JSVec3"},
    {"setMesh", "mesh",
     "mesh: Mesh Model, or string, a mesh's name (an unknown one keeps the mesh), for the mesh and hull shapes; at "
     "rebuildShape",
     ""},
    {"mesh", "", "", "the shape's mesh, a Mesh Model, null without one"},
    {"setAffectedAsset", "asset",
     "asset: string, \"kAll\", \"kEnemy\", \"kPlatform\", \"kCoin\", \"kCharacter\" or \"kPath\" (another: "
     "none), or Asset Model: what it reacts to",
     ""},
    {"affectedAsset", "", "", "the Asset Model it reacts to, or the kind as setAffectedAsset names it (\"kNone\" "
                              "for none)"},
};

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
