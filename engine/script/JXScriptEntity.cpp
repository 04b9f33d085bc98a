/*
 * Gives scripts the "Entity" class, through which they read and change an asset entity of a 3D
 * scene: its components, transform, place in the node tree, appearance and brain events. Most
 * natives are small functions over an entity that entityNative, entityGetter and entitySetter turn
 * into engine entry points, with entityOf finding the entity; removeComponent and addChild take
 * the raw call and run these steps themselves. Positions cross in model units and are scaled by
 * kEntityPointsPerUnit, while matrices cross in scene points. Position and rotation setters end
 * with followWithBody. installEntityClass binds the function table and its descriptions to the one
 * class record that the class tests here also use.
 */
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
#include "JXObjectNatives.h"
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

// Scene points in one model unit. Script positions are multiplied by it on the way in and divided
// by it on the way out, so a setter and its getter must both use it. Scale factors, angles and the
// matrices of "transform" and "setAdditionalTransform" pass without it.
constexpr float kEntityPointsPerUnit = JXEntityCc::kPointsPerUnit;

JXEntityAssetCc* entityOf(const JXNativeCall& call)
{
    // The pointer comes back as the base type the wrappers store, and the cast finds the asset
    // entity in it. A null pointer or an object of another engine type gives null, so callers have
    // a single test to make.
    return dynamic_cast<JXEntityAssetCc*>(call.engineObject<JXJsObject>(EntityScriptClassRecord()));
}

// The asset entity of an "Entity" object given as an argument; null for anything else and once
// the entity is gone.
JXEntityAssetCc* entityArgument(JS::HandleValue value)
{
    // The order of the tests matters: toObject may be asked only of an object value, and the class
    // must be known before slot 0 is read as a pointer. Other classes use that slot differently; a
    // "LevelSector" made by level() keeps a number in it.
    if (!value.isObject() || !EntityScriptClassRecord().isClassOf(&value.toObject())) {
        return nullptr;
    }
    // An empty slot reads as null rather than as a bad pointer. The slot must be read as the
    // JXJsObject it holds; reading it directly as JXEntityAssetCc would skip the pointer
    // adjustment that the cast makes between base and derived type.
    return dynamic_cast<JXEntityAssetCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(&value.toObject(), 0));
}

// The script value of an engine object for use inside a list: null both for no object and for an
// object without a wrapper, so the list keeps one place for each entry.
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
    // The body's type is compared as text, so this literal has to stay equal to what getType gives
    // for a dynamic body. With any other text the body silently stays where it was.
    if (physics && physics->getType() == "kDynamic") {
        physics->updateBodyTransform();
    }
}

// An angle above 360 or below -360 folded back by one turn past the remainder; others as given.
float foldAngle(float degrees)
{
    // Whole turns are dropped and one more is taken off, which leaves the orientation unchanged:
    // 450 has remainder 90 and gives -270. Results lie from -360 up to, but not including, 0.
    // Exactly 360 passes unchanged, and so does NaN, which fails both comparisons.
    if (degrees > 360.0f) return std::fmod(degrees, 360.0f) - 360.0f;
    // The mirror case, since fmod keeps the sign of its first argument: -450 has remainder -90 and
    // gives 270. Results lie above 0 and up to 360, which is what -720 becomes.
    if (degrees < -360.0f) return std::fmod(degrees, 360.0f) + 360.0f;
    return degrees;
}

// Every native finds its entity the same way.
template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative entityNative = objectNative<entityOf, Expected, Act>;
// The form for natives that return one value. Get may be a free function over the entity, such as
// entityPosition, or a member function pointer such as &JXEntityAssetCc::getRotation3D; its return
// type decides which script value is made.
template <auto Get>
constexpr JSNative entityGetter = objectGetter<entityOf, Get>;
// The form for natives that take converted arguments and return nothing. Expected and the
// parameter of Set have to agree: three number arguments arrive as one fw::Vec3, colour arguments
// as fw::Color4F, a text as std::string and a flag as bool. Change the two together.
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative entitySetter = objectSetter<entityOf, Expected, Set>;

// ---- Identity and lifetime ----

std::uint32_t entityId(const JXEntityAssetCc& entity) { return static_cast<std::uint32_t>(entity.getModel()->getId()); }

std::string entityAssetName(const JXEntityAssetCc& entity)
{
    // The name belongs to the asset, not to the entity, so entities that place the same asset
    // share it. A model that is no entity-asset model, or one without an asset, gives an empty
    // text.
    const auto model = modelCast<JXModelEntityAsset>(entity.getModel());
    const auto asset = model ? model->getAsset() : nullptr;
    return asset ? asset->getName() : std::string();
}

bool entityModel(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    return call.returnObject(createModelWrapper(call.cx(), entityModelScriptClass(), entity.getModel()));
}

bool entityIsCharacter(const JXEntityAssetCc& entity)
{
    const auto model = modelCast<JXModelEntityAsset>(entity.getModel());
    // The left side guards the right: model is null when the entity's model is of another kind,
    // and getAsset must not be asked of it then. Such an entity counts as no character.
    return model && modelCastExact<JXModelAssetActor>(model->getAsset()) != nullptr;
}

// Just the count is described here, no kinds, so a value of any kind reaches addRemoveCallback and
// its own test for zero values.
constexpr JXExpectedArguments kAddRemoveCallbackArguments{.count = 1,
                                                          .countText = "expecting 1 argument - callback function"};

