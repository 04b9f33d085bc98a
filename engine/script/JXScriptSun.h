#pragma once
// The script class "Sun": the script view of a 3D scene's sun (JXEntityLightSunCc), whose
// wrapper the sun makes when it is constructed. Scripts turn the sun's light and change its
// colour (fractions 0..1) and intensity; the sun has no position, visibility or removal of its
// own. Once the sun is gone its object reports "null reference". Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& SunScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSunClass(JSContext* cx, JS::Handle<JSObject*> global);
