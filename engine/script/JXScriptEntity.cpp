#include "JXScriptEntity.h"

#include "JXAnimationNode.h"
#include "JXComponent.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentPhysics3D.h"
#include "JXComponentSubScene.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelAssetActor.h"
#include "JXModelEntityAsset.h"
#include "JXPScreenUi.h"
#include "JXNativeCall.h"
#include "JXScenePath.h"
#include "JXScreenStackAccess.h"
#include "JXScreenScene3D.h"
#include "JXScriptAnimationComponent.h"
#include "JXScriptCallback.h"
#include "JXScriptCamera.h"
#include "JXScriptClass.h"
#include "JXScriptComponent.h"
#include "JXScriptComponentLabel.h"
#include "JXScriptComponentScript.h"
#include "JXScriptComponentTrail.h"
#include "JXScriptConversion.h"
#include "JXScriptEntityModel.h"
#include "JXScriptLevelSector.h"
#include "JXScriptModel3D.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"
#include "JXTruncate.h"

#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kEntityPointsPerUnit = JXEntityCc::kPointsPerUnit;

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

// A new "LevelSector" object holding the entity's section id as a number.
bool level(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        JSObject* sector = LevelSectorScriptClassRecord().newObject(call.cx());
        if (sector) {
            JS::SetReservedSlot(sector, 0, JS::NumberValue(entity.getLevelSectionId()));
        }
        return call.returnObject(sector);
    });
}

// Empty while the entity's section is not laid out, or without a 3D screen or level path.
bool levelName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        JXScreenScene3D* screen = entity.getScreen();
        JXScenePath* path = screen ? screen->getScenePath() : nullptr;
        return call.returnText(path ? path->getSectionName(entity.getLevelSectionId()) : std::string());
    });
}

// ---- Components ----

bool component(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument - name of a component",
                                            .kinds = "s",
                                            .kindsText = "expecting string argument"},
                                           entityOf);
    return entity && call.returnWrapper(entity->getComponentByName(call.text(0)));
}

bool components(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        std::vector<JSObject*> wrappers;
        for (const JXComponent* each : entity.getComponents()) {
            if (JSObject* wrapper = each->getJsObject()) {
                wrappers.push_back(wrapper);
            }
        }
        return call.returnList(wrappers.size(), [&](std::size_t i) { return JS::ObjectValue(*wrappers[i]); });
    });
}

// The type names the new component's model too; the name argument is checked but not used.
bool createComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 2,
                                            .countText = "expecting 2 arguments - type, name",
                                            .kinds = "ss",
                                            .kindsText = "expecting 2 string arguments"},
                                           entityOf);
    if (!entity) {
        return false;
    }
    const std::string type = call.text(0);
    return call.returnWrapper(entity->createComponent(type, type));
}

// An object of one of the classes whose objects a script may hand back as a component.
bool isComponentObject(JS::HandleValue value)
{
    if (!value.isObject()) {
        return false;
    }
    JSObject* object = &value.toObject();
    for (const JXScriptClass* scriptClass :
         {&componentScriptClass(), &ComponentLabelScriptClassRecord(), &ComponentTrailScriptClassRecord(),
          &Model3DScriptClassRecord(), &componentScriptWrapperClass(), &AnimationComponentScriptClassRecord()}) {
        if (scriptClass->isClassOf(object)) {
            return true;
        }
    }
    return false;
}

// The compound leaves its physics component and other compounds' components alone.
bool removeComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - component"})) {
        return false;
    }
    if (!isComponentObject(call.argument(0))) {
        return call.fail("expecting component argument");
    }
    JXEntityAssetCc* entity = entityOf(call);
    if (!entity) {
        return call.fail("null reference");
    }
    auto* target = dynamic_cast<JXComponent*>(
        JS::GetMaybePtrFromReservedSlot<JXJsObject>(&call.argument(0).toObject(), 0));
    if (target) {
        entity->removeComponent(target);
    }
    return true;
}

bool physics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.countText = "expecting 0 arguments. "}, entityOf);
    return entity && call.returnWrapper(entity->getPhysicsComponent());
}

// ---- Transform ----

