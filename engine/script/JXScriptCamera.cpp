#include "JXScriptCamera.h"

#include "JXEntityCameraCc.h"
#include "JXJsObject.h"
#include "JXMath.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "app/Director.h"
#include "scene/Camera.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr float kCameraPointsPerUnit = JXEntityCameraCc::kPointsPerUnit;

// Slot 0 of a plain "Camera" object: an engine-side part that never gets a wrapper of its own
// and holds the weak handle. Slot 0 of the camera entity's own wrapper is the camera itself.
class CameraHandle final : public JXJsObject {
public:
    explicit CameraHandle(std::weak_ptr<JXEntityCameraCc> camera) : JXJsObject(nullptr), m_camera(std::move(camera)) {}

    // Null once the camera is gone.
    JXEntityCameraCc* camera() const { return m_camera.lock().get(); }

private:
    std::weak_ptr<JXEntityCameraCc> m_camera;
};

// Frees the handle of a plain object. The entity's own wrapper holds the live camera or nothing
// (its slot is cleared when the camera goes), which is left alone.
void finalizeCamera(JS::GCContext*, JSObject* object)
{
    delete dynamic_cast<CameraHandle*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
}

// The one way every native reaches its camera, from either form of object; null for another
// receiver and once the camera is gone.
JXEntityCameraCc* cameraOf(const JXNativeCall& call)
{
    JXJsObject* object = call.engineObject<JXJsObject>(CameraScriptClassRecord());
    if (const auto* handle = dynamic_cast<const CameraHandle*>(object)) {
        return handle->camera();
    }
    return dynamic_cast<JXEntityCameraCc*>(object);
}

// The camera after the count check of a getter; null after a reported failure.
JXEntityCameraCc* checkedCamera(const JXNativeCall& call, const JXExpectedArguments& expected = kNoArguments)
{
    return call.checked(expected, cameraOf);
}

constexpr JXExpectedArguments oneNumber(const char* countText)
{
    return {.count = 1, .countText = countText, .kinds = "n", .kindsText = "expecting number argument"};
}

constexpr JXExpectedArguments threeNumbers(const char* countText)
{
    return {.count = 3, .countText = countText, .kinds = "nnn", .kindsText = "expecting number arguments"};
}

fw::Vec3 numbers(const JXNativeCall& call) { return fw::Vec3(call.number(0), call.number(1), call.number(2)); }

// A vector argument toVec3 cannot read counts as (0, 0, 0); a throwing getter's error is dropped.
fw::Vec3 cameraVectorOrZero(const JXNativeCall& call, unsigned index)
{
    fw::Vec3 value;
    if (!toVec3(call.cx(), call.argument(index), value)) {
        JS_ClearPendingException(call.cx());
        value = fw::Vec3();
    }
    return value;
}

// ---- Projection ----

bool projection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call);
    return camera && call.returnText(camera->getProjection());
}

bool setProjection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call, {.count = 1,
                                                    .countText = "expecting 1 argument - projection",
                                                    .kinds = "s",
                                                    .kindsText = "expecting string argument"});
    if (!camera) {
        return false;
    }
    camera->setProjection(call.text(0));
    return true;
}

// The custom projection; the camera's base position then moves 0.001 scene points up z, which
// makes the next update recompute the camera's transforms. The matrix is taken as it is: a
// singular one draws whatever it gives.
bool setProjectionMatrix(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument - matrix", .kinds = "o", .kindsText = "expecting Mat4 argument"})) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return true;
    }
    fw::Mat4 matrix;
    if (!toMat4(cx, call.argument(0), matrix)) {
        return false;  // "input is not Mat4" is reported
    }
    camera->setProjectionMatrix(matrix);
    camera->setPosition3D(camera->getPosition3D() + fw::Vec3(0.0f, 0.0f, 0.001f));
    return true;
}

