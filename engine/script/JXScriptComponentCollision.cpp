/*
 * Binds script calls to a JXComponentCollision: a native has its arguments checked, finds the
 * component behind the script object, reads or writes it and converts the answer. Natives without
 * arguments go through collisionResult, the vector setters through scriptShapeSetter and the
 * affected asset through scriptSetNameOrModel, while setActive, setShapeType and setMesh run their
 * checks themselves. Nothing is kept here between calls; the settings live in the component. The
 * function table and the descriptions at the end go to the class record, the same one collisionOf
 * checks objects against.
 */
#include "JXScriptComponentCollision.h"

#include "JXComponentCollision.h"
#include "JXEntityCc.h"
#include "JXEntityLevelPathCc.h"
#include "JXMath.h"
#include "JXModelAsset.h"
#include "JXModelMesh.h"
#include "JXNativeCall.h"
#include "JXScreenScene3D.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptNameOrModelArgument.h"
#include "JXScriptScenePath.h"
#include "JXScriptShapeNatives.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

namespace {

// The object is fetched as the base JXJsObject and then cast down. dynamic_cast turns both a null
// pointer and an object of another kind into null, so the callers need a single test.
JXComponentCollision* collisionOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentCollision*>(call.engineObject<JXJsObject>(ComponentCollisionScriptClassRecord()));
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool collisionResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentCollision* collision = call.checked(kNoArguments, collisionOf);
    // A null component means that checked has reported the error already, so false goes back
    // without running result; a false from result itself counts as a failure too.
    return collision && result(call, *collision);
}

bool setActive(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentCollision* collision =
        call.checked({.count = 1, .countText = "expecting 1 argument - boolean", .kinds = "b",
                      .kindsText = "expecting boolean argument"},
                     collisionOf);
    if (!collision) {
        return false;
    }
    collision->setActive(call.boolean(0));
    return true;
}

// The entity that last began touching: the level-path node answers with a new "ScenePath"
// object of its screen's level path, any other entity with its wrapper (null without one).
bool collisionObject(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        JXEntityCc* entity = collision.getLastEntity();
        if (!entity) {
            return call.returnNull();
        }
        // Asked before the general case, because the level-path node is a JXEntityCc as well and
        // would otherwise be answered with its entity wrapper.
        if (dynamic_cast<JXEntityLevelPathCc*>(entity)) {
            JXScreenScene3D* screen = entity->getScreen();
            // A level-path node without a screen hands a null path on instead of reaching through
            // the missing screen.
            return call.returnObject(createScenePathObject(call.cx(), screen ? screen->getScenePath() : nullptr));
        }
        return call.returnWrapper(entity);
    });
}

// The last step after the shape setters: a script can change several settings and pay for one
// rebuild.
bool rebuildShape(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall&, JXComponentCollision& collision) {
        collision.rebuildShape();
        return true;
    });
}

// Any string passes the checks; which kinds exist is left to setShapeKind, and this native reports
// no error for an unknown one.
bool setShapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentCollision* collision = call.checked(
        {.count = 1, .countText = "expecting 1 argument - type", .kinds = "s", .kindsText = "expecting string argument"},
        collisionOf);
    if (!collision) {
        return false;
    }
    collision->setShapeKind(call.text(0));
    return true;
}

bool shapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        return call.returnText(collision.getShapeKind());
    });
}

// The shared setter receives the way to find the component and the step that stores the vector, so
// position, rotation and scale check their arguments alike, here and in the physics component.
bool setShapePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, collisionOf, [](JXComponentCollision& collision, const fw::Vec3& position) {
        collision.setShapePosition(position);
    });
}

bool shapePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        // A new vector object on each call: changing its x in a script changes a copy, which has
        // to go through setShapePosition to reach the component.
        return call.returnObject(createJsVec3(call.cx(), collision.getShapePosition()));
    });
}

// Euler degrees; the z angle enters negated and quaternionToEuler gives it back as it was set.
bool setShapeRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, collisionOf, [](JXComponentCollision& collision, const fw::Vec3& degrees) {
        // For example, a script's (0, 0, 30) is stored as the quaternion for z = -30, and
        // shapeRotation answers 30 again.
        collision.setShapeRotation(quaternionFromEulerNegZ(degrees));
    });
}

bool shapeRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        return call.returnObject(createJsVec3(call.cx(), quaternionToEuler(collision.getShapeRotation())));
    });
}

bool setShapeScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptShapeSetter(cx, argc, vp, collisionOf, [](JXComponentCollision& collision, const fw::Vec3& scale) {
        collision.setShapeScale(scale);
    });
}

bool shapeScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        return call.returnObject(createJsVec3(call.cx(), collision.getShapeScale()));
    });
}

