#pragma once
// The script class "Mat4": a value object owning a heap copy of a 4x4 matrix (column-major
// storage, translation at 12, 13, 14), freed by the class's finalizer. Scripts construct it (the
// identity, arguments ignored), read "arr", change it in place with translate, rotate and
// scale, and compute with the statics of the constructor (createOrthographic,
// createTranslation, createRotation, createIdentity, multiply, transformPoint,
// transformVector, inverse), whose results are new objects.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& mat4ScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installMat4Class(JSContext* cx, JS::Handle<JSObject*> global);
