#pragma once
// The script class "Quaternion": a value object owning a heap copy of a rotation quaternion,
// freed by the class's finalizer. Scripts construct it (the identity, arguments ignored), read
// "x", "y", "z", "w", turn it in place with inverse, read its Euler angles with toEuler, and
// compute with the statics of the constructor (lookAt, fromEuler, multiply, slerp, lerp,
// angle), whose results are new objects.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& quaternionScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installQuaternionClass(JSContext* cx, JS::Handle<JSObject*> global);
