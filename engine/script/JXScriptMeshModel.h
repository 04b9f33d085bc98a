#pragma once
// The script class "Mesh Model": a plain wrapper of a mesh model (JXModelMesh), without functions of its
// own. Natives hand such objects out and take them back (see JXScriptModelWrapper.h).
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& meshModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installMeshModelClass(JSContext* cx, JS::Handle<JSObject*> global);