constexpr JXExpectedArguments entityThreeNumbers(const char* countText)
{
    return {.count = 3, .countText = countText, .kinds = "nnn", .kindsText = "expecting 3 number arguments"};
}

bool entityPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsVec3(call.cx(), entity.getPosition3D() / kEntityPointsPerUnit));
    });
}

bool entitySetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(entityThreeNumbers("expecting 3 arguments - x,y,z position"), entityOf);
    if (!entity) {
        return false;
    }
    entity->setPosition3D(fw::Vec3(call.number(0), call.number(1), call.number(2)) * kEntityPointsPerUnit);
    followWithBody(*entity);
    return true;
}

bool entityWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        const fw::Mat4 world = entity.getNodeToWorldTransform();
        return call.returnObject(createJsVec3(call.cx(), fw::Vec3(world.m[12], world.m[13], world.m[14]) / kEntityPointsPerUnit));
    });
}

// The kinds are not tested: a value that is not a number reads as 0.
bool entitySetWorldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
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
    fw::Vec3 local = target * kEntityPointsPerUnit;
    parentWorld.getInversed().transformPoint(&local);
    entity->setPosition3D(local);
    followWithBody(*entity);
    return true;
}

bool entityRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsVec3(call.cx(), entity.getRotation3D()));
    });
}

bool entitySetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(entityThreeNumbers("expecting 3 arguments - x,y,z rotation"), entityOf);
    if (!entity) {
        return false;
    }
    entity->setRotation3D(fw::Vec3(foldAngle(call.number(0)), foldAngle(call.number(1)), foldAngle(call.number(2))));
    followWithBody(*entity);
    return true;
}

bool entityRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsQuaternion(call.cx(), entity.getRotationQuat()));
    });
}

bool entitySetRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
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
    fw::Quaternion entityRotation;
    if (!toQuaternion(cx, call.argument(0), entityRotation)) {
        return call.fail("parsing arguments error");
    }
    entity->setRotationQuat(entityRotation);
    followWithBody(*entity);
    return true;
}

bool entityScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(
            createJsVec3(call.cx(), fw::Vec3(entity.getScaleX(), entity.getScaleY(), entity.getScaleZ())));
    });
}

bool entitySetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(entityThreeNumbers("expecting 3 arguments - x,y,z scale"), entityOf);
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

// ---- Bounding boxes (model units) ----

bool entityLocalAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsAabb(call.cx(), entity.getLocalAABB()));
    });
}

bool entityTransformedAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsAabb(call.cx(), entity.getTransformedAABB()));
    });
}

bool entityWorldAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsAabb(call.cx(), entity.getWorldAABB()));
    });
}

bool entityTransformedOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsObb(call.cx(), entity.getTransformedOBB()));
    });
}

bool entityWorldOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        return call.returnObject(createJsObb(call.cx(), entity.getWorldOBB()));
    });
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
bool entityIsSelfOrAncestor(const fw::Node* node, const fw::Node* entity)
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
    if (entityIsSelfOrAncestor(child, entity)) {
        return call.fail("self paranting is not allowed");
    }
    const fw::Mat4 relative = entity->getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    child->retain();
    child->removeFromParent();
    entity->addChild(child);
    child->release();
    child->setTransformFrom(relative);
    return true;
}

// ---- Appearance ----

// A colour channel (0..255 as floats) truncated to a byte; values outside the byte range, which
// scripts may have set, are held at its ends and NaN reads 0.
std::uint8_t channelByte(float channel) { return truncateTo<std::uint8_t>(channel); }

// The first 3D model's colour; white without one.
bool entityColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        fw::Color4B bytes(255, 255, 255, 255);
        if (const JXComponentAnimation3D* mesh = entity.getFirstAnimation3DComponent()) {
            const fw::Color4F& channels = mesh->getColor();
            bytes = fw::Color4B(channelByte(channels.r), channelByte(channels.g), channelByte(channels.b),
                                channelByte(channels.a));
        }
        return call.returnObject(createJsColor4B(call.cx(), bytes));
    });
}

