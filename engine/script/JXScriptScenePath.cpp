/*
 * Gives scripts a handle on a scene's level path: reading and setting the position along it,
 * measuring how far along an entity or point lies, and reading the path's point, rotation and
 * direction. A native function here checks its arguments, asks pathOf for the path behind the
 * receiver, then converts the result to a script object or number. The script object is built from
 * the path's liveness handle, so it may outlive the path; functions therefore test for null before
 * touching it. The class record is shared by installation, object creation and receiver lookup,
 * which ties the three together.
 */
#include "JXScriptScenePath.h"

#include "JXEntityCc.h"
#include "JXJsObject.h"
#include "JXNativeCall.h"
#include "JXPlainWrapper.h"
#include "JXScenePath.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"

#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

#include <memory>

namespace {

// Dividing by this turns scene points into model units, so a coordinate equal to kPointsPerUnit
// reads as 1 in a script. Only anchor points are divided; path positions and distances stay in
// scene points.
constexpr float kScenePathPointsPerUnit = JXEntityCc::kPointsPerUnit;
// Permanent stops scripts deleting or reconfiguring the properties. Read-only is not set, so a
// script can still assign to them, which changes its own anchor object and not the path.
constexpr unsigned kAnchorPropertyAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The path of the receiver, held for the call; null for another receiver and once the path is
// gone with its screen. Every function then succeeds quietly with its neutral value.
std::shared_ptr<JXScenePath> pathOf(const JXNativeCall& call)
{
    // Rooted because the engine may move or collect objects during a garbage collection, and a
    // bare pointer would not be updated.
    JS::RootedObject receiver(call.cx(), call.receiver());
    return JXPlainWrapper<JXScenePath>::target(call.cx(), receiver, ScenePathScriptClassRecord());
}

// Does no unit conversion: a caller holding scene points must divide first, while a direction such
// as the tangent passes through as it is.
bool returnVec3(const JXNativeCall& call, const fw::Vec3& value)
{
    return call.returnObject(createJsVec3(call.cx(), value));
}

bool pathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The argument check comes before the path lookup, so a call with wrong arguments fails even
    // when the path is already gone.
    if (!call.check(kNoArguments)) {
        return false;
    }
    const auto path = pathOf(call);
    return call.returnNumber(path ? path->getPathPosition() : 0.0f);
}

bool setPathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The kinds check has to pass before number(0) is read, since it establishes that the argument
    // is a number.
    if (!call.check({.count = 1, .countText = "expecting 1 argument", .kinds = "n",
                     .kindsText = "expecting number argument"})) {
        return false;
    }
    if (const auto path = pathOf(call)) {
        path->setPathPosition(call.number(0));
    }
    return true;
}

bool pathSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const auto path = pathOf(call);
    return call.returnObject(createJsVec2(cx, path ? path->getPathSize() : fw::Vec2()));
}

// The distance along the path of an entity (within its own level section) or of a point in
// scene points. A point the conversion cannot read measures 0; an entity that is gone ends the
// script silently.
bool positionOnPath(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - Entity or Vec3", .kinds = "o",
                     .kindsText = "expecting Entity or Vec3 argument"})) {
        return false;
    }
    const auto path = pathOf(call);
    // Tested before the argument is looked at, so once the path is gone even an entity that no
    // longer exists measures 0 instead of stopping the script.
    if (!path) {
        return call.returnNumber(0.0);
    }
    // This bare pointer is not rooted, so it must not be used after a call that can allocate or
    // run script. The Vec3 branch reads the argument from the call again instead.
    JSObject* argument = &call.argument(0).toObject();
    // Entities and vectors both pass the "o" check, so the class decides. Entity goes first
    // because anything else is treated as a point.
    if (EntityScriptClassRecord().isClassOf(argument)) {
        // An empty slot gives a null pointer, and dynamic_cast turns null into null. A cleared
        // entity and an object of another native type therefore both reach the stop below.
        const auto* entity = dynamic_cast<const JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(argument, 0));
        if (!entity) {
            return call.stop();
        }
        return call.returnNumber(path->positionOnPath(entity, false));
    }
    fw::Vec3 point;
    if (!toVec3(cx, call.argument(0), point)) {
        // The function reports success with 0, and a native must not return true while an
        // exception is pending. Clearing also drops an error thrown by a script getter during the
        // conversion.
        JS_ClearPendingException(cx);
        return call.returnNumber(0.0);
    }
    return call.returnNumber(path->positionOnWholePath(point));
}

bool anchorPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const auto path = pathOf(call);
    return returnVec3(call, path ? path->getAnchorPosition() / kScenePathPointsPerUnit : fw::Vec3());
}

bool anchorRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const auto path = pathOf(call);
    return call.returnObject(createJsQuaternion(cx, path ? path->getAnchorRotation() : fw::Quaternion::identity()));
}

// {"position" (model units), "rotation"}, both enumerable and permanent.
bool makeAnchor(JSContext* cx, const fw::Vec3& position, const fw::Quaternion& rotation,
                JS::MutableHandleObject anchor)
{
    anchor.set(JS_NewPlainObject(cx));
    if (!anchor) {
        return false;
    }
    // One rooted value carries both objects in turn, keeping each alive while the property is
    // defined, which can itself allocate.
    JS::RootedValue value(cx, JS::ObjectOrNullValue(createJsVec3(cx, position / kScenePathPointsPerUnit)));
    if (!JS_DefineProperty(cx, anchor, "position", value, kAnchorPropertyAttributes)) {
        return false;
    }
    value.setObjectOrNull(createJsQuaternion(cx, rotation));
    return JS_DefineProperty(cx, anchor, "rotation", value, kAnchorPropertyAttributes);
}

