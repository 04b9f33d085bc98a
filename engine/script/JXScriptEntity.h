#pragma once
// The script class "Entity": the script view of an asset entity of a 3D scene (JXEntityAssetCc),
// which makes its own rooted object when it is constructed. Scripts read its identity, remove
// it, move, turn and scale it (a dynamic physics body follows the node), read its bounding boxes,
// read and change its place in the node tree, reach its components, change the colour, texture,
// shadows, visibility and depth of its display components and drive the brain events of its
// physics component. Positions and boxes cross in model units (scene points / 50).
// Once the entity is destroyed its object answers "isRemoved" true and "null reference" from the
// other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& EntityScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installEntityClass(JSContext* cx, JS::Handle<JSObject*> global);
