#include "JXScriptCamera.h"

#include "JXEntityCameraCc.h"
#include "JXJsObject.h"
#include "JXMath.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptSharedNatives.h"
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

// The natives that need the camera report "null reference" without it; the quiet ones (the
// "OrNothing" and "OrDefault" forms) do nothing, or read a zero value, without it.
template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative cameraNative = objectNative<cameraOf, Expected, Act>;
template <auto Get>
constexpr JSNative cameraGetter = objectGetter<cameraOf, Get>;
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative cameraSetter = objectSetter<cameraOf, Expected, Set>;
template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative cameraNativeOrNothing = objectNativeOrNothing<cameraOf, Expected, Act>;
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative cameraSetterOrNothing = objectSetterOrNothing<cameraOf, Expected, Set>;
template <auto Get>
constexpr JSNative cameraGetterOrDefault = objectGetterOrDefault<cameraOf, Get>;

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

constexpr JXExpectedArguments kOneFloat = oneNumberArgument("expecting 1 argument - float");
constexpr JXExpectedArguments kThreeCoordinates = threeNumberArguments("expecting 3 arguments - x,y,z");

// ---- Projection ----

constexpr JXExpectedArguments kSetProjectionArguments = oneTextArgument("expecting 1 argument - projection");

constexpr JXExpectedArguments kSetProjectionMatrixArguments{
    .count = 1, .countText = "expecting 1 argument - matrix", .kinds = "o", .kindsText = "expecting Mat4 argument"};