// The anchor of the path at any path position; outside every laid-out section the path leaves
// the outputs alone, so they read as the origin and the identity.
bool anchorAtPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments, float position", .kinds = "n",
                     .kindsText = "expecting number argument"})) {
        return false;
    }
    const auto path = pathOf(call);
    // Succeeds without setting a result, unlike the getters that return a neutral value, so
    // scripts can tell a lost path from a position outside the sections.
    if (!path) {
        return true;
    }
    fw::Vec3 position;
    // Both outputs need their starting values before the call, because they are what the script
    // receives when no section covers the position.
    fw::Quaternion rotation = fw::Quaternion::identity();
    path->getAnchorAtPosition(call.number(0), position, rotation, false);
    JS::RootedObject anchor(cx);
    // The anchor becomes the result only if both properties were defined; otherwise false goes
    // back to the engine.
    return makeAnchor(cx, position, rotation, &anchor) && call.returnObject(anchor);
}

bool setAutoPositionUpdate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments", .kinds = "b",
                     .kindsText = "expecting boolean argument"})) {
        return false;
    }
    if (const auto path = pathOf(call)) {
        path->setAutoPositionUpdate(call.boolean(0));
    }
    return true;
}

bool pathTangent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const auto path = pathOf(call);
    return returnVec3(call, path ? path->getPathTangent() : fw::Vec3());
}

// The number in each entry is the function's script-visible length and matches the count its own
// check demands. A function added here also needs an entry in kScenePathDescriptions, and
// JS_FS_END must stay last because the engine reads up to it.
const JSFunctionSpec kScenePathFunctions[] = {
    JS_FN("pathPosition", pathPosition, 0, kScriptFunctionAttributes),
    JS_FN("setPathPosition", setPathPosition, 1, kScriptFunctionAttributes),
    JS_FN("pathSize", pathSize, 0, kScriptFunctionAttributes),
    JS_FN("positionOnPath", positionOnPath, 1, kScriptFunctionAttributes),
    JS_FN("anchorPosition", anchorPosition, 0, kScriptFunctionAttributes),
    JS_FN("anchorRotationQuat", anchorRotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("anchorAtPosition", anchorAtPosition, 1, kScriptFunctionAttributes),
    JS_FN("setAutoPositionUpdate", setAutoPositionUpdate, 1, kScriptFunctionAttributes),
    JS_FN("pathTangent", pathTangent, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Path positions are distances along the path in scene points. Once the path is gone with its
// scene, the functions give zeros (anchorAtPosition undefined).
constexpr JXScriptFunctionDescription kScenePathDescriptions[] = {
    {"pathPosition", "", "", "how far along the path the scene is, a number in scene points"},
    {"setPathPosition", "position", "position: number, a distance along the path in scene points", ""},
    {"pathSize", "", "", "the path's scale where it is, a JSVec2"},
    {"positionOnPath", "target",
     "target: Entity (measured within its own level section) or Vec3, a point in scene points",
     "its distance along the path, a number in scene points (0 for a point that cannot be read)"},
    {"anchorPosition", "", "", "the path's point where it is, a JSVec3 in model units"},
    {"anchorRotationQuat", "", "", "the path's rotation there, a Quaternion"},
    {"anchorAtPosition", "position", "position: number, a distance along the path in scene points",
     "{position, rotation}: the path's point there (a JSVec3 in model units) and its rotation (a Quaternion); "
     "the origin and no rotation outside the laid-out sections"},
    {"setAutoPositionUpdate", "on",
     "on: boolean, true to move the path position with the first character at every step", ""},
    {"pathTangent", "", "", "the path's direction where it is, a JSVec3"},
};

constexpr JXScriptClassDescription kScenePathDescription{
    "The level path of a 3D scene, along which its level sections are laid out. From `scene.path()` and from "
    "`collisionObject()` of a collision component touching the path (a new object each time); "
    "`new ScenePath()` makes none. Once its scene is gone (left or restarted), its functions give no error: "
    "the numbers give 0, the vectors (0, 0, 0), the rotation the identity, anchorAtPosition undefined, and the "
    "setters do nothing.",
    kScenePathDescriptions};

}  // namespace

JXScriptClass& ScenePathScriptClassRecord()
{
    // Built on first use and kept for the life of the program, so every caller gets the same
    // record. The finalizer is for the same JXPlainWrapper type that creates and reads the
    // objects; the three must change together.
    static JXScriptClass record("ScenePath", JXScriptClass::Kind::kOwning, JXPlainWrapper<JXScenePath>::finalize);
    return record;
}

bool installScenePathClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ScenePathScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kScenePathFunctions, nullptr,
                                                kScenePathDescription);
}

JSObject* createScenePathObject(JSContext* cx, const JXScenePath* path)
{
    // Passes the liveness handle and not the bare pointer, which is what lets pathOf notice that
    // the path is gone. A null path gives null and no object is made.
    return path ? JXPlainWrapper<JXScenePath>::create(cx, ScenePathScriptClassRecord(), path->getLivenessHandle())
                : nullptr;
}
