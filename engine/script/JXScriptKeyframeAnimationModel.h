#pragma once
// The script class "Keyframe Animation Model": a plain wrapper of a keyframe-animation model
// (JXModelKeyframeAnimation), the handle scripts pass to the "Sub Scene" animation functions.
// Its functions read the model's name and duration (seconds); an object whose model is gone, or
// that was made without one, answers "null reference". Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& KeyframeAnimationModelScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installKeyframeAnimationModelClass(JSContext* cx, JS::Handle<JSObject*> global);
