#pragma once
// The script class "Camera": the script view of a camera entity (JXEntityCameraCc). Its objects
// come in two forms: the camera entity's own rooted wrapper (what Scene.camera gives), and plain
// objects made anew on every call (Entity.camera) that hold a weak handle to the camera, so an
// object kept past its camera (a restarted screen) finds none. cameraOf reads both. Scripts cannot
// construct one. Its functions come with the class's own work; until then the prototype has none.
#include <js/TypeDecls.h>

class JXEntityCameraCc;
class JXScriptClass;

JXScriptClass& CameraScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installCameraClass(JSContext* cx, JS::Handle<JSObject*> global);
// A new plain object of the class for camera (current realm); one without a camera when camera is
// null. Null when the engine cannot make it.
JSObject* createCameraObject(JSContext* cx, const JXEntityCameraCc* camera);
// The live camera of an object of the class, in either form; null for any other object, for the
// prototype and once the camera is gone.
JXEntityCameraCc* cameraOf(JSObject* object);
