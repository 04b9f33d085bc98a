#pragma once
// The script class "Label": the script view of a text object of a UI screen or 2D game field (a
// JXPObject whose label node is its child with tag 123): setText, setOpacity (0..1),
// setPosition and position in scene points, dimensions (its box divided by 50). The text object
// makes the wrapper; scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& labelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installLabelClass(JSContext* cx, JS::Handle<JSObject*> global);