// Undefined without a camera.
bool fieldOfView(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    return !camera || call.returnNumber(camera->getFieldOfView());
}

bool setFieldOfView(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(oneNumber("expecting 1 argument - float"))) {
        return false;
    }
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        camera->setFieldOfView(call.number(0));
    }
    return true;
}

template <float (JXEntityCameraCc::*Get)() const>
bool cameraNumber(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call);
    return camera && call.returnNumber((camera->*Get)());
}

template <void (JXEntityCameraCc::*Set)(float)>
bool setCameraNumber(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call, oneNumber(countText));
    if (!camera) {
        return false;
    }
    (camera->*Set)(call.number(0));
    return true;
}

bool setOrthoScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setCameraNumber<&JXEntityCameraCc::setOrthoScale>(cx, argc, vp, "expecting 1 argument - scale");
}

bool setNearPlane(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setCameraNumber<&JXEntityCameraCc::setNearPlane>(cx, argc, vp, "expecting 1 argument - plane");
}

bool setFarPlane(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setCameraNumber<&JXEntityCameraCc::setFarPlane>(cx, argc, vp, "expecting 1 argument - plane");
}

// ---- Placement ----

// The camera's base position; (0, 0, 0) without a camera.
bool cameraPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    return call.returnObject(createJsVec3(cx, camera ? camera->getPosition3D() / kCameraPointsPerUnit : fw::Vec3()));
}

// Three numbers: the base position in model units. Two: the node's own 2D position in scene
// points, which the position follow may move again.
bool cameraSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 2, .countText = "expecting 2 or 3 arguments - x, y, optional z", .optional = 1})) {
        return false;
    }
    if (!call.areNumbers(0, call.count())) {
        return call.fail("expecting number arguments");
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return true;
    }
    if (call.count() == 3) {
        camera->setPosition3D(numbers(call) * kCameraPointsPerUnit);
    } else {
        camera->fw::Node::setPosition(call.number(0), call.number(1));
    }
    return true;
}

// The camera's base rotation in degrees; (0, 0, 0) without a camera.
bool cameraRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    return call.returnObject(createJsVec3(cx, camera ? camera->getRotation3D() : fw::Vec3()));
}

// Angles as given, not folded into a turn.
bool cameraSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(threeNumbers("expecting 3 arguments - x,y,z"))) {
        return false;
    }
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        camera->setRotation3D(numbers(call));
    }
    return true;
}

// The argument is read only when there is a camera to turn.
bool cameraSetRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1,
                     .countText = "expecting 1 argument - Quaternion",
                     .kinds = "o",
                     .kindsText = "expecting Quaternion argument"})) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return true;
    }
    fw::Quaternion value;
    if (!toQuaternion(cx, call.argument(0), value)) {
        return call.fail("parsing arguments error");
    }
    camera->setRotationQuat(value);
    return true;
}

// The translation of the framework camera's world transform; (0, 0, 0) without a camera.
bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    fw::Vec3 translation;
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        const fw::Mat4 world = camera->getCamera()->getNodeToWorldTransform();
        translation = fw::Vec3(world.m[12], world.m[13], world.m[14]) / kCameraPointsPerUnit;
    }
    return call.returnObject(createJsVec3(cx, translation));
}

// The rotation of the framework camera's world transform; the identity without a camera.
bool worldRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    fw::Quaternion rotationValue;
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        fw::Vec3 translation, scale;
        decomposeTransform(camera->getCamera()->getNodeToWorldTransform(), translation, rotationValue, scale);
    }
    return call.returnObject(createJsQuaternion(cx, rotationValue));
}

// The point (model units) goes through the entity's world transform and then the framework
// camera's world-to-node transform; the result is the entity node's own position, not the base
// position the script setters keep.
bool setWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(threeNumbers("expecting 3 arguments - x,y,z"))) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return true;
    }
    fw::Vec3 point = numbers(call) * kCameraPointsPerUnit;
    camera->getNodeToWorldTransform().transformPoint(&point);
    camera->getCamera()->getWorldToNodeTransform().transformPoint(&point);
    camera->setWorldPosition(point);
    return true;
}