// The colour (alpha 255 unless given), unscaled, to every 3D model, then every 2D animation, then
// every sub-scene.
bool entitySetColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 3,
                     .countText = "expecting 3 (4) arguments - r,g,b (alpha optional)",
                     .kinds = "nnn",
                     .kindsText = "expecting number arguments",
                     .optional = 1})) {
        return false;
    }
    if (call.count() == 4 && !call.isNumber(3)) {
        return call.fail("expecting number arguments");
    }
    JXEntityAssetCc* entity = entityOf(call);
    if (!entity) {
        return call.fail("null reference");
    }
    const fw::Color4F channels(call.number(0), call.number(1), call.number(2), call.count() == 4 ? call.number(3) : 255.0f);
    for (JXComponentAnimation3D* mesh : entity->getAnimation3DComponents()) mesh->setColor(channels);
    for (JXComponentAnimation* animation : entity->getAnimationComponents()) animation->setColor(channels);
    for (JXComponent* each : entity->getComponents()) {
        if (auto* subScene = dynamic_cast<JXComponentSubScene*>(each)) subScene->setColor(channels);
    }
    return true;
}

// Each 3D model keeps its colour with the alpha x 255; then each 2D animation's node takes the
// alpha. A 2D animation without a node ends the loop with an error; the changes before it stay.
bool entitySetOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(
        {.count = 1, .countText = "expecting 1 argument - alpha ", .kinds = "n", .kindsText = "expecting number argument"},
        entityOf);
    if (!entity) {
        return false;
    }
    const double alpha255 = call.numberAsDouble(0) * 255.0;
    for (JXComponentAnimation3D* mesh : entity->getAnimation3DComponents()) {
        fw::Color4F channels = mesh->getColor();
        channels.a = static_cast<float>(alpha255);
        mesh->setColor(channels);
    }
    for (JXComponentAnimation* animation : entity->getAnimationComponents()) {
        JXAnimationNode* node = animation->getAnimationNode();
        if (!node) {
            return call.fail("setOpacity error: Animation Node has no Animation asset.");
        }
        node->setOpacity(static_cast<float>(alpha255 / 255.0));
    }
    return true;
}

// The texture of that name on the first 3D model; nothing without one.
bool setTexture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument - name of the texture",
                                            .kinds = "s",
                                            .kindsText = "expecting string argument"},
                                           entityOf);
    if (!entity) {
        return false;
    }
    if (JXComponentAnimation3D* mesh = entity->getFirstAnimation3DComponent()) {
        mesh->setTexture(call.text(0));
    }
    return true;
}

constexpr JXExpectedArguments kOneFlag{
    .count = 1, .countText = "expecting 1 argument - bool", .kinds = "b", .kindsText = "expecting boolean argument"};

// The flag of every 3D model; their materials are not rebuilt.
bool setCastShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(kOneFlag, entityOf);
    if (!entity) {
        return false;
    }
    for (JXComponentAnimation3D* mesh : entity->getAnimation3DComponents()) mesh->setCastShadow(call.boolean(0));
    return true;
}

// Every 3D model keeps the flag and rebuilds its material with it.
bool setReceiveShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(kOneFlag, entityOf);
    if (!entity) {
        return false;
    }
    for (JXComponentAnimation3D* mesh : entity->getAnimation3DComponents()) mesh->setReceiveShadows(call.boolean(0), true);
    return true;
}

bool entitySetVisible(JSContext* cx, unsigned argc, JS::Value* vp)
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

// Only an entity of a 3D screen; the entity itself acts only in a scene with both "Essential
// Mode" and "2D Mode" on.
bool setGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked(
        {.count = 1, .countText = "expecting 1 arguments - z", .kinds = "n", .kindsText = "expecting number argument"},
        entityOf);
    if (!entity) {
        return false;
    }
    if (entity->getScreen()) {
        entity->setGlobalZOrder(-call.number(0));
    }
    return true;
}

// ---- Brain events ----

// What a brain-event callback's result says: true for true, a non-zero number (NaN is not), a
// string (the empty one too) or an object; false for false, 0, null, undefined and anything else.
bool brainEventAnswer(JS::HandleValue result)
{
    if (result.isBoolean()) return result.toBoolean();
    if (result.isInt32()) return result.toInt32() != 0;
    if (result.isDouble()) return result.toDouble() != 0.0 && !std::isnan(result.toDouble());
    return result.isString() || result.isObject();
}