// Registers nothing; a zero-valued argument ends the script without a message.
bool addRemoveCallback(const JXNativeCall& call, JXEntityAssetCc&)
{
    JS::HandleValue callback = call.argument(0);
    // Zero-valued means undefined, null, false, 0 or -0, as -0 compares equal to 0.0. NaN and the
    // empty string are not in the test, so a call with either succeeds and changes nothing.
    const bool zero = callback.isNullOrUndefined() || (callback.isBoolean() && !callback.toBoolean()) ||
                      (callback.isNumber() && callback.toNumber() == 0.0);
    return zero ? call.stop() : true;
}

bool forceInit(const JXNativeCall&, JXEntityAssetCc& entity)
{
    // An entity without a 3D screen has nothing to be attached to; the call then does nothing and
    // still succeeds.
    if (JXScreenScene3D* screen = entity.getScreen()) {
        screen->attachPendingEntityNow(&entity);
    }
    return true;
}

// A new "LevelSector" object holding the entity's section id as a number.
bool level(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    JSObject* sector = LevelSectorScriptClassRecord().newObject(call.cx());
    // The new object is not rooted, so nothing that can allocate script memory may come between
    // its creation and returnObject; storing a number in a slot does not allocate. When creation
    // fails the slot is skipped and the null is handed on to returnObject.
    if (sector) {
        JS::SetReservedSlot(sector, 0, JS::NumberValue(entity.getLevelSectionId()));
    }
    return call.returnObject(sector);
}

// Empty while the entity's section is not laid out, or without a 3D screen or level path.
std::string levelName(const JXEntityAssetCc& entity)
{
    JXScreenScene3D* screen = entity.getScreen();
    // The section name needs the entity, its screen and the screen's path in turn; each missing
    // link is passed on as null and ends as an empty text instead of an error.
    JXScenePath* path = screen ? screen->getScenePath() : nullptr;
    return path ? path->getSectionName(entity.getLevelSectionId()) : std::string();
}

// ---- Components ----

constexpr JXExpectedArguments kComponentArguments = oneTextArgument("expecting 1 argument - name of a component");

bool component(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    // The argument check has already made sure that argument 0 is a text. A name that no component
    // bears is no error: the script gets null.
    return call.returnWrapper(entity.getComponentByName(call.text(0)));
}

bool components(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    std::vector<JSObject*> wrappers;
    for (const JXComponent* each : entity.getComponents()) {
        // A component without a script object is left out, not listed as null. The list can
        // therefore be shorter than the entity's own component list, and an index in one need not
        // match the other. The lists of entities further down keep a null in that case.
        if (JSObject* wrapper = each->getJsObject()) {
            wrappers.push_back(wrapper);
        }
    }
    return call.returnList(wrappers.size(), [&](std::size_t i) { return JS::ObjectValue(*wrappers[i]); });
}

// "kinds" holds one letter per argument, in order: "s" asks for a text, "o" (used for the matrix
// below) for an object. "kindsText" is the message for a wrong kind and "countText" the one for a
// wrong number of arguments.
constexpr JXExpectedArguments kCreateComponentArguments{.count = 2,
                                                        .countText = "expecting 2 arguments - type, name",
                                                        .kinds = "ss",
                                                        .kindsText = "expecting 2 string arguments"};

// The type names the new component's model too; the name argument is checked but not used.
bool createComponent(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    const std::string type = call.text(0);
    return call.returnWrapper(entity.createComponent(type, type));
}

// An object of one of the classes whose objects a script may hand back as a component.
bool isComponentObject(JS::HandleValue value)
{
    if (!value.isObject()) {
        return false;
    }
    JSObject* object = &value.toObject();
    // Membership in this list is what allows removeComponent to read slot 0 as a JXJsObject
    // pointer. A class may be added here only if its objects keep such a pointer in that slot.
    // Objects of classes not listed are refused with "expecting component argument".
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
    // The argument is tested before the entity is looked up, so a wrong argument on an entity that
    // is gone reports "expecting component argument" and not "null reference". This test also
    // makes the toObject call further down valid.
    if (!isComponentObject(call.argument(0))) {
        return call.fail("expecting component argument");
    }
    JXEntityAssetCc* entity = entityOf(call);
    if (!entity) {
        return call.fail("null reference");
    }
    auto* target = dynamic_cast<JXComponent*>(
        JS::GetMaybePtrFromReservedSlot<JXJsObject>(&call.argument(0).toObject(), 0));
    // The target is null when the component behind the script object is gone or the engine object
    // is no component. That counts as done: the call succeeds and the entity is not touched.
    if (target) {
        entity->removeComponent(target);
    }
    return true;
}

constexpr JXExpectedArguments kPhysicsArguments{.countText = "expecting 0 arguments. "};

bool physics(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    return call.returnWrapper(entity.getPhysicsComponent());
}

// ---- Transform ----

constexpr JXExpectedArguments entityThreeNumbers(const char* countText)
{
    return threeNumberArguments(countText, "expecting 3 number arguments");
}

// The inverse of entitySetPosition: setPosition(2, 0, 0) stores two units' worth of points in the
// node, and dividing here gives 2 again, apart from float rounding.
fw::Vec3 entityPosition(const JXEntityAssetCc& entity) { return entity.getPosition3D() / kEntityPointsPerUnit; }

constexpr JXExpectedArguments kEntitySetPositionArguments = entityThreeNumbers("expecting 3 arguments - x,y,z position");