// ---- Following ----

bool setPositionFollow(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1,
                     .countText = "expecting 1 argument - String (name of follow attribute)",
                     .kinds = "s",
                     .kindsText = "expecting string argument"})) {
        return false;
    }
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        camera->setPositionFollow(call.text(0));
    }
    return true;
}

template <const fw::Vec3& (JXEntityCameraCc::*Get)() const>
bool followVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call);
    return camera && call.returnObject(createJsVec3(cx, (camera->*Get)()));
}

// One vector object or three numbers, stored unscaled. The camera is looked for right after
// the count, before the kinds.
template <void (JXEntityCameraCc::*Set)(const fw::Vec3&)>
bool setFollowVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1 && call.count() != 3) {
        return call.fail("expecting 1 or 3 arguments - x, y, z or Vec3 obj");
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return call.fail("null reference");
    }
    fw::Vec3 value;
    if (call.count() == 1) {
        if (!call.isObject(0)) {
            return call.fail("expecting 1 Vec3 argument");
        }
        value = cameraVectorOrZero(call, 0);
    } else {
        if (!call.areNumbers(0, 3)) {
            return call.fail("expecting 3 number arguments");
        }
        value = numbers(call);
    }
    (camera->*Set)(value);
    return true;
}

// 0 without a camera.
bool rotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    JXEntityCameraCc* camera = cameraOf(call);
    return call.returnNumber(camera ? camera->getRotationSmoothing() : 0.0f);
}

bool setRotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(oneNumber("expecting 1 argument - float"))) {
        return false;
    }
    if (JXEntityCameraCc* camera = cameraOf(call)) {
        camera->setRotationSmoothing(call.number(0));
    }
    return true;
}

// ---- Screen and world ----

// A window point (y from the top) and an optional depth, 0 at the near plane, 1 at the far one.
bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 2, .countText = "expecting 2 or 3 arguments - x, y, z[optional]", .optional = 1})) {
        return false;
    }
    if (!call.areNumbers(0, call.count())) {
        return call.fail("expecting number arguments");
    }
    JXEntityCameraCc* camera = cameraOf(call);
    if (!camera) {
        return call.fail("null reference");
    }
    const float depth = call.count() == 3 ? call.number(2) : 0.0f;
    return call.returnObject(createJsVec3(cx, camera->screenToWorld(fw::Vec3(call.number(0), call.number(1), depth), true)));
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call, threeNumbers("expecting 3 arguments - x,y,z"));
    return camera && call.returnObject(createJsVec2(cx, camera->worldToScreen(numbers(call), true)));
}

// The ray through a window point (y from the top): origin in model units, direction a unit
// vector.
bool returnScreenRay(const JXNativeCall& call, const JXEntityCameraCc& camera, const fw::Vec2& point)
{
    const fw::Ray ray = camera.screenPointToRay(point, true);
    return call.returnObject(createJsRay(call.cx(), fw::Ray(ray._origin / kCameraPointsPerUnit, ray._direction)));
}

// A point toVec2 cannot read is (0, 0).
bool screenRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(
        call, {.count = 1, .countText = "expecting 1 arguments - pos", .kinds = "o", .kindsText = "expecting Vec2 argument"});
    if (!camera) {
        return false;
    }
    fw::Vec2 point;
    if (!toVec2(cx, call.argument(0), point)) {
        JS_ClearPendingException(cx);
        point = fw::Vec2();
    }
    return returnScreenRay(call, *camera, point);
}

bool screenCenterRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCameraCc* camera = checkedCamera(call);
    if (!camera) {
        return false;
    }
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    return returnScreenRay(call, *camera, fw::Vec2(window.width / 2.0f, window.height / 2.0f));
}

