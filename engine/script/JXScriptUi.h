#pragma once
// The script class "Ui": the script view of a UI screen (JXPScreenUi), which makes its wrapper
// when it is made. Scripts find the screen's widgets and entities by name, place entities of
// actor assets on it, start and stop its music and reach its camera entity.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& UiScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installUiClass(JSContext* cx, JS::Handle<JSObject*> global);
