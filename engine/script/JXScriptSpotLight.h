#pragma once
// The script class "Spot Light": the script view of a spot-light entity (JXEntitySpotLightCc),
// whose wrapper the entity makes when it is constructed. Scripts move, turn, show, hide and
// remove it and change its light's colour (fractions 0..1), intensity, range and cut-off angle.
// Once the entity is gone its object answers "isRemoved" true and "null reference" from the
// other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& SpotLightScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSpotLightClass(JSContext* cx, JS::Handle<JSObject*> global);
