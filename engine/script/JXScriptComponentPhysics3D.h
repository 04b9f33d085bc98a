#pragma once
// The script class "ComponentPhysics3D": the script view of a physics component
// (JXComponentPhysics3D), which makes its rooted object when it is constructed. Scripts switch
// the body's kind and physics, read and change its velocities, factors, gravity, friction,
// restitution, damping and mass, its collision group and what it collides with, the shape
// settings (which take effect at rebuildShape), and read the contacts the component recorded.
// Physics values cross unchanged: one physics unit is one model unit. Body functions do nothing,
// and body getters answer zeros, while the component has no body. Every failure is a reported
// error; once the component is gone its object answers "null reference". Scripts cannot
// construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& ComponentPhysics3DScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installComponentPhysics3DClass(JSContext* cx, JS::Handle<JSObject*> global);
