#pragma once
// The script class "SoundModel": a plain wrapper of a sound model (JXModelSound), without functions of its
// own. Natives hand such objects out and take them back (see JXScriptModelWrapper.h).
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& soundModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSoundModelClass(JSContext* cx, JS::Handle<JSObject*> global);
