#pragma once
// The script class "Camera": the script view of a camera entity of a 3D scene
// (JXEntityCameraCc). Scripts switch and tune its projection, move and turn it, set its follow
// behaviour and convert between screen and world coordinates.
//
// Objects of the class come in two forms that the natives reach the camera through alike:
// - the camera entity's own wrapper, made and rooted by its constructor (what Scene.camera
//   gives); it loses the camera when the entity is destroyed;
// - plain objects made anew on each request (createCameraObject), holding a weak handle to the
//   camera and owning nothing of it; the class's finalizer frees the handle.
// A camera gone leaves either form answering the quiet functions with their neutral values and
// "null reference" from the others. Positions cross in model units (scene points / 50), screen
// points unscaled with the origin at the top left. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXEntityCameraCc;
class JXScriptClass;

JXScriptClass& CameraScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installCameraClass(JSContext* cx, JS::Handle<JSObject*> global);
// A new plain "Camera" object for camera (current realm), not rooted; null without a camera or
// when the engine cannot make it.
JSObject* createCameraObject(JSContext* cx, const JXEntityCameraCc* camera);
