#pragma once
// The script class "Physics World": the script view of a 3D scene's physics world
// (JXDiscreteDynamicsWorld), which makes its rooted object when it is constructed. Scripts ask
// it sphere and ray queries with an optional filter (a kind name, an "Asset Model" object or an
// "Entity" object) and read and change its time warp and sub-step count. Centres, radii, ray
// ends and hit points cross unscaled (physics units). Once the world is gone (its screen
// restarted or closed) its object answers "null reference". Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& PhysicsWorldScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installPhysicsWorldClass(JSContext* cx, JS::Handle<JSObject*> global);
