#pragma once
// The script class "ComponentScript": the object a component script works with as "component".
// Its constructor makes a new JXComponentScript whose wrapper is the new object; the arguments
// are ignored. The component belongs to the script context that runs the constructor, the
// start-up scripts' objects included (JXBaseScriptContext::ofCurrentRealm). The new component belongs to the autorelease pool: the component script that made
// it keeps it (JXScriptContext::createComponentScript retains the one the script returns), and
// one a script made on its own is released at the end of the frame, after which its object
// answers as a wrapper without engine object.
//
// Its 13 functions: emitSignal, scene, ui, entity, attribute, attributeNames, attributeType,
// animation, enableTouch, connectedComponents, inputSignals, outputSignals and name. A component
// a script made itself has no model and no compound: the functions that read them (all but
// scene, ui, entity, animation and enableTouch) answer "null reference" for it.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& componentScriptWrapperClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentScriptClass(JSContext* cx, JS::Handle<JSObject*> global);
