#pragma once
// The script class "Node": a bare view of a framework scene-graph node, its position, rotation
// and scale in scene points (unscaled). The engine hands no object of this class to scripts; its
// functions can only be borrowed onto other objects (Node.prototype.setPosition.call (x, ...)),
// and like every native they read an engine node only from a receiver of their own class. On any
// other receiver they act as without a node: "position" answers (0, 0, 0) and the setters do
// nothing. The setters take arguments of any kind (a number is used as it is, anything else as
// 0) and end the running script silently on a wrong argument count. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& NodeScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installNodeClass(JSContext* cx, JS::Handle<JSObject*> global);
