#pragma once
// The script class "SpriteModel": a plain wrapper of a sprite model with its frames
// (JXModelSpriteContainer) with one function, size: the first frame's "Size", (0, 0) without
// frames.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& spriteModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSpriteModelClass(JSContext* cx, JS::Handle<JSObject*> global);
