#pragma once
// The script class "Input": static functions on the constructor object reading the process's
// touch and mouse state (JXInputHandler). Positions are window points from the top-left corner.
// No object of the class is ever made.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& InputScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installInputClass(JSContext* cx, JS::Handle<JSObject*> global);