// The custom projection; the camera's base position then moves 0.001 scene points up z, which
// makes the next update recompute the camera's transforms. The matrix is taken as it is: a
// singular one draws whatever it gives.
bool setProjectionMatrix(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    fw::Mat4 matrix;
    if (!toMat4(call.cx(), call.argument(0), matrix)) {
        return false;  // "input is not Mat4" is reported
    }
    camera.setProjectionMatrix(matrix);
    camera.setPosition3D(camera.getPosition3D() + fw::Vec3(0.0f, 0.0f, 0.001f));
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

constexpr JXExpectedArguments kSetOrthoScaleArguments = oneNumberArgument("expecting 1 argument - scale");
constexpr JXExpectedArguments kSetPlaneArguments = oneNumberArgument("expecting 1 argument - plane");

// ---- Placement ----

// The camera's base position; (0, 0, 0) without a camera.
fw::Vec3 cameraPosition(const JXEntityCameraCc* camera)
{
    return camera ? camera->getPosition3D() / kCameraPointsPerUnit : fw::Vec3();
}

constexpr JXExpectedArguments kCameraSetPositionArguments =
    twoOrThreeNumberArguments("expecting 2 or 3 arguments - x, y, optional z");

// Three numbers: the base position in model units. Two: the node's own 2D position in scene
// points, which the position follow may move again.
bool cameraSetPosition(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    if (call.count() == 3) {
        camera.setPosition3D(numbers(call) * kCameraPointsPerUnit);
    } else {
        camera.fw::Node::setPosition(call.number(0), call.number(1));
    }
    return true;
}

// The camera's base rotation in degrees; (0, 0, 0) without a camera.
fw::Vec3 cameraRotation(const JXEntityCameraCc* camera) { return camera ? camera->getRotation3D() : fw::Vec3(); }

// The argument is read only when there is a camera to turn.
bool cameraSetRotationQuat(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    fw::Quaternion value;
    if (!toQuaternion(call.cx(), call.argument(0), value)) {
        return call.fail("parsing arguments error");
    }
    camera.setRotationQuat(value);
    return true;
}

// The translation of the framework camera's world transform; (0, 0, 0) without a camera.
fw::Vec3 worldPosition(const JXEntityCameraCc* camera)
{
    if (!camera) {
        return fw::Vec3();
    }
    const fw::Mat4 world = camera->getCamera()->getNodeToWorldTransform();
    return fw::Vec3(world.m[12], world.m[13], world.m[14]) / kCameraPointsPerUnit;
}

// The rotation of the framework camera's world transform; the identity without a camera.
fw::Quaternion worldRotation(const JXEntityCameraCc* camera)
{
    fw::Quaternion rotationValue;
    if (camera) {
        fw::Vec3 translation, scale;
        decomposeTransform(camera->getCamera()->getNodeToWorldTransform(), translation, rotationValue, scale);
    }
    return rotationValue;
}

// The point (model units) goes through the entity's world transform and then the framework
// camera's world-to-node transform; the result is the entity node's own position, not the base
// position the script setters keep.
void setWorldPosition(JXEntityCameraCc& camera, const fw::Vec3& units)
{
    fw::Vec3 point = units * kCameraPointsPerUnit;
    camera.getNodeToWorldTransform().transformPoint(&point);
    camera.getCamera()->getWorldToNodeTransform().transformPoint(&point);
    camera.setWorldPosition(point);
}

// ---- Following ----

constexpr JXExpectedArguments kSetPositionFollowArguments =
    oneTextArgument("expecting 1 argument - String (name of follow attribute)");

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
float rotationFollowSmooth(const JXEntityCameraCc* camera) { return camera ? camera->getRotationSmoothing() : 0.0f; }

// ---- Screen and world ----

constexpr JXExpectedArguments kScreenToWorldArguments =
    twoOrThreeNumberArguments("expecting 2 or 3 arguments - x, y, z[optional]");

// A window point (y from the top) and an optional depth, 0 at the near plane, 1 at the far one.
bool screenToWorld(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    const float depth = call.count() == 3 ? call.number(2) : 0.0f;
    return call.returnValue(camera.screenToWorld(fw::Vec3(call.number(0), call.number(1), depth), true));
}

bool worldToScreen(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    return call.returnValue(camera.worldToScreen(numbers(call), true));
}

// The ray through a window point (y from the top): origin in model units, direction a unit
// vector.
fw::Ray screenRayThrough(const JXEntityCameraCc& camera, const fw::Vec2& point)
{
    const fw::Ray ray = camera.screenPointToRay(point, true);
    return fw::Ray(ray._origin / kCameraPointsPerUnit, ray._direction);
}

constexpr JXExpectedArguments kScreenRayArguments{
    .count = 1, .countText = "expecting 1 arguments - pos", .kinds = "o", .kindsText = "expecting Vec2 argument"};

// A point toVec2 cannot read is (0, 0).
bool screenRay(const JXNativeCall& call, JXEntityCameraCc& camera)
{
    fw::Vec2 point;
    if (!toVec2(call.cx(), call.argument(0), point)) {
        JS_ClearPendingException(call.cx());
        point = fw::Vec2();
    }
    return call.returnValue(screenRayThrough(camera, point));
}

fw::Ray screenCenterRay(const JXEntityCameraCc& camera)
{
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    return screenRayThrough(camera, fw::Vec2(window.width / 2.0f, window.height / 2.0f));
}

const JSFunctionSpec kCameraFunctions[] = {
    JS_FN("setProjectionMatrix", (cameraNativeOrNothing<kSetProjectionMatrixArguments, setProjectionMatrix>), 1,
          kScriptFunctionAttributes),
    JS_FN("setPosition", (cameraNativeOrNothing<kCameraSetPositionArguments, cameraSetPosition>), 2,
          kScriptFunctionAttributes),
    JS_FN("position", cameraGetterOrDefault<cameraPosition>, 0, kScriptFunctionAttributes),
    JS_FN("worldRotation", cameraGetterOrDefault<worldRotation>, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", cameraGetterOrDefault<worldPosition>, 0, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", (cameraSetterOrNothing<kThreeCoordinates, setWorldPosition>), 3, kScriptFunctionAttributes),
    JS_FN("setRotation", (cameraSetterOrNothing<kThreeCoordinates, &JXEntityCameraCc::setRotation3D>), 3,
          kScriptFunctionAttributes),
    JS_FN("setRotationQuat", (cameraNativeOrNothing<kScriptQuaternionArgument, cameraSetRotationQuat>), 1,
          kScriptFunctionAttributes),
    JS_FN("rotation", cameraGetterOrDefault<cameraRotation>, 0, kScriptFunctionAttributes),
    JS_FN("rotationFollowSmooth", cameraGetterOrDefault<rotationFollowSmooth>, 0, kScriptFunctionAttributes),
    JS_FN("setRotationFollowSmooth", (cameraSetterOrNothing<kOneFloat, &JXEntityCameraCc::setRotationSmoothing>), 1,
          kScriptFunctionAttributes),
    JS_FN("setPositionFollow", (cameraSetterOrNothing<kSetPositionFollowArguments, &JXEntityCameraCc::setPositionFollow>),
          1, kScriptFunctionAttributes),
    JS_FN("followForce", cameraGetter<&JXEntityCameraCc::getFollowForce>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowForce", setFollowVector<&JXEntityCameraCc::setFollowForce>, 1, kScriptFunctionAttributes),
    JS_FN("followOffset", cameraGetter<&JXEntityCameraCc::getFollowOffset>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowOffset", setFollowVector<&JXEntityCameraCc::setFollowOffset>, 1, kScriptFunctionAttributes),
    JS_FN("followThreshold", cameraGetter<&JXEntityCameraCc::getFollowThreshold>, 0, kScriptFunctionAttributes),
    JS_FN("setFollowThreshold", setFollowVector<&JXEntityCameraCc::setFollowThreshold>, 1, kScriptFunctionAttributes),
    JS_FN("setFieldOfView", (cameraSetterOrNothing<kOneFloat, &JXEntityCameraCc::setFieldOfView>), 1,
          kScriptFunctionAttributes),
    JS_FN("fieldOfView", fieldOfView, 0, kScriptFunctionAttributes),
    JS_FN("setOrthoScale", (cameraSetter<kSetOrthoScaleArguments, &JXEntityCameraCc::setOrthoScale>), 1,
          kScriptFunctionAttributes),
    JS_FN("orthoScale", cameraGetter<&JXEntityCameraCc::getOrthoScale>, 0, kScriptFunctionAttributes),
    JS_FN("setNearPlane", (cameraSetter<kSetPlaneArguments, &JXEntityCameraCc::setNearPlane>), 1,
          kScriptFunctionAttributes),
    JS_FN("nearPlane", cameraGetter<&JXEntityCameraCc::getNearPlane>, 0, kScriptFunctionAttributes),
    JS_FN("setFarPlane", (cameraSetter<kSetPlaneArguments, &JXEntityCameraCc::setFarPlane>), 1, kScriptFunctionAttributes),
    JS_FN("farPlane", cameraGetter<&JXEntityCameraCc::getFarPlane>, 0, kScriptFunctionAttributes),
    JS_FN("setProjection", (cameraSetter<kSetProjectionArguments, &JXEntityCameraCc::setProjection>), 1,
          kScriptFunctionAttributes),
    JS_FN("projection", cameraGetter<&JXEntityCameraCc::getProjection>, 0, kScriptFunctionAttributes),
    JS_FN("screenToWorld", (cameraNative<kScreenToWorldArguments, screenToWorld>), 2, kScriptFunctionAttributes),
    JS_FN("worldToScreen", (cameraNative<kThreeCoordinates, worldToScreen>), 3, kScriptFunctionAttributes),
    JS_FN("screenRay", (cameraNative<kScreenRayArguments, screenRay>), 1, kScriptFunctionAttributes),
    JS_FN("screenCenterRay", cameraGetter<screenCenterRay>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr const char* kCameraFollowVector = "numbers or a Vec3";

// Once the camera is gone its setters do nothing and its getters of where it stands give zeros.
constexpr JXScriptFunctionDescription kCameraDescriptions[] = {
    {"setProjectionMatrix", "matrix", "matrix: Mat4, the projection to draw with (the projection becomes "
                                      "\"kCustom\")",
     ""},
    {"setPosition", "x, y, [z]",
     "numbers: with z, the camera's own offset in model units, added to where the scene places it (its "
     "\"Position\" and \"Rotation\"), not a place in the scene (setWorldPosition is); without, x and y of its node "
     "in scene points",
     ""},
    {"position", "", "", "the camera's own offset as setPosition sets it, a JSVec3 in model units ((0, 0, 0) until set)"},
    {"worldRotation", "", "", "the rotation it looks with in the scene, following included, a Quaternion"},
    {"worldPosition", "", "", "where it looks from in the scene, following included, a JSVec3 in model units"},
    {"setWorldPosition", "x, y, z", "numbers, a point of the scene in model units", ""},
    {"setRotation", "x, y, z",
     "numbers, angles in degrees about each axis, the camera's own turn added to its \"Rotation\" in the scene",
     ""},
    kScriptSetRotationQuatDescription,
    {"rotation", "", "",
     "the camera's own turn as setRotation sets it, a JSVec3 of angles in degrees ((0, 0, 0) until set; "
     "worldRotation gives the whole)"},
    {"rotationFollowSmooth", "", "", "how smoothly it turns after what it follows, a number"},
    {"setRotationFollowSmooth", "smooth", "smooth: number", ""},
    {"setPositionFollow", "target",
     "target: string, \"None\", \"Game Path\" or \"Character\" (another changes nothing)", ""},
    {"followForce", "", "", "how strongly it follows along each axis, a JSVec3"},
    {"setFollowForce", "x, y, z | force", kCameraFollowVector, ""},
    {"followOffset", "", "", "where it stays from what it follows, a JSVec3"},
    {"setFollowOffset", "x, y, z | offset", kCameraFollowVector, ""},
    {"followThreshold", "", "", "how far what it follows may move before it follows, a JSVec3"},
    {"setFollowThreshold", "x, y, z | threshold", kCameraFollowVector, ""},
    {"setFieldOfView", "degrees", "degrees: number, the vertical field of view of the perspective projection", ""},
    {"fieldOfView", "", "", "the field of view in degrees, a number"},
    {"setOrthoScale", "scale", "scale: number, scene points the orthogonal projection shows per point of the design area", ""},
    {"orthoScale", "", "", "the orthogonal scale, a number"},
    {"setNearPlane", "distance", "distance: number, the nearest distance drawn, in scene points", ""},
    {"nearPlane", "", "", "the near plane's distance, a number"},
    {"setFarPlane", "distance", "distance: number, the farthest distance drawn, in scene points", ""},
    {"farPlane", "", "", "the far plane's distance, a number"},
    {"setProjection", "projection", "projection: string, \"kOrthogonal\", or anything else for \"kPerspective\"", ""},
    {"projection", "", "", "\"kPerspective\", \"kOrthogonal\" or \"kCustom\""},
    {"screenToWorld", "x, y, [depth]",
     "x, y: numbers, a screen point in points from the top left; depth: number, 0 (left out) at the near plane to "
     "1 at the far one",
     "the point of the scene there, a JSVec3 in model units"},
    {"worldToScreen", "x, y, z", "numbers, a point of the scene in model units",
     "where it is on the screen, a JSVec2 in points from the top left"},
    {"screenRay", "point", "point: Vec2, a screen point in points from the top left",
     "the ray from the camera through it, a JSRay (origin in model units, direction of length 1)"},
    {"screenCenterRay", "", "", "the ray through the middle of the screen, a JSRay"},
};

constexpr JXScriptClassDescription kCameraDescription{
    "A camera of a 3D scene. From `scene.camera()` (the main camera), `ui.camera()` and `entity.camera()`; "
    "`new Camera()` makes none. Once its camera is gone (its scene left or restarted), position, rotation and "
    "worldPosition give (0, 0, 0), worldRotation the identity, rotationFollowSmooth 0 and fieldOfView undefined; "
    "setPosition, setRotation, setRotationQuat, setWorldPosition, setProjectionMatrix, setFieldOfView, "
    "setPositionFollow and setRotationFollowSmooth do nothing; the others fail with \"null reference\".",
    kCameraDescriptions};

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
    return CameraScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kCameraFunctions, nullptr,
                                             kCameraDescription);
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
