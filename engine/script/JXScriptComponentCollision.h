#pragma once
// The script class "ComponentCollision": the script view of a collision component
// (JXComponentCollision), which makes its rooted object when it is constructed. Scripts switch
// the sensor on and off, read the entity that last began touching it, read and change its shape
// (kind, offset, rotation, scale, mesh; the changes take effect at rebuildShape) and what it
// reacts to. Shape offsets and scales cross unscaled (physics units), rotations as Euler angles
// in degrees. Every failure is a reported error; once the component is gone its object answers
// "isRemoved" true and "null reference" from the other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ComponentCollisionScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentCollisionClass(JSContext* cx, JS::Handle<JSObject*> global);
