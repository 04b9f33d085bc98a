#pragma once
// The script class "AnimationModel": a plain wrapper of an animation model (JXModelAnimation), without functions of its
// own. Natives hand such objects out and take them back (see JXScriptModelWrapper.h).
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& animationModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installAnimationModelClass(JSContext* cx, JS::Handle<JSObject*> global);