void entitySetPosition(JXEntityAssetCc& entity, const fw::Vec3& units)
{
    // The node has to move first, because the body is then brought to wherever the node stands. In
    // the other order the body would take the old position.
    entity.setPosition3D(units * kEntityPointsPerUnit);
    followWithBody(entity);
}

fw::Vec3 entityWorldPosition(const JXEntityAssetCc& entity)
{
    const fw::Mat4 world = entity.getNodeToWorldTransform();
    // The matrix is stored column by column, so elements 12 to 14 are its last column: where the
    // node's origin lands in the scene, in points. Rotations and scales of the parents are already
    // worked into it, which a plain sum of positions would miss.
    return fw::Vec3(world.m[12], world.m[13], world.m[14]) / kEntityPointsPerUnit;
}

constexpr JXExpectedArguments kSetWorldPositionArguments{.count = 3, .countText = "expecting 3 arguments - x, y, z"};

// The kinds are not tested: a value that is not a number reads as 0.
bool entitySetWorldPosition(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    const fw::Vec3 target(static_cast<float>(numberOrZero(call.argument(0))),
                          static_cast<float>(numberOrZero(call.argument(1))),
                          static_cast<float>(numberOrZero(call.argument(2))));
    // The world transform is the parent's world transform times the local one, so multiplying by
    // the inverse of the local one leaves the parent's. Along one axis: an entity at 10 under a
    // parent at 100 stands at 110, and 110 - 10 gives back 100.
    const fw::Mat4 parentWorld = entity.getNodeToWorldTransform() * entity.getNodeToParentTransform().getInversed();
    fw::Vec3 local = target * kEntityPointsPerUnit;
    // The target is turned into points first because the matrices work in points; the inverse then
    // takes it from scene space to the parent's space, in place. With a parent at 100 points and a
    // target at 130, the local position becomes 30, the value setPosition3D expects.
    parentWorld.getInversed().transformPoint(&local);
    entity.setPosition3D(local);
    followWithBody(entity);
    return true;
}

constexpr JXExpectedArguments kEntitySetRotationArguments = entityThreeNumbers("expecting 3 arguments - x,y,z rotation");

void entitySetRotation(JXEntityAssetCc& entity, const fw::Vec3& degrees)
{
    // Each axis is folded by itself. As folding removes or adds whole turns, the entity looks the
    // same, but a later "rotation" call reads the folded angles and not the ones given: 370 is
    // stored as -350.
    entity.setRotation3D(fw::Vec3(foldAngle(degrees.x), foldAngle(degrees.y), foldAngle(degrees.z)));
    followWithBody(entity);
}

bool entitySetRotationQuat(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    fw::Quaternion entityRotation;
    // The entity is left as it was when the conversion fails, for example on a NaN component. A
    // missing component is no failure and reads 0, and the quaternion is not normalised on the
    // way: one with w = 2 reaches the node with w = 2.
    if (!toQuaternion(call.cx(), call.argument(0), entityRotation)) {
        return call.fail("parsing arguments error");
    }
    entity.setRotationQuat(entityRotation);
    followWithBody(entity);
    return true;
}

fw::Vec3 entityScale(const JXEntityAssetCc& entity)
{
    return fw::Vec3(entity.getScaleX(), entity.getScaleY(), entity.getScaleZ());
}

constexpr JXExpectedArguments kEntitySetScaleArguments = entityThreeNumbers("expecting 3 arguments - x,y,z scale");

void entitySetScale(JXEntityAssetCc& entity, const fw::Vec3& scale)
{
    // The axes are set one after another, and the physics body is not updated here, unlike after
    // the position and rotation setters.
    entity.setScaleX(scale.x);
    entity.setScaleY(scale.y);
    entity.setScaleZ(scale.z);
}

// The "o" lets any object through the general check; whether it really is a "Mat4" holding a
// matrix is decided by toMat4 in the function itself, with its own message.
constexpr JXExpectedArguments kSetAdditionalTransformArguments{.count = 1,
                                                               .countText = "expecting 1 argument, Transformation Matrix",
                                                               .kinds = "o",
                                                               .kindsText = "expecting Mat4 argument"};

bool setAdditionalTransform(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    fw::Mat4 matrix;
    if (!toMat4(call.cx(), call.argument(0), matrix)) {
        return false;  // "input is not Mat4" is reported
    }
    entity.setAdditionalTransform(&matrix);
    return true;
}

// Shared by "setAnimate" and "setVisible", so a change of the message shows in both.
constexpr JXExpectedArguments kOnOff = oneFlagArgument("expecting 1 argument - true/false");

// ---- Hierarchy ----

JXEntityCc* parent(const JXEntityAssetCc& entity) { return dynamic_cast<JXEntityCc*>(entity.getParent()); }

// The wrappers of the asset entities among nodes (null for one without a wrapper).
template <class Nodes>
bool returnAssetEntities(const JXNativeCall& call, const Nodes& nodes)
{
    // Two passes, because returnList needs the length before it asks for values. The vector keeps
    // engine pointers, and each wrapper is fetched at the moment its place in the list is filled,
    // so no script object pointer is held here while the list is being made.
    std::vector<const JXJsObject*> assets;
    for (auto* node : nodes) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(node)) {
            assets.push_back(asset);
        }
    }
    return call.returnList(assets.size(), [&](std::size_t i) { return wrapperValue(assets[i]); });
}

bool children(const JXNativeCall& call, JXEntityAssetCc& entity) { return returnAssetEntities(call, entity.getChildren()); }

