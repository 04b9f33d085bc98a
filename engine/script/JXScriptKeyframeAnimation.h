#pragma once
// The script class "Keyframe Animation": the script view of a keyframe-animation component
// (JXComponentKeyframeAnimation), which makes its wrapper when it is constructed. Scripts read
// which keyframe animation it plays (a new "Keyframe Animation Model" object, without model when
// the component's model names none) and its name. "null reference" once the component is gone.
// Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& KeyframeAnimationScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installKeyframeAnimationClass(JSContext* cx, JS::Handle<JSObject*> global);