// The physics component's brain-event child of that name, or null.
std::shared_ptr<JXModelComponentBrainEvent> brainEventNamed(const JXComponentPhysics3D& physics, const std::string& name)
{
    const auto model = modelCast<JXModelComponentPhysics3D>(physics.getModel());
    return model ? model->getBrainEventComponent(name) : nullptr;
}

// One argument: the event of the physics model's port of that name. Two: the child of that name
// with a text or number value (any other value as with one argument). Nothing is returned.
bool setEvent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument - string, expecting 1 optional argument",
                                            .kinds = "s",
                                            .kindsText = "expecting 1 string argument",
                                            .optional = 1},
                                           entityOf);
    if (!entity) {
        return false;
    }
    JXComponentPhysics3D* physics = entity->getPhysicsComponent();
    if (!physics) {
        return call.returnNull();
    }
    const std::string name = call.text(0);
    if (call.count() == 1) {
        physics->setEventByName(name);
        return true;
    }
    const auto event = brainEventNamed(*physics, name);
    if (!event) {
        return true;
    }
    if (call.isString(1)) {
        physics->requestBrainEventString(event, call.text(1));
    } else if (call.isNumber(1)) {
        physics->requestBrainEventNumber(event, call.number(1));
    } else {
        physics->setEventByName(name);
    }
    return true;
}

// The running event's name; empty without one or without a physics component.
bool currentEvent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        JXComponentPhysics3D* physics = entity.getPhysicsComponent();
        const auto event = physics ? physics->getCurrentEvent() : nullptr;
        return call.returnText(event ? event->getName() : std::string());
    });
}

bool hasEvent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1,
                                            .countText = "expecting 1 argument - string",
                                            .kinds = "s",
                                            .kindsText = "expecting 1 string argument"},
                                           entityOf);
    if (!entity) {
        return false;
    }
    JXComponentPhysics3D* physics = entity->getPhysicsComponent();
    return physics ? call.returnBool(brainEventNamed(*physics, call.text(0)) != nullptr) : call.returnNull();
}

// The event name as text, whatever its kind; false when the conversion throws (pending).
bool eventName(const JXNativeCall& call, std::string& name)
{
    JS::RootedString text(call.cx(), JS::ToString(call.cx(), call.argument(0)));
    if (!text) {
        return false;
    }
    name = scriptStringToText(call.cx(), text);
    return true;
}

// The callable the physics component keeps: asked, it calls the function on the global without
// arguments and answers what its result says (a throw is logged and answers false); released,
// it drops both roots.
JXComponentPhysics3D::BrainEventCallback brainEventCallback(JSContext* cx, JS::HandleValue function)
{
    auto script = std::make_shared<JXScriptCallback>(cx, function, JXScriptCallback::Lifetime::kKept);
    return [script](bool release) mutable {
        if (release || !script) {
            script.reset();
            return false;
        }
        // Kept through the call: the function may remove or replace this very callback.
        const std::shared_ptr<JXScriptCallback> running = script;
        bool answer = false;
        running->call(nullptr, [&answer](JS::HandleValue result) { answer = brainEventAnswer(result); });
        return answer;
    };
}

// Registers only a function on an entity with a physics component; succeeds in every case.
bool addBrainEventCallback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity =
        call.checked({.count = 2, .countText = "expecting 2 arguments - event name and function"}, entityOf);
    std::string name;
    if (!entity || !eventName(call, name)) {
        return false;
    }
    JXComponentPhysics3D* physics = entity->getPhysicsComponent();
    JS::HandleValue function = call.argument(1);
    if (physics && function.isObject() && JS::IsCallable(&function.toObject())) {
        physics->addBrainEventCallback(name, brainEventCallback(cx, function));
    }
    return true;
}

bool removeBrainEventCallback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityAssetCc* entity = call.checked({.count = 1, .countText = "expecting 1 argument - event name"}, entityOf);
    std::string name;
    if (!entity || !eventName(call, name)) {
        return false;
    }
    if (JXComponentPhysics3D* physics = entity->getPhysicsComponent()) {
        physics->removeBrainEventCallback(name);
    }
    return true;
}

