#pragma once
// The script class "Model3D": the script view of a mesh display component
// (JXComponentAnimation3D), which makes its rooted object when it is constructed. Scripts move,
// turn, scale and hide the component's mesh node, swap its mesh and texture, change its colour,
// blending and shadows, read its bounding boxes and set the component's global depth.
//
// Positions and scales cross in model units (scene points / 50), rotations as the node's Euler
// degrees, colour channels 0..255. Boxes come from the component: the transformed and world
// boxes in model units, the oriented ones with unit axes and centre and extents in model units.
// Node setters do nothing while the component has no node; node getters then answer zero values.
// Every failure is a reported error, in the order count, kinds, "null reference", then the value
// errors; nothing changes on any error. Once the component is gone its object answers "isRemoved"
// true and "null reference" from the other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& Model3DScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installModel3DClass(JSContext* cx, JS::Handle<JSObject*> global);
