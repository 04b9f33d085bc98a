#include "JXScriptCamera.h"

#include "JXEntityCameraCc.h"
#include "JXJsObject.h"
#include "JXScriptClass.h"

#include <js/Object.h>
#include <jsapi.h>

#include <memory>

namespace {

// What slot 0 of a plain object holds. It is a JXJsObject (one that never gets a wrapper of its
// own) so that every reader of a wrapper class's slot finds the kind of object it expects; only
// this file knows it holds a weak handle, and only the class's finalizer frees it.
class CameraHandle : public JXJsObject {
public:
    explicit CameraHandle(std::weak_ptr<JXEntityCameraCc> camera) : JXJsObject(nullptr), m_camera(std::move(camera)) {}
    JXEntityCameraCc* lock() const { return m_camera.lock().get(); }

private:
    std::weak_ptr<JXEntityCameraCc> m_camera;
};

// A rooted wrapper loses its slot before its camera dies, so only plain objects own theirs.
void finalizeCamera(JS::GCContext*, JSObject* object)
{
    delete dynamic_cast<CameraHandle*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
}

}  // namespace

JXScriptClass& CameraScriptClassRecord()
{
    static JXScriptClass record("Camera", JXScriptClass::Kind::kWrapper, finalizeCamera);
    return record;
}

bool installCameraClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return CameraScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr);
}

JSObject* createCameraObject(JSContext* cx, const JXEntityCameraCc* camera)
{
    JSObject* object = CameraScriptClassRecord().newObject(cx);
    if (object) {
        auto* handle = new CameraHandle(camera ? camera->getLivenessHandle() : std::weak_ptr<JXEntityCameraCc>());
        JS::SetReservedSlot(object, 0, JS::PrivateValue(static_cast<JXJsObject*>(handle)));
    }
    return object;
}

JXEntityCameraCc* cameraOf(JSObject* object)
{
    if (!CameraScriptClassRecord().isClassOf(object)) {
        return nullptr;
    }
    JXJsObject* held = JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0);
    if (const auto* handle = dynamic_cast<const CameraHandle*>(held)) {
        return handle->lock();
    }
    return dynamic_cast<JXEntityCameraCc*>(held);
}
