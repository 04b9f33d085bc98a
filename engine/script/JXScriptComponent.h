#pragma once
// The script class "Component": the wrapper every component makes for itself unless its kind has
// a script class of its own. Its one function "name" gives the "Name" of the component's model.
// Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& componentScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentClass(JSContext* cx, JS::Handle<JSObject*> global);
