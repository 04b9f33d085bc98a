#pragma once
// The script class "Linker": the script view of a joint entity (JXEntityLinkerCc), which makes
// its rooted object when it is constructed. Scripts set the joint's type, anchor, hinge axis and
// two ends (all taking effect at init, which rebuilds the joint), drive a hinge's motor, and ask
// for the joints of an entity (the static entityLinkers). Positions and axes cross unscaled
// (physics units). Once the joint node is gone its object answers "isRemoved" true and "null
// reference" from the other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& LinkerScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installLinkerClass(JSContext* cx, JS::Handle<JSObject*> global);