// A new plain "Camera" object of the camera that shows the entity: the shown UI screen's camera
// for an entity of an entity proxy, else the main camera of its 3D screen (none without one).
bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return entityResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityAssetCc& entity) {
        const JXEntityCameraCc* shownBy = entity.getScreen() ? entity.getScreen()->getCamera() : nullptr;
        if (entity.getProxyModel()) {
            if (const auto* ui = dynamic_cast<const JXPScreenUi*>(JXScreenStackAccess::currentUiScreen())) {
                shownBy = ui->getUiCamera();
            }
        }
        return call.returnObject(createCameraObject(call.cx(), shownBy));
    });
}

// The class's functions, in its table order.
const JSFunctionSpec kEntityFunctions[] = {
    JS_FN("id", id, 0, kScriptFunctionAttributes),
    JS_FN("component", component, 1, kScriptFunctionAttributes),
    JS_FN("components", components, 0, kScriptFunctionAttributes),
    JS_FN("createComponent", createComponent, 2, kScriptFunctionAttributes),
    JS_FN("removeComponent", removeComponent, 1, kScriptFunctionAttributes),
    JS_FN("physics", physics, 0, kScriptFunctionAttributes),
    JS_FN("position", entityPosition, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", entityWorldPosition, 0, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", entitySetWorldPosition, 0, kScriptFunctionAttributes),
    JS_FN("rotation", entityRotation, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", entityRotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("transform", transform, 0, kScriptFunctionAttributes),
    JS_FN("setAdditionalTransform", setAdditionalTransform, 1, kScriptFunctionAttributes),
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("addRemoveCallback", addRemoveCallback, 1, kScriptFunctionAttributes),
    JS_FN("setTexture", setTexture, 1, kScriptFunctionAttributes),
    JS_FN("setColor", entitySetColor, 3, kScriptFunctionAttributes),
    JS_FN("setOpacity", entitySetOpacity, 1, kScriptFunctionAttributes),
    JS_FN("color", entityColor, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", entitySetPosition, 3, kScriptFunctionAttributes),
    JS_FN("setRotation", entitySetRotation, 3, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", entitySetRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("setScale", entitySetScale, 3, kScriptFunctionAttributes),
    JS_FN("scale", entityScale, 0, kScriptFunctionAttributes),
    JS_FN("linkedEntities", linkedEntities, 0, kScriptFunctionAttributes),
    JS_FN("children", children, 0, kScriptFunctionAttributes),
    JS_FN("parent", parent, 0, kScriptFunctionAttributes),
    JS_FN("addChild", addChild, 1, kScriptFunctionAttributes),
    JS_FN("setAnimate", setAnimate, 1, kScriptFunctionAttributes),
    JS_FN("name", name, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", entitySetVisible, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("levelName", levelName, 0, kScriptFunctionAttributes),
    JS_FN("level", level, 0, kScriptFunctionAttributes),
    JS_FN("localAABB", entityLocalAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", entityTransformedAABB, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", entityWorldAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", entityTransformedOBB, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", entityWorldOBB, 0, kScriptFunctionAttributes),
    JS_FN("camera", camera, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("setReceiveShadows", setReceiveShadows, 1, kScriptFunctionAttributes),
    JS_FN("setCastShadows", setCastShadows, 1, kScriptFunctionAttributes),
    JS_FN("globalDepth", globalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", setGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("forceInit", forceInit, 0, kScriptFunctionAttributes),
    JS_FN("isCharacter", isCharacter, 0, kScriptFunctionAttributes),
    JS_FN("model", model, 0, kScriptFunctionAttributes),
    JS_FN("setEvent", setEvent, 2, kScriptFunctionAttributes),
    JS_FN("currentEvent", currentEvent, 0, kScriptFunctionAttributes),
    JS_FN("hasEvent", hasEvent, 1, kScriptFunctionAttributes),
    JS_FN("addBrainEventCallback", addBrainEventCallback, 2, kScriptFunctionAttributes),
    JS_FN("removeBrainEventCallback", removeBrainEventCallback, 2, kScriptFunctionAttributes),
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
    return EntityScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kEntityFunctions, nullptr);
}