// A "Mesh Model" object or a mesh name; the component is checked before the argument's kind.
// A "Mesh Model" object whose model is gone names no mesh: "null reference".
bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No kinds are given, because two are acceptable and a kind letter describes just one; the
    // argument is sorted out below.
    JXComponentCollision* collision =
        call.checked({.count = 1, .countText = "expecting 1 arguments - name or object of the mesh"}, collisionOf);
    if (!collision) {
        return false;
    }
    JS::HandleValue argument = call.argument(0);
    // isObject has to come first: toObject may only be called on a value that holds an object, and
    // && keeps strings and numbers away from it.
    if (argument.isObject() && meshModelScriptClass().isClassOf(&argument.toObject())) {
        auto mesh = modelCast<JXModelMesh>(wrappedModel(cx, argument, meshModelScriptClass()));
        // Tested before the component is written, so a failed call leaves the stored mesh as it
        // was.
        if (!mesh) {
            return call.fail("null reference");
        }
        collision->setCollisionMesh(std::move(mesh));
        return true;
    }
    // Objects of other classes arrive here as well and are refused like numbers, rather than being
    // turned into text and taken for a mesh name.
    if (!argument.isString()) {
        return call.fail("expecting string or Mesh argument");
    }
    collision->setMesh(call.text(0));
    return true;
}

bool mesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        return call.returnObject(createModelWrapper(call.cx(), meshModelScriptClass(), collision.getCollisionMesh()));
    });
}

// A kind name, or an "Asset Model" object for that asset. Any other value, an object of
// another class included, is not a kind name: "expecting string argument", nothing changed. An
// "Asset Model" object whose model is gone names no asset: "null reference".
bool setAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The two lambdas pick between the overloads of setAffectedAsset: the first passes a kind
    // name, the second the asset model itself.
    return scriptSetNameOrModel<JXModelAsset>(
        cx, argc, vp,
        {.countText = "expecting 1 argument - group or asset", .kindText = "expecting string argument",
         .modelClass = assetModelScriptClass},
        collisionOf, [](JXComponentCollision& collision, const std::string& name) { collision.setAffectedAsset(name); },
        [](JXComponentCollision& collision, const std::shared_ptr<JXModelAsset>& asset) {
            collision.setAffectedAsset(asset);
        });
}

// An asset id answers with an "Asset Model" object (null when no asset has that id), any other
// setting with its kind name.
bool affectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return collisionResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentCollision& collision) {
        // Positive values are asset ids, zero and below are kinds that have only a name: 12 leads
        // to the wrapper of asset 12, while 0 or -1 leads to the text.
        if (collision.getAffectedAsset() > 0) {
            return call.returnObject(
                createModelWrapper(call.cx(), assetModelScriptClass(), collision.getAffectedAssetModel()));
        }
        return call.returnText(collision.getAffectedAssetName());
    });
}

// The number in a row is the function's length as scripts see it and checks nothing; the natives
// count their arguments themselves. Two script names share the native collisionObject. JS_FS_END
// must stay last, since the engine reads rows until it meets it.
const JSFunctionSpec kCollisionFunctions[] = {
    JS_FN("setActive", setActive, 1, kScriptFunctionAttributes),
    JS_FN("collisionObject", collisionObject, 0, kScriptFunctionAttributes),
    JS_FN("collisionEntity", collisionObject, 0, kScriptFunctionAttributes),
    JS_FN("rebuildShape", rebuildShape, 0, kScriptFunctionAttributes),
    JS_FN("setShapeType", setShapeType, 1, kScriptFunctionAttributes),
    JS_FN("shapeType", shapeType, 0, kScriptFunctionAttributes),
    JS_FN("setShapePosition", setShapePosition, 1, kScriptFunctionAttributes),
    JS_FN("shapePosition", shapePosition, 0, kScriptFunctionAttributes),
    JS_FN("setShapeRotation", setShapeRotation, 1, kScriptFunctionAttributes),
    JS_FN("shapeRotation", shapeRotation, 0, kScriptFunctionAttributes),
    JS_FN("setShapeScale", setShapeScale, 1, kScriptFunctionAttributes),
    JS_FN("shapeScale", shapeScale, 0, kScriptFunctionAttributes),
    JS_FN("setMesh", setMesh, 1, kScriptFunctionAttributes),
    JS_FN("mesh", mesh, 0, kScriptFunctionAttributes),
    JS_FN("setAffectedAsset", setAffectedAsset, 1, kScriptFunctionAttributes),
    JS_FN("affectedAsset", affectedAsset, 0, kScriptFunctionAttributes),
    JS_FN("parentEntity", scriptComponentParentEntity, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kCollisionOwnDescriptions[] = {
    {"setActive", "on", "on: boolean, whether it senses touches", ""},
    {"collisionObject", "", "",
     "the object of the entity that last began touching it (a ScenePath for the level path), null once it stopped"},
    {"collisionEntity", "", "", "the same as collisionObject"},
    kScriptComponentParentEntityDescription,
    kScriptIsRemovedDescription,
    kScriptComponentNameDescription,
};

// Joined at compile time, so that the class description below can be constexpr too.
constexpr auto kCollisionDescriptions = joinedDescriptions(kCollisionOwnDescriptions, kScriptShapeDescriptions);

constexpr JXScriptClassDescription kCollisionDescription{
    "A collision component (\"If Collide\"): a sensor that tells which entities touch its entity. From "
    "`entity.component(name)`, `entity.createComponent(\"If Collide\", ...)` and the functions that give "
    "components; `new ComponentCollision()` makes none.",
    kCollisionDescriptions};

}  // namespace

// Both the installer and collisionOf ask here; a second record would not recognise the objects of
// the first.
JXScriptClass& ComponentCollisionScriptClassRecord()
{
    static JXScriptClass record("ComponentCollision", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentCollisionClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ComponentCollisionScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kCollisionFunctions,
                                                         nullptr, kCollisionDescription);
}
