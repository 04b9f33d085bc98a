#pragma once
// The script class "EntityModel": a plain wrapper of an entity model (a kind of JXModelEntity):
// id, children, parents, position, rotation, scale and the three setters, which change the
// model as any edit does (reported, so entity nodes showing it follow).
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& entityModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installEntityModelClass(JSContext* cx, JS::Handle<JSObject*> global);