bool linkedEntities(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    return returnAssetEntities(call, entity.getLinkedEntities());
}

// True when node is entity itself or one of its ancestors.
bool entityIsSelfOrAncestor(const fw::Node* node, const fw::Node* entity)
{
    // The walk starts at the entity itself, so it also catches node == entity on the first turn.
    // With A above B above C, asking whether A may go under C visits C, then B, then A, and
    // answers true. It ends at the root, whose parent is null.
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
    // The class test comes first so that a wrong object gets its own message. After it, a null
    // from entityArgument means that the entity behind the object is gone or is no asset entity,
    // reported below as "null reference".
    if (!call.isObject(0) || !EntityScriptClassRecord().isClassOf(&call.argument(0).toObject())) {
        return call.fail("expecting entity argument");
    }
    JXEntityAssetCc* entity = entityOf(call);
    JXEntityAssetCc* child = entityArgument(call.argument(0));
    if (!entity || !child) {
        return call.fail("null reference");
    }
    // This has to come before the child is detached: a refused call must leave the node tree as it
    // was.
    if (entityIsSelfOrAncestor(child, entity)) {
        return call.fail("self paranting is not allowed");
    }
    // The child's transform as seen from its new parent, chosen so that the parent's world
    // transform times this gives the child's present one. It must be taken before
    // removeFromParent, while the child's world transform still includes its old parent. Along one
    // axis: a new parent at 100 and a child at 130 give 30.
    const fw::Mat4 relative = entity->getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    // Detaching drops the old parent's reference, which may be the last one and would delete the
    // child. This extra reference keeps it alive until addChild has taken the new parent's
    // reference, after which release gives the extra one back.
    child->retain();
    child->removeFromParent();
    entity->addChild(child);
    child->release();
    // Until this line the child still has the local transform that was meant for its old parent;
    // now it gets the one computed above and stands again where it stood in the scene.
    child->setTransformFrom(relative);
    return true;
}

// ---- Appearance ----

// A colour channel (0..255 as floats) truncated to a byte; values outside the byte range, which
// scripts may have set, are held at its ends and NaN reads 0.
std::uint8_t channelByte(float channel) { return truncateTo<std::uint8_t>(channel); }

// The first 3D model's colour; white without one.
fw::Color4B entityColor(const JXEntityAssetCc& entity)
{
    const JXComponentAnimation3D* mesh = entity.getFirstAnimation3DComponent();
    if (!mesh) {
        return fw::Color4B(255, 255, 255, 255);
    }
    // The model keeps its channels as floats on a scale of 0 to 255, not 0 to 1, so they need
    // truncation but no scaling: 127.9 reads as 127. The value stored in the model may be finer
    // than what the script gets back.
    const fw::Color4F& channels = mesh->getColor();
    return fw::Color4B(channelByte(channels.r), channelByte(channels.g), channelByte(channels.b),
                       channelByte(channels.a));
}

constexpr JXExpectedArguments kSetColorArguments =
    colorArguments("expecting 3 (4) arguments - r,g,b (alpha optional)");

// The colour (alpha 255 unless given), unscaled, to every 3D model, then every 2D animation, then
// every sub-scene.
void entitySetColor(JXEntityAssetCc& entity, const fw::Color4F& channels)
{
    for (JXComponentAnimation3D* mesh : entity.getAnimation3DComponents()) mesh->setColor(channels);
    for (JXComponentAnimation* animation : entity.getAnimationComponents()) animation->setColor(channels);
    // Sub-scenes are picked out of the full component list by type, so components of other kinds
    // are passed over. The same unscaled channels go to all three groups.
    for (JXComponent* each : entity.getComponents()) {
        if (auto* subScene = dynamic_cast<JXComponentSubScene*>(each)) subScene->setColor(channels);
    }
}

constexpr JXExpectedArguments kSetOpacityArguments = oneNumberArgument("expecting 1 argument - alpha ");

// Each 3D model keeps its colour with the alpha x 255; then each 2D animation's node takes the
// alpha. A 2D animation without a node ends the loop with an error; the changes before it stay.
bool entitySetOpacity(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    // Scripts give 0 to 1, the 3D models keep 0 to 255. An alpha of 0.5 becomes 127.5 in each
    // model, which "color" then reads as 127, while the 2D nodes below get 127.5 / 255 = 0.5
    // again. Nothing is clamped here.
    const double alpha255 = call.numberAsDouble(0) * 255.0;
    for (JXComponentAnimation3D* mesh : entity.getAnimation3DComponents()) {
        // A copy of the colour is changed and written back, so red, green and blue keep what an
        // earlier "setColor" gave them.
        fw::Color4F channels = mesh->getColor();
        channels.a = static_cast<float>(alpha255);
        mesh->setColor(channels);
    }
    for (JXComponentAnimation* animation : entity.getAnimationComponents()) {
        JXAnimationNode* node = animation->getAnimationNode();
        if (!node) {
            return call.fail("setOpacity error: Animation Node has no Animation asset.");
        }
        node->setOpacity(static_cast<float>(alpha255 / 255.0));
    }
    return true;
}

constexpr JXExpectedArguments kSetTextureArguments = oneTextArgument("expecting 1 argument - name of the texture");

// The texture of that name on the first 3D model; nothing without one.
void setTexture(JXEntityAssetCc& entity, const std::string& name)
{
    if (JXComponentAnimation3D* mesh = entity.getFirstAnimation3DComponent()) {
        mesh->setTexture(name);
    }
}

