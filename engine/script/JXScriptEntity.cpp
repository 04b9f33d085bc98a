#include "JXScriptEntity.h"

#include "JXComponentPhysics3D.h"
#include "JXMath.h"
#include "JXModelAssetActor.h"
#include "JXModelEntityAsset.h"
#include "JXNativeCall.h"
#include "JXSceneStandIns.h"
#include "JXScreenScene3D.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntityModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float kPointsPerUnit = JXEntityCc::kPointsPerUnit;

JXEntityAssetCc* entityOf(const JXNativeCall& call)
{
    return dynamic_cast<JXEntityAssetCc*>(call.engineObject<JXJsObject>(EntityScriptClassRecord()));
}

// The asset entity of an "Entity" object given as an argument; null for anything else and once
// the entity is gone.
JXEntityAssetCc* entityArgument(JS::HandleValue value)
{
    if (!value.isObject() || !EntityScriptClassRecord().isClassOf(&value.toObject())) {
        return nullptr;
    }
    return dynamic_cast<JXEntityAssetCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(&value.toObject(), 0));
}

JS::Value wrapperValue(const JXJsObject* object)
{
    JSObject* wrapper = object ? object->getJsObject() : nullptr;
    return wrapper ? JS::ObjectValue(*wrapper) : JS::NullValue();
}

// A dynamic body follows its node after a transform setter; static and kinematic bodies, and
// entities without a physics component, are left alone.
void followWithBody(JXEntityAssetCc& entity)
{
    JXComponentPhysics3D* physics = entity.getPhysicsComponent();
    if (physics && physics->getType() == "kDynamic") {
        physics->updateBodyTransform();
    }
}

// An angle above 360 or below -360 folded back by one turn past the remainder; others as given.
float foldAngle(float degrees)
{
    if (degrees > 360.0f) return std::fmod(degrees, 360.0f) - 360.0f;
    if (degrees < -360.0f) return std::fmod(degrees, 360.0f) + 360.0f;
    return degrees;
}

template <class Result>
bool entityResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(kNoArguments, entityOf);
    return entity && result(call, *entity);
}

// ---- Identity and lifetime ----

bool id(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnNumber(static_cast<std::uint32_t>(entity.getModel()->getId()));
    });
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        const auto model = modelCast<JXModelEntityAsset>(entity.getModel());
        const auto asset = model ? model->getAsset() : nullptr;
        return call.returnText(asset ? asset->getName() : std::string());
    });
}

bool model(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createModelWrapper(call.cx(), entityModelScriptClass(), entity.getModel()));
    });
}

bool isCharacter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        const auto model = modelCast<JXModelEntityAsset>(entity.getModel());
        return call.returnBool(model && modelCastExact<JXModelAssetActor>(model->getAsset()) != nullptr);
    });
}

// Registers nothing; a zero-valued argument ends the script without a message.
bool addRemoveCallback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.checked({.count = 1, .countText = "expecting 1 argument - callback function"}, entityOf)) {
        return false;
    }
    JS::HandleValue callback = call.argument(0);
    const bool zero = callback.isNullOrUndefined() || (callback.isBoolean() && !callback.toBoolean()) ||
                      (callback.isNumber() && callback.toNumber() == 0.0);
    return zero ? call.stop() : true;
}

bool forceInit(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall&, JXEntityAssetCc& entity) {
        if (JXScreenScene3D* screen = entity.getScreen()) {
            screen->attachPendingEntityNow(&entity);
        }
        return true;
    });
}

// ---- Transform ----

constexpr JXExpectedArguments threeNumbers(const char* countText)
{
    return {.count = 3, .countText = countText, .kinds = "nnn", .kindsText = "expecting 3 number arguments"};
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsVec3(call.cx(), entity.getPosition3D() / kPointsPerUnit));
    });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(threeNumbers("expecting 3 arguments - x,y,z position"), entityOf);
    if (!entity) {
        return false;
    }
    entity->setPosition3D(fw::Vec3(call.number(0), call.number(1), call.number(2)) * kPointsPerUnit);
    followWithBody(*entity);
    return true;
}

bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        const fw::Mat4 world = entity.getNodeToWorldTransform();
        return call.returnObject(createJsVec3(call.cx(), fw::Vec3(world.m[12], world.m[13], world.m[14]) / kPointsPerUnit));
    });
}

// The kinds are not tested: a value that is not a number reads as 0.
bool setWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 3, .countText = "expecting 3 arguments - x, y, z"}, entityOf);
    if (!entity) {
        return false;
    }
    const fw::Vec3 target(static_cast<float>(numberOrZero(call.argument(0))),
                          static_cast<float>(numberOrZero(call.argument(1))),
                          static_cast<float>(numberOrZero(call.argument(2))));
    const fw::Mat4 parentWorld = entity->getNodeToWorldTransform() * entity->getNodeToParentTransform().getInversed();
    fw::Vec3 local = target * kPointsPerUnit;
    parentWorld.getInversed().transformPoint(&local);
    entity->setPosition3D(local);
    followWithBody(*entity);
    return true;
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsVec3(call.cx(), entity.getRotation3D()));
    });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(threeNumbers("expecting 3 arguments - x,y,z rotation"), entityOf);
    if (!entity) {
        return false;
    }
    entity->setRotation3D(fw::Vec3(foldAngle(call.number(0)), foldAngle(call.number(1)), foldAngle(call.number(2))));
    followWithBody(*entity);
    return true;
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsQuaternion(call.cx(), entity.getRotationQuat()));
    });
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument - Quaternion",
                                            .kinds = "o",
                                            .kindsText = "expecting Quaternion argument"},
                                           entityOf);
    if (!entity) {
        return false;
    }
    fw::Quaternion rotation;
    if (!toQuaternion(cx, call.argument(0), rotation)) {
        return call.fail("parsing arguments error");
    }
    entity->setRotationQuat(rotation);
    followWithBody(*entity);
    return true;
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(
            createJsVec3(call.cx(), fw::Vec3(entity.getScaleX(), entity.getScaleY(), entity.getScaleZ())));
    });
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(threeNumbers("expecting 3 arguments - x,y,z scale"), entityOf);
    if (!entity) {
        return false;
    }
    entity->setScaleX(call.number(0));
    entity->setScaleY(call.number(1));
    entity->setScaleZ(call.number(2));
    return true;
}

