#pragma once
// The script class "PerlinNoise": static functions on the constructor object over the engine's
// gradient noise (JXNoise.h) in one, two and three dimensions and their octave sums. Points are
// vector objects read as "x", "y" (and "z"). No object of the class is ever made.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& PerlinNoiseScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installPerlinNoiseClass(JSContext* cx, JS::Handle<JSObject*> global);