constexpr JXExpectedArguments kOneFlag = oneFlagArgument("expecting 1 argument - bool");

// The flag of every 3D model; their materials are not rebuilt.
void setCastShadows(JXEntityAssetCc& entity, bool cast)
{
    for (JXComponentAnimation3D* mesh : entity.getAnimation3DComponents()) mesh->setCastShadow(cast);
}

// Every 3D model keeps the flag and rebuilds its material with it.
void setReceiveShadows(JXEntityAssetCc& entity, bool receive)
{
    for (JXComponentAnimation3D* mesh : entity.getAnimation3DComponents()) mesh->setReceiveShadows(receive, true);
}

// Scripts and the engine count depth in opposite directions, so the sign is turned both here and
// in setGlobalDepth: a depth of 3 is stored as -3 and reads as 3 again. Changing one sign alone
// would break that round trip.
float globalDepth(const JXEntityAssetCc& entity) { return -entity.getGlobalZOrder(); }

constexpr JXExpectedArguments kSetGlobalDepthArguments = oneNumberArgument("expecting 1 arguments - z");

// Only an entity of a 3D screen; the entity itself acts only in a scene with both "Essential
// Mode" and "2D Mode" on.
void setGlobalDepth(JXEntityAssetCc& entity, float z)
{
    // Without a 3D screen the call is ignored and still succeeds.
    if (entity.getScreen()) {
        entity.setGlobalZOrder(-z);
    }
}

// ---- Brain events ----

// What a brain-event callback's result says: true for true, a non-zero number (NaN is not), a
// string (the empty one too) or an object; false for false, 0, null, undefined and anything else.
bool brainEventAnswer(JS::HandleValue result)
{
    if (result.isBoolean()) return result.toBoolean();
    // The engine keeps a number either as a 32-bit integer or as a double, and a callback may
    // return either form, so both need a test of their own.
    if (result.isInt32()) return result.toInt32() != 0;
    // NaN is unequal to 0.0, so the first comparison alone would let it count as true; the isnan
    // test keeps it false.
    if (result.isDouble()) return result.toDouble() != 0.0 && !std::isnan(result.toDouble());
    return result.isString() || result.isObject();
}

// The physics component's brain-event child of that name, or null.
std::shared_ptr<JXModelComponentBrainEvent> brainEventNamed(const JXComponentPhysics3D& physics, const std::string& name)
{
    // A physics model of another kind is treated like one without the event: the result is null,
    // and callers need no separate test.
    const auto model = modelCast<JXModelComponentPhysics3D>(physics.getModel());
    return model ? model->getBrainEventComponent(name) : nullptr;
}

// With one optional argument a call may have one or two. "kinds" covers the first alone; the kind
// of the second is sorted out in setEvent, where it chooses the request.
constexpr JXExpectedArguments kSetEventArguments{.count = 1,
                                                 .countText = "expecting 1 argument - string, expecting 1 optional argument",
                                                 .kinds = "s",
                                                 .kindsText = "expecting 1 string argument",
                                                 .optional = 1};

// One argument: the event of the physics model's port of that name. Two: the child of that name
// with a text or number value (any other value as with one argument). Nothing is returned.
bool setEvent(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    JXComponentPhysics3D* physics = entity.getPhysicsComponent();
    if (!physics) {
        // A missing physics component is the one case that returns null; the other ways out give
        // no value, so a script can tell the two apart.
        return call.returnNull();
    }
    const std::string name = call.text(0);
    // The argument count chooses how the name is looked up. With one argument it goes straight to
    // setEventByName and the brain-event children are not searched; with two, a name that no child
    // bears ends the call quietly, whatever the value is.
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
        // Reached for a second argument such as true, null or an object. The value is dropped and
        // the event is set by name, but only after the child of that name was found above, which a
        // call with one argument does not ask for.
        physics->setEventByName(name);
    }
    return true;
}

// The running event's name; empty without one or without a physics component.
std::string currentEvent(const JXEntityAssetCc& entity)
{
    JXComponentPhysics3D* physics = entity.getPhysicsComponent();
    const auto event = physics ? physics->getCurrentEvent() : nullptr;
    return event ? event->getName() : std::string();
}

constexpr JXExpectedArguments kHasEventArguments =
    oneTextArgument("expecting 1 argument - string", "expecting 1 string argument");

bool hasEvent(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    JXComponentPhysics3D* physics = entity.getPhysicsComponent();
    // Three answers: true or false when there is a physics component to ask, null when there is
    // none. A script that merely tests for truth sees no difference between false and null.
    return physics ? call.returnBool(brainEventNamed(*physics, call.text(0)) != nullptr) : call.returnNull();
}

// The event name as text, whatever its kind; false when the conversion throws (pending).
bool eventName(const JXNativeCall& call, std::string& name)
{
    // The conversion may run script code, such as an object's toString, and may throw. The string
    // is rooted because reading its characters can allocate. Both callers look up the physics
    // component after this, so they see it as that code left it. The number 5 becomes the name
    // "5".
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
    // The script callback is held through a shared pointer, so copies of the returned callable
    // refer to one kept function instead of rooting it again. The lambda is mutable because a
    // release clears its captured pointer.
    auto script = std::make_shared<JXScriptCallback>(cx, function, JXScriptCallback::Lifetime::kKept);
    return [script](bool release) mutable {
        // A release does not run the script function, and its false is no answer about the event.
        // Once released, the pointer is empty, so a later question also ends here with false,
        // which does not let the event start.
        if (release || !script) {
            script.reset();
            return false;
        }
        // Kept through the call: the function may remove or replace this very callback.
        const std::shared_ptr<JXScriptCallback> running = script;
        // Starts as false and is written only when the result handler runs, so a function that
        // throws leaves it false. The handler writes through a reference to this local, which
        // works because the call has finished before the function returns.
        bool answer = false;
        running->call(nullptr, [&answer](JS::HandleValue result) { answer = brainEventAnswer(result); });
        return answer;
    };
}