bool transform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsMat4(call.cx(), entity.getNodeToParentTransform()));
    });
}

bool setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument, Transformation Matrix",
                                            .kinds = "o",
                                            .kindsText = "expecting Mat4 argument"},
                                           entityOf);
    if (!entity) {
        return false;
    }
    fw::Mat4 matrix;
    if (!toMat4(cx, call.argument(0), matrix)) {
        return false;  // "input is not Mat4" is reported
    }
    entity->setAdditionalTransform(&matrix);
    return true;
}

bool setAnimate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(
        {.count = 1, .countText = "expecting 1 argument - true/false", .kinds = "b", .kindsText = "expecting boolean argument"},
        entityOf);
    if (!entity) {
        return false;
    }
    entity->setAnimated(call.boolean(0));
    return true;
}

// ---- Hierarchy ----

bool parent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnWrapper(dynamic_cast<JXEntityCc*>(entity.getParent()));
    });
}

bool children(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        std::vector<const JXJsObject*> assets;
        for (fw::Node* child : entity.getChildren()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(child)) {
                assets.push_back(asset);
            }
        }
        return call.returnList(assets.size(), [&](std::size_t i) { return wrapperValue(assets[i]); });
    });
}

bool linkedEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        std::vector<const JXJsObject*> assets;
        for (JXEntityCc* linked : entity.getLinkedEntities()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(linked)) {
                assets.push_back(asset);
            }
        }
        return call.returnList(assets.size(), [&](std::size_t i) { return wrapperValue(assets[i]); });
    });
}

// True when node is entity itself or one of its ancestors.
bool isSelfOrAncestor(const fw::Node* node, const fw::Node* entity)
{
    for (const fw::Node* at = entity; at; at = at->getParent()) {
        if (at == node) return true;
    }
    return false;
}

// Re-parents the child under this entity where it stands in the world. The entity itself, and
// any of its ancestors (which would close the node tree into a cycle), are refused.
bool addChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - child"})) {
        return false;
    }
    if (!call.isObject(0) || !EntityScriptClassRecord().isClassOf(&call.argument(0).toObject())) {
        return call.fail("expecting entity argument");
    }
    JXEntityAssetCc* entity = entityOf(call);
    JXEntityAssetCc* child = entityArgument(call.argument(0));
    if (!entity || !child) {
        return call.fail("null reference");
    }
    if (isSelfOrAncestor(child, entity)) {
        return call.fail("self paranting is not allowed");
    }
    const fw::Mat4 relative = entity->getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    child->retain();
    child->removeFromParent();
    entity->addChild(child);
    child->release();
    fw::Vec3 translation, scaleValue;
    fw::Quaternion rotationValue;
    decomposeTransform(relative, translation, rotationValue, scaleValue);
    child->setPosition3D(translation);
    child->setRotationQuat(rotationValue);
    child->setScaleX(scaleValue.x);
    child->setScaleY(scaleValue.y);
    child->setScaleZ(scaleValue.z);
    return true;
}

// ---- Appearance ----

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(
        {.count = 1, .countText = "expecting 1 argument - true/false", .kinds = "b", .kindsText = "expecting boolean argument"},
        entityOf);
    if (!entity) {
        return false;
    }
    entity->setVisible(call.boolean(0));
    return true;
}

bool globalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnNumber(-entity.getGlobalZOrder());
    });
}

// The functions built so far, in the class's table order.
const JSFunctionSpec kFunctions[] = {
    JS_FN("id", id, 0, kScriptFunctionAttributes),
    JS_FN("position", position, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", worldPosition, 0, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", setWorldPosition, 0, kScriptFunctionAttributes),
    JS_FN("rotation", rotation, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", rotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("transform", transform, 0, kScriptFunctionAttributes),
    JS_FN("setAdditionalTransform", setAdditionalTransform, 1, kScriptFunctionAttributes),
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("addRemoveCallback", addRemoveCallback, 1, kScriptFunctionAttributes),
    JS_FN("setPosition", setPosition, 3, kScriptFunctionAttributes),
    JS_FN("setRotation", setRotation, 3, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", setRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("setScale", setScale, 3, kScriptFunctionAttributes),
    JS_FN("scale", scale, 0, kScriptFunctionAttributes),
    JS_FN("linkedEntities", linkedEntities, 0, kScriptFunctionAttributes),
    JS_FN("children", children, 0, kScriptFunctionAttributes),
    JS_FN("parent", parent, 0, kScriptFunctionAttributes),
    JS_FN("addChild", addChild, 1, kScriptFunctionAttributes),
    JS_FN("setAnimate", setAnimate, 1, kScriptFunctionAttributes),
    JS_FN("name", name, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", setVisible, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", globalDepth, 0, kScriptFunctionAttributes),
    JS_FN("forceInit", forceInit, 0, kScriptFunctionAttributes),
    JS_FN("isCharacter", isCharacter, 0, kScriptFunctionAttributes),
    JS_FN("model", model, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& EntityScriptClassRecord()
{
    static JXScriptClass record("Entity", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installEntityClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return EntityScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kFunctions, nullptr);
}
