#pragma once
// The script class "ComponentLabel": the script view of a bitmap-font label component
// (JXComponentLabel), which makes its rooted object when it is constructed. Scripts set the
// label's text, opacity (the number truncated to its low byte: 300 gives 44), position (model
// units; two numbers keep the stored z) and font (a font model's id in decimal), fit it into a
// box, and read its opacity, position, font name and dimensions, the global depth and the name.
//
// Without a label node the setters do nothing and "opacity" and "position" answer undefined.
// Failures are reported in the order count, kinds, "null reference"; "setPosition" looks for the
// component before it checks the kinds. Once the component is gone its object answers
// "isRemoved" true and "null reference" from the other functions. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ComponentLabelScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentLabelClass(JSContext* cx, JS::Handle<JSObject*> global);