const JSFunctionSpec kCameraFunctions[] = {
    JS_FN("setProjectionMatrix", setProjectionMatrix, 1, kScriptFunctionAttributes),
    JS_FN("setPosition", cameraSetPosition, 3, kScriptFunctionAttributes),
    JS_FN("position", cameraPosition, 0, kScriptFunctionAttributes),
    JS_FN("worldRotation", worldRotation, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", worldPosition, 0, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", setWorldPosition, 3, kScriptFunctionAttributes),
    JS_FN("setRotation", cameraSetRotation, 3, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", cameraSetRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("rotation", cameraRotation, 0, kScriptFunctionAttributes),
    JS_FN("rotationFollowSmooth", rotationFollowSmooth, 0, kScriptFunctionAttributes),
    JS_FN("setRotationFollowSmooth", setRotationFollowSmooth, 1, kScriptFunctionAttributes),
    JS_FN("setPositionFollow", setPositionFollow, 1, kScriptFunctionAttributes),
    JS_FN("followForce", followVector<&JXEntityCameraCc::getFollowForce>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowForce", setFollowVector<&JXEntityCameraCc::setFollowForce>, 1, kScriptFunctionAttributes),
    JS_FN("followOffset", followVector<&JXEntityCameraCc::getFollowOffset>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowOffset", setFollowVector<&JXEntityCameraCc::setFollowOffset>, 1, kScriptFunctionAttributes),
    JS_FN("followThreshold", followVector<&JXEntityCameraCc::getFollowThreshold>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowThreshold", setFollowVector<&JXEntityCameraCc::setFollowThreshold>, 1, kScriptFunctionAttributes),
    JS_FN("setFieldOfView", setFieldOfView, 1, kScriptFunctionAttributes),
    JS_FN("fieldOfView", fieldOfView, 0, kScriptFunctionAttributes),
    JS_FN("setOrthoScale", setOrthoScale, 1, kScriptFunctionAttributes),
    JS_FN("orthoScale", cameraNumber<&JXEntityCameraCc::getOrthoScale>, 0, kScriptFunctionAttributes),
    JS_FN("setNearPlane", setNearPlane, 1, kScriptFunctionAttributes),
    JS_FN("nearPlane", cameraNumber<&JXEntityCameraCc::getNearPlane>, 0, kScriptFunctionAttributes),
    JS_FN("setFarPlane", setFarPlane, 1, kScriptFunctionAttributes),
    JS_FN("farPlane", cameraNumber<&JXEntityCameraCc::getFarPlane>, 0, kScriptFunctionAttributes),
    JS_FN("setProjection", setProjection, 1, kScriptFunctionAttributes),
    JS_FN("projection", projection, 0, kScriptFunctionAttributes),
    JS_FN("screenToWorld", screenToWorld, 2, kScriptFunctionAttributes),
    JS_FN("worldToScreen", worldToScreen, 3, kScriptFunctionAttributes),
    JS_FN("screenRay", screenRay, 1, kScriptFunctionAttributes),
    JS_FN("screenCenterRay", screenCenterRay, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

// A wrapper class whose plain objects own a handle: its finalizer frees theirs and leaves the
// entity's own wrapper alone.
JXScriptClass& CameraScriptClassRecord()
{
    static JXScriptClass record("Camera", JXScriptClass::Kind::kWrapper, finalizeCamera);
    return record;
}

bool installCameraClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return CameraScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kCameraFunctions, nullptr);
}

JSObject* createCameraObject(JSContext* cx, const JXEntityCameraCc* camera)
{
    if (!camera) {
        return nullptr;
    }
    JSObject* object = CameraScriptClassRecord().newObject(cx);
    if (object) {
        JXJsObject* handle = new CameraHandle(camera->getLivenessHandle());
        JS::SetReservedSlot(object, 0, JS::PrivateValue(handle));
    }
    return object;
}