// No kinds are given: the name may be of any kind, since eventName converts it, and the second
// argument is tested for being a function in addBrainEventCallback itself.
constexpr JXExpectedArguments kAddBrainEventCallbackArguments{
    .count = 2, .countText = "expecting 2 arguments - event name and function"};

// Registers only a function on an entity with a physics component; succeeds in every case.
bool addBrainEventCallback(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    std::string name;
    if (!eventName(call, name)) {
        return false;
    }
    JXComponentPhysics3D* physics = entity.getPhysicsComponent();
    JS::HandleValue function = call.argument(1);
    // The tests run from left to right and depend on it: toObject is valid only once isObject has
    // passed. If one fails, nothing is registered and no callback object is made.
    if (physics && function.isObject() && JS::IsCallable(&function.toObject())) {
        physics->addBrainEventCallback(name, brainEventCallback(call.cx(), function));
    }
    return true;
}

constexpr JXExpectedArguments kRemoveBrainEventCallbackArguments{.count = 1,
                                                                 .countText = "expecting 1 argument - event name"};

bool removeBrainEventCallback(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    // The name goes through the same conversion as when the callback was added, so one registered
    // under the number 5 is removed with either 5 or "5".
    std::string name;
    if (!eventName(call, name)) {
        return false;
    }
    if (JXComponentPhysics3D* physics = entity.getPhysicsComponent()) {
        physics->removeBrainEventCallback(name);
    }
    return true;
}

// A new plain "Camera" object of the camera that shows the entity: the shown UI screen's camera
// for an entity of an entity proxy, else the main camera of its 3D screen (none without one).
bool camera(const JXNativeCall& call, JXEntityAssetCc& entity)
{
    const JXEntityCameraCc* shownBy = entity.getScreen() ? entity.getScreen()->getCamera() : nullptr;
    // For a proxied entity the UI camera replaces the one found above, but only if the current UI
    // screen is a JXPScreenUi. With another kind of screen, or with none, the 3D screen's camera
    // stays the answer.
    if (entity.getProxyModel()) {
        if (const auto* ui = dynamic_cast<const JXPScreenUi*>(JXScreenStackAccess::currentUiScreen())) {
            shownBy = ui->getUiCamera();
        }
    }
    return call.returnObject(createCameraObject(call.cx(), shownBy));
}

