#pragma once
// The script class "ComponentSound": the script view of a sound component (JXComponentSound),
// which makes its rooted object when it is constructed. Scripts ask whether it plays, read and
// set the volume of the sound it keeps (not clamped) and read its name. A component that fires
// one-shots (its model "Overlapping" and not "Looped") keeps no sound it could adjust: the three
// functions then log a warning with the place of the call and carry on. Once the component is
// gone its object answers "null reference". Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ComponentSoundScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentSoundClass(JSContext* cx, JS::Handle<JSObject*> global);
