#pragma once
// The script class "ComponentTrail": the script view of a ribbon-trail component
// (JXComponentTrail), which makes its rooted object when it is constructed. Scripts set the
// ribbon's colour (channels 0..255, each truncated to its low byte; a fourth value must be a
// number and is ignored), read and set the component's global depth and read its name. Without
// a ribbon the colour setter does nothing. Once the component is gone its object answers
// "isRemoved" true and "null reference" from the other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ComponentTrailScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentTrailClass(JSContext* cx, JS::Handle<JSObject*> global);
