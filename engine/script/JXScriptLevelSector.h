#pragma once
// The script class "LevelSector": one laid-out level section of the running 3D screen's level
// path. An object holds the section's instance id as a number in slot 0 (not a pointer), so it
// stays valid to ask after the section is gone. Objects come from "level" of "Entity" and are
// taken by "Scene"; scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& LevelSectorScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installLevelSectorClass(JSContext* cx, JS::Handle<JSObject*> global);
