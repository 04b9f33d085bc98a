#pragma once
// The script class "Scene": the script view of a running 3D game screen (JXScreenScene3D), which
// makes its own rooted object when it is constructed. Scripts find, create, clone and re-parent
// entities, add and drop level sections, press buttons of the UI screen, restart the scene, read
// and change the scores and coins of the scene's world and of the whole game, reach the camera,
// the physics world and the level path, change gravity, background colour, shadows, pause and
// speed, cast rays and convert between screen points and model units. Scripts cannot construct
// one; once the screen is gone its object reports "null reference" from every function except
// the global score getters and "coins", which never read the screen.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& SceneScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSceneClass(JSContext* cx, JS::Handle<JSObject*> global);
