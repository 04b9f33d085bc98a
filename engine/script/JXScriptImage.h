#pragma once
// The script class "Image": the script view of an image widget (JXPObjectImage), which makes its
// wrapper when it is made. Scripts fade it (opacity as a fraction 0..1) and hide it; both
// functions do nothing once the widget is gone.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ImageScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installImageClass(JSContext* cx, JS::Handle<JSObject*> global);
