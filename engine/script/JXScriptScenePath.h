#pragma once
// The script class "ScenePath": a plain wrapper of a 3D screen's level path (JXScenePath), made
// anew on every call and holding a weak handle to the path, so an object kept past its path finds
// no path. Scripts read and set the path position, measure where an entity or a point lies along
// the path, and read the anchor, size and tangent of the course. Path positions cross in scene
// points, anchor positions in model units (/ 50). Without a path every function succeeds with a
// neutral value. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScenePath;
class JXScriptClass;

JXScriptClass& ScenePathScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installScenePathClass(JSContext* cx, JS::Handle<JSObject*> global);
// A new object of the class for path (current realm); null without a path or when the engine
// cannot make it.
JSObject* createScenePathObject(JSContext* cx, const JXScenePath* path);