// The class's functions, in its table order.
const JSFunctionSpec kEntityFunctions[] = {
    JS_FN("id", entityGetter<entityId>, 0, kScriptFunctionAttributes),
    JS_FN("component", (entityNative<kComponentArguments, component>), 1, kScriptFunctionAttributes),
    JS_FN("components", (entityNative<kNoArguments, components>), 0, kScriptFunctionAttributes),
    JS_FN("createComponent", (entityNative<kCreateComponentArguments, createComponent>), 2, kScriptFunctionAttributes),
    JS_FN("removeComponent", removeComponent, 1, kScriptFunctionAttributes),
    JS_FN("physics", (entityNative<kPhysicsArguments, physics>), 0, kScriptFunctionAttributes),
    JS_FN("position", entityGetter<entityPosition>, 0, kScriptFunctionAttributes),
    JS_FN("worldPosition", entityGetter<entityWorldPosition>, 0, kScriptFunctionAttributes),
    JS_FN("setWorldPosition", (entityNative<kSetWorldPositionArguments, entitySetWorldPosition>), 3,
          kScriptFunctionAttributes),
    JS_FN("rotation", entityGetter<&JXEntityAssetCc::getRotation3D>, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", entityGetter<&JXEntityAssetCc::getRotationQuat>, 0, kScriptFunctionAttributes),
    JS_FN("transform", entityGetter<&JXEntityAssetCc::getNodeToParentTransform>, 0, kScriptFunctionAttributes),
    JS_FN("setAdditionalTransform", (entityNative<kSetAdditionalTransformArguments, setAdditionalTransform>), 1,
          kScriptFunctionAttributes),
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("addRemoveCallback", (entityNative<kAddRemoveCallbackArguments, addRemoveCallback>), 1,
          kScriptFunctionAttributes),
    JS_FN("setTexture", (entitySetter<kSetTextureArguments, setTexture>), 1, kScriptFunctionAttributes),
    JS_FN("setColor", (entitySetter<kSetColorArguments, entitySetColor>), 3, kScriptFunctionAttributes),
    JS_FN("setOpacity", (entityNative<kSetOpacityArguments, entitySetOpacity>), 1, kScriptFunctionAttributes),
    JS_FN("color", entityGetter<entityColor>, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", (entitySetter<kEntitySetPositionArguments, entitySetPosition>), 3, kScriptFunctionAttributes),
    JS_FN("setRotation", (entitySetter<kEntitySetRotationArguments, entitySetRotation>), 3, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", (entityNative<kScriptQuaternionArgument, entitySetRotationQuat>), 1,
          kScriptFunctionAttributes),
    JS_FN("setScale", (entitySetter<kEntitySetScaleArguments, entitySetScale>), 3, kScriptFunctionAttributes),
    JS_FN("scale", entityGetter<entityScale>, 0, kScriptFunctionAttributes),
    JS_FN("linkedEntities", (entityNative<kNoArguments, linkedEntities>), 0, kScriptFunctionAttributes),
    JS_FN("children", (entityNative<kNoArguments, children>), 0, kScriptFunctionAttributes),
    JS_FN("parent", entityGetter<parent>, 0, kScriptFunctionAttributes),
    JS_FN("addChild", addChild, 1, kScriptFunctionAttributes),
    JS_FN("setAnimate", (entitySetter<kOnOff, &JXEntityAssetCc::setAnimated>), 1, kScriptFunctionAttributes),
    JS_FN("name", entityGetter<entityAssetName>, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", (entitySetter<kOnOff, &JXEntityAssetCc::setVisible>), 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("levelName", entityGetter<levelName>, 0, kScriptFunctionAttributes),
    JS_FN("level", (entityNative<kNoArguments, level>), 0, kScriptFunctionAttributes),
    JS_FN("localAABB", entityGetter<&JXEntityAssetCc::getLocalAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", entityGetter<&JXEntityAssetCc::getTransformedAABB>, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", entityGetter<&JXEntityAssetCc::getWorldAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", entityGetter<&JXEntityAssetCc::getTransformedOBB>, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", entityGetter<&JXEntityAssetCc::getWorldOBB>, 0, kScriptFunctionAttributes),
    JS_FN("camera", (entityNative<kNoArguments, camera>), 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("setReceiveShadows", (entitySetter<kOneFlag, setReceiveShadows>), 1, kScriptFunctionAttributes),
    JS_FN("setCastShadows", (entitySetter<kOneFlag, setCastShadows>), 1, kScriptFunctionAttributes),
    JS_FN("globalDepth", entityGetter<globalDepth>, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", (entitySetter<kSetGlobalDepthArguments, setGlobalDepth>), 1, kScriptFunctionAttributes),
    JS_FN("forceInit", (entityNative<kNoArguments, forceInit>), 0, kScriptFunctionAttributes),
    JS_FN("isCharacter", entityGetter<entityIsCharacter>, 0, kScriptFunctionAttributes),
    JS_FN("model", (entityNative<kNoArguments, entityModel>), 0, kScriptFunctionAttributes),
    JS_FN("setEvent", (entityNative<kSetEventArguments, setEvent>), 1, kScriptFunctionAttributes),
    JS_FN("currentEvent", entityGetter<currentEvent>, 0, kScriptFunctionAttributes),
    JS_FN("hasEvent", (entityNative<kHasEventArguments, hasEvent>), 1, kScriptFunctionAttributes),
    JS_FN("addBrainEventCallback", (entityNative<kAddBrainEventCallbackArguments, addBrainEventCallback>), 2,
          kScriptFunctionAttributes),
    JS_FN("removeBrainEventCallback", (entityNative<kRemoveBrainEventCallbackArguments, removeBrainEventCallback>), 1,
          kScriptFunctionAttributes),
    JS_FS_END,
};

// Help texts for the functions above, in the same order; each entry gives the function's name, its
// arguments, what they mean and what comes back. A function added to kEntityFunctions needs its
// entry at the matching place. The shared natives bring descriptions of their own, such as
// kScriptIsRemovedDescription. This array has no end mark, unlike the function table.
constexpr JXScriptFunctionDescription kEntityDescriptions[] = {
    {"id", "", "", "the id of the entity's model, a number"},
    {"component", "name", "name: string, the name of one of the entity's components",
     "that component's object (of its kind's class: Model3D, ComponentPhysics3D, ...), null when none has it"},
    {"components", "", "", "array of the objects of the entity's components, in their order"},
    {"createComponent", "type, name",
     "type: string, \"Animation\", \"3D Model\" or \"If Collide\" (any other makes nothing); name: string, not "
     "used (the component is named after its type)",
     "the new component's object (AnimationComponent, Model3D or ComponentCollision), null when none was made"},
    {"removeComponent", "component",
     "component: one of the entity's Component, Model3D, AnimationComponent, ComponentLabel, ComponentTrail or "
     "ComponentScript objects (its physics component stays; an object of another class, such as a "
     "ComponentCollision or ComponentSound, fails with \"expecting component argument\")",
     "(it goes at the scene's next step; until then `components()` still lists it and its isRemoved stays false)"},
    {"physics", "", "", "the entity's ComponentPhysics3D, null without one"},
    {"position", "", "", "the position relative to its parent, a JSVec3 in model units"},
    {"worldPosition", "", "", "the position in the scene, a JSVec3 in model units"},
    {"setWorldPosition", "x, y, z",
     "numbers, the position in the scene in model units (a value that is not a number counts as 0); a dynamic "
     "physics body follows",
     ""},
    {"rotation", "", "", "the rotation relative to its parent, a JSVec3 of angles in degrees"},
    {"rotationQuat", "", "", "the same rotation, a Quaternion"},
    {"transform", "", "", "the transform relative to its parent, a Mat4 in scene points"},
    {"setAdditionalTransform", "matrix", "matrix: Mat4 in scene points, applied after the entity's own transform",
     ""},
    kScriptEntityRemoveDescription,
    {"addRemoveCallback", "callback",
     "callback: function; kept nowhere, so nothing calls it (a script's \"onRemove\" runs when its entity goes); "
     "undefined, null, false or 0 end the running script",
     ""},
    {"setTexture", "name",
     "name: string, the name of a texture (a sprite container; a name none bears changes nothing, and the log names it "
     "once); for the entity's first 3D model (none: nothing)",
     ""},
    {"setColor", "r, g, b, [a]",
     "numbers 0-255, a 255 when left out; for every 3D model, 2D animation and sub-scene of the entity", ""},
    {"setOpacity", "alpha", "alpha: number 0-1; for every 3D model and 2D animation of the entity", ""},
    {"color", "", "", "the colour of its first 3D model, {r, g, b, a} 0-255 (white without one)"},
    {"setPosition", "x, y, z",
     "numbers, the position relative to its parent in model units; a dynamic physics body follows", ""},
    {"setRotation", "x, y, z",
     "numbers, angles in degrees about each axis, relative to its parent (an angle above 360 becomes what is "
     "left after whole turns, less 360, one below -360 what is left plus 360: 370 gives -350, 720 gives -360, "
     "-370 gives 350); a dynamic physics body follows",
     ""},
    {"setRotationQuat", "rotation",
     "rotation: Quaternion (any object with x, y, z, w), relative to its parent; a dynamic physics body follows", ""},
    {"setScale", "x, y, z", "numbers, the scale factor along each axis", ""},
    {"scale", "", "", "the scale factors, a JSVec3"},
    {"linkedEntities", "", "",
     "array of the Entity objects joined to this one by the linkers the scene's data places (a linker made by "
     "`scene.createLinker()` is not counted: `Linker.entityLinkers(entity)` gives every linker)"},
    {"children", "", "", "array of the Entity objects of its child entities (children of other kinds left out)"},
    {"parent", "", "", "the object of the entity it is a child of, null when it is a child of the scene"},
    {"addChild", "child",
     "child: Entity, moved under this one where it stands in the scene (not this entity or one above it)", ""},
    {"setAnimate", "on", "on: boolean, whether the entity plays its keyframe animation", ""},
    {"name", "", "", "the name of the entity's asset, a string"},
    {"setVisible", "visible", "visible: boolean", ""},
    kScriptEntityIsVisibleDescription,
    {"levelName", "", "",
     "the name of the entity's level section, a string (empty when that section is not laid out)"},
    {"level", "", "", "the entity's level section, a LevelSector"},
    {"localAABB", "", "", "the box around its 3D models and 2D animations in its own space, a JSAABB in model units"},
    {"transformedAABB", "", "", "that box moved, turned and scaled as the entity is relative to its parent, a JSAABB"},
    {"worldAABB", "", "", "that box in the scene, a JSAABB"},
    {"transformedOBB", "", "", "that box as an oriented box relative to its parent, a JSOBB"},
    {"worldOBB", "", "", "that oriented box in the scene, a JSOBB"},
    {"camera", "", "", "the Camera that shows the entity, null without one"},
    kScriptIsRemovedDescription,
    {"setReceiveShadows", "on", "on: boolean, for every 3D model of the entity", ""},
    {"setCastShadows", "on", "on: boolean, for every 3D model of the entity", ""},
    {"globalDepth", "", "", "the entity's drawing depth, a number (a larger one is drawn nearer)"},
    {"setGlobalDepth", "z",
     "z: number, the drawing depth (a larger one is drawn nearer); only in a scene with \"Essential Mode\" and "
     "\"2D Mode\" on",
     ""},
    {"forceInit", "", "",
     "(an entity created during this step joins the scene and starts its components now rather than at the next "
     "step)"},
    {"isCharacter", "", "", "true when the entity's asset is an actor"},
    {"model", "", "", "the entity's model, an EntityModel"},
    {"setEvent", "name, [value]",
     "name: string, a brain event of the entity's physics component; value: string or number, handed to the event",
     "null when the entity has no physics component"},
    {"currentEvent", "", "", "the name of the running brain event, a string (empty when none)"},
    {"hasEvent", "name", "name: string",
     "whether the entity's physics component has a brain event of that name; null without a physics component"},
    {"addBrainEventCallback", "name, callback",
     "name: the brain event's name; callback: function, called without arguments before that event starts: a "
     "result of true, a number other than 0, a string or an object lets it start, any other (an error thrown "
     "included, which is logged) stops it; replaces the callback the name had. A callback that is not a function, "
     "or an entity without a physics component, changes nothing, with no error",
     ""},
    {"removeBrainEventCallback", "name", "name: the brain event's name", ""},
};

constexpr JXScriptClassDescription kEntityDescription{
    "An entity of a 3D scene that places an asset. From `component.entity()`, `scene.find(name)`, "
    "`scene.create(asset)` and the other functions that give entities; `new Entity()` makes none.",
    kEntityDescriptions};

}  // namespace

JXScriptClass& EntityScriptClassRecord()
{
    // Built on first use and the same object ever after, so the order in which source files are
    // initialised does not matter. The installation and the isClassOf tests must share this one
    // record, or Entity objects would not be recognised as such.
    static JXScriptClass record("Entity", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installEntityClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // scriptNoConstructor stands in for a constructor, since entities come from the scene and not
    // from `new Entity()`. The result of install is passed on, so the caller learns of a failure.
    return EntityScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kEntityFunctions, nullptr,
                                             kEntityDescription);
}
