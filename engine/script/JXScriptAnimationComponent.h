#pragma once
// The script class "AnimationComponent": the script view of a 2D frame-animation component
// (JXComponentAnimation), which makes its wrapper when it is constructed. Scripts place, turn,
// scale, colour and order the animation (positions in model units, the node standing at them
// x 50; rotations in degrees; colour channels 0..255), swap its animation model, switch between
// billboard and flat 3D display and read its boxes. The component stores its transform, colour
// and depth; what acts on the animation node alone (its rotation quaternion, its visibility)
// does nothing without a node and reads the identity or false. Argument errors are reported
// before the component is looked at; "null reference" once it is gone. Scripts cannot construct
// one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& AnimationComponentScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installAnimationComponentClass(JSContext* cx, JS::Handle<JSObject*> global);
