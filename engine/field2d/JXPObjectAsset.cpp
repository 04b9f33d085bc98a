/*
 * Builds playable field objects from placed models and runs what they share: placement, idle
 * sound, components, a Box2D body, state animations, callbacks and contact damage. create picks
 * the class by the model's class, the constructor places the node, and without a body from
 * initPhysics update stops after the sound. With a body, update triggers, puts to sleep, moves and
 * slows the object, the body leading the node or the other way round. Contact damage marks a
 * victim without a health component, and the victim's own update makes it dead. Nodes use points
 * and degrees, bodies metres and radians turning the opposite way.
 */
#include "JXPObjectAsset.h"

#include "JXAttributeFloat.h"
#include "JXComponent.h"
#include "JXComponentFactory.h"
#include "JXComponentHealth.h"
#include "JXDebugLog.h"
#include "JXGeometry.h"
#include "JXModelAsset.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelComponent.h"
#include "JXModelComponentDamage.h"
#include "JXModelController.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectAssetCamera.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectGatekeeper.h"
#include "JXModelObjectInstance.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectLogic.h"
#include "JXModelObjectMirror.h"
#include "JXModelObjectParticles.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectScreenJump.h"
#include "JXModelObjectTeleport.h"
#include "JXModelObjectTrail.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXPAnimationObject.h"
#include "JXPBodyWrites.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPObjectAssetCamera.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPObjectAssetFlag.h"
#include "JXPObjectAssetGatekeeper.h"
#include "JXPObjectAssetLight.h"
#include "JXPObjectAssetLogic.h"
#include "JXPObjectAssetMirror.h"
#include "JXPObjectAssetParticles.h"
#include "JXPObjectAssetPath.h"
#include "JXPObjectAssetPowerup.h"
#include "JXPObjectAssetScreenJump.h"
#include "JXPObjectAssetTeleport.h"
#include "JXPObjectAssetTrail.h"
#include "JXPObjectAssetUnit.h"
#include "JXPObjectAssetUnitActor.h"
#include "JXPSettingsController.h"
#include "JXSound.h"
#include "app/Director.h"
#include "base/AffineTransform.h"
#include "base/Crt.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

// Box2D works in metres: 20 scene points make one metre, so a body at 10 m stands at point 200.
constexpr float kAssetMetresPerPoint = 0.05f;
constexpr float kVelocityUnit = 32.0f;            // model velocity units per scene point per second
constexpr float kAngularVelocityUnit = 0.03125f;  // model angular units to radians per second
constexpr float kAssetDegreesToRadians = 0.017453292f;
constexpr float kAssetRadiansToDegrees = 57.29578f;
constexpr float kBodyDensity = 0.1f;
constexpr float kBaseWakeupDistance = 1000.0f;
// Half the line through the focus point along which distances are measured, in scene points.
constexpr float kDirectionLineHalf = 10000.0f;
// Allowed difference per component when a unit vector is compared with the gameplay direction;
// rounding in the projection would defeat an exact comparison.
constexpr float kDirectionTolerance = 0.05f;
constexpr float kIdleSoundMargin = 300.0f;

// Kind bits
constexpr int kAssetCharacterKind = 1;
constexpr int kAssetUnitKind = 2;

// A function-local static is built on first use, so setFactory also works while other statics are
// still being initialised.
JXPObjectAsset::Factory& factoryFunction()
{
    static JXPObjectAsset::Factory factory;
    return factory;
}

// Box2D user data holds an integer, so the address itself is stored. Nothing keeps the object
// alive through it: the body has to go, or be forgotten with its world, before the object does.
std::uintptr_t userDataOf(JXPObjectAsset* object) { return reinterpret_cast<std::uintptr_t>(object); }

bool isFiniteTransform(const fw::Node& node)
{
    const fw::Vec2& position = node.getPosition();
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(node.getRotation()) &&
           std::isfinite(node.getScaleX()) && std::isfinite(node.getScaleY());
}

// Characters and their projectiles collide only with what the character side collides with.
void applyCharacterFilter(b2FixtureDef& definition)
{
    definition.isSensor = false;
    definition.filter.categoryBits = 2;
    definition.filter.maskBits = 1;
    // Fixtures sharing a negative group index do not collide with each other, whatever their
    // category and mask bits say.
    definition.filter.groupIndex = -1;
}

}  // namespace

// ---- factory ------------------------------------------------------------------------------------

namespace {

// Constructed from the placed model, initialised and autoreleased.
template <class Object, class Model>
JXPObjectAsset* makeObject(const std::shared_ptr<Model>& model)
{
    // The new object's one reference goes to the autorelease pool, so a caller that wants to keep
    // it must retain it or add it to a parent before the pool drains. The result of init is not
    // looked at.
    auto* object = new Object(model);
    object->init();
    object->autorelease();
    return object;
}

// A unit plays only with an obstacle asset.
JXPObjectAsset* makeUnit(const std::shared_ptr<JXModelObjectAssetUnit>& unit)
{
    return modelCast<JXModelAssetObstacle>(std::shared_ptr<JXModel>(unit->getAsset()))
               ? makeObject<JXPObjectAssetUnit>(unit)
               : nullptr;
}

// The appearance draw: a chance of 100 or more always, else rand() % 100 <= chance, so that 0
// still makes the power-up one time in a hundred, 99 always and a negative chance never.
JXPObjectAsset* makePowerup(const std::shared_ptr<JXModelObjectAssetPowerup>& powerup)
{
    const int chance = powerup->getAppearanceChance();
    // rand() % 100 gives 0 to 99, so a chance of 25 succeeds for the 26 values 0 to 25. From 100
    // upwards no random number is drawn.
    if (chance >= 100 || fw::rand() % 100 <= chance) {
        return makeObject<JXPObjectAssetPowerup>(powerup);
    }
    return nullptr;
}

// The model the player character plays: the saved selection among the loaded character assets, on
// a deep copy of the placed model (never registered; the placed model is never changed), or the
// placed model itself when the selection lies outside the list. Empty when the asset to play has
// no valid collision shape at the placed scale.
std::shared_ptr<JXModelObjectAssetCharacter> chooseCharacterModel(
    const std::shared_ptr<JXModelObjectAssetCharacter>& placed)
{
    const int index = JXPSettingsController::getInstance()->getSelectedCharacter();
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters =
        JXModelController::getInstance()->getModels<JXModelAssetCharacter>();
    const fw::Vec2 scale = placed->getScale(0.0f, 0);
    // An index outside the list falls back to the placed model, and then the placed asset's own
    // outline is the one checked.
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) {
        const std::shared_ptr<JXModelAssetCharacter> own = placed->getCharacterAsset();
        return own && own->hasValidCollisionShape(scale.x, scale.y) ? placed : nullptr;
    }
    const std::shared_ptr<JXModelAssetCharacter>& chosen = characters[static_cast<std::size_t>(index)];
    // A selection inside the list whose asset is missing or has no valid outline makes no
    // character at all; there is no fallback to the placed one here.
    if (!chosen || !chosen->hasValidCollisionShape(scale.x, scale.y)) {
        return nullptr;
    }
    // Setting the chosen asset on the placed model would alter the level data, so the copy takes
    // it. If the clone is not exactly a character model, the copy is empty and makeCharacter makes
    // nothing.
    auto copy = modelCastExact<JXModelObjectAssetCharacter>(placed->clone(true, false));
    if (copy && copy->getAsset() != chosen) {
        copy->setAsset(chosen);
    }
    return copy;
}

// The character joins the input controller after construction and init are done, so the controller
// does not get a half-built one. This also happens when the character is reached through an
// instance.
JXPObjectAsset* makeCharacter(const std::shared_ptr<JXModelObjectAssetCharacter>& placed)
{
    const std::shared_ptr<JXModelObjectAssetCharacter> played = chooseCharacterModel(placed);
    if (!played) {
        return nullptr;
    }
    JXPObjectAsset* character = makeObject<JXPObjectAssetCharacter>(played);
    JXPInputController::getInstance()->addCharacter(character);
    debugLog("character created");
    return character;
}

// The kinds whose object is made from the model as it is.
JXPObjectAsset* makePlain(const std::shared_ptr<JXModel>& model)
{
    if (auto proxy = modelCastExact<JXModelObjectEntityProxy>(model)) {
        return makeObject<JXPObjectAssetUnitActor>(proxy);
    }
    if (auto light = modelCastExact<JXModelObjectLight>(model)) {
        return makeObject<JXPObjectAssetLight>(light);
    }
    if (auto logic = modelCastExact<JXModelObjectLogic>(model)) {
        return makeObject<JXPObjectAssetLogic>(logic);
    }
    if (auto camera = modelCastExact<JXModelObjectAssetCamera>(model)) {
        return makeObject<JXPObjectAssetCamera>(camera);
    }
    if (auto trail = modelCastExact<JXModelObjectTrail>(model)) {
        return makeObject<JXPObjectAssetTrail>(trail);
    }
    if (auto flag = modelCastExact<JXModelObjectFlag>(model)) {
        return makeObject<JXPObjectAssetFlag>(flag);
    }
    if (auto path = modelCastExact<JXModelObjectPath>(model)) {
        return makeObject<JXPObjectAssetPath>(path);
    }
    if (auto teleport = modelCastExact<JXModelObjectTeleport>(model)) {
        return makeObject<JXPObjectAssetTeleport>(teleport);
    }
    if (auto gatekeeper = modelCastExact<JXModelObjectGatekeeper>(model)) {
        return makeObject<JXPObjectAssetGatekeeper>(gatekeeper);
    }
    if (auto mirror = modelCastExact<JXModelObjectMirror>(model)) {
        return makeObject<JXPObjectAssetMirror>(mirror);
    }
    if (auto particles = modelCastExact<JXModelObjectParticles>(model)) {
        return makeObject<JXPObjectAssetParticles>(particles);
    }
    if (auto jump = modelCastExact<JXModelObjectScreenJump>(model)) {
        return makeObject<JXPObjectAssetScreenJump>(jump);
    }
    return nullptr;
}

// Declared ahead because makeFromInstance and makeFromModel call each other: an instance may refer
// to another instance.
JXPObjectAsset* makeFromModel(const std::shared_ptr<JXModel>& model, std::vector<const JXModel*>& instances);

// The referenced object in the instance's own placement. Each instance is resolved once per
// call: a "Reference" chain that comes back to an instance on it makes nothing.
JXPObjectAsset* makeFromInstance(const std::shared_ptr<JXModelObjectInstance>& instance,
                                 std::vector<const JXModel*>& instances)
{
    if (std::find(instances.begin(), instances.end(), instance.get()) != instances.end()) {
        debugLog("[JXPObjectAsset] instance %d refers back to itself: no object", instance->getId());
        return nullptr;
    }
    // Recorded before the reference is followed, or a loop would not be noticed. With A referring
    // to B and B to A, the list holds A and B when A turns up again; that call returns null, and
    // so do both calls above it.
    instances.push_back(instance.get());
    JXPObjectAsset* object = makeFromModel(instance->getReference(), instances);
    if (!object) {
        return nullptr;
    }
    // Replaces the placement the constructor took from the referenced model; nothing is added or
    // multiplied. In a chain of instances the innermost writes first, so the outermost placement
    // is the one that stays.
    object->setPosition(instance->getPosition(0.0f, 0));
    object->setRotation(instance->getRotation(0.0f, 0));
    const fw::Vec2 scale = instance->getScale(0.0f, 0);
    object->setScaleX(scale.x);
    object->setScaleY(scale.y);
    // Called after the scale is final, so that an override computing a rectangle sees the
    // instance's placement and not that of the referenced model.
    object->updateCollisionRect();
    return object;
}

// By the model's exact class, in this order: instance, unit, entity proxy, character, power-up,
// then the plain kinds.
JXPObjectAsset* makeFromModel(const std::shared_ptr<JXModel>& model, std::vector<const JXModel*>& instances)
{
    if (!model) {
        return nullptr;
    }
    if (auto instance = modelCastExact<JXModelObjectInstance>(model)) {
        return makeFromInstance(instance, instances);
    }
    if (auto unit = modelCastExact<JXModelObjectAssetUnit>(model)) {
        return makeUnit(unit);
    }
    if (auto proxy = modelCastExact<JXModelObjectEntityProxy>(model)) {
        return makePlain(proxy);
    }
    if (auto character = modelCastExact<JXModelObjectAssetCharacter>(model)) {
        return makeCharacter(character);
    }
    if (auto powerup = modelCastExact<JXModelObjectAssetPowerup>(model)) {
        return makePowerup(powerup);
    }
    return makePlain(model);
}

}  // namespace

JXPObjectAsset* JXPObjectAsset::create(const std::shared_ptr<JXModel>& model)
{
    if (!model) {
        return nullptr;
    }
    // A factory that is set replaces the whole choice below, instances and the appearance draw
    // included; what it returns is passed on unchanged, null too. It is not called for an empty
    // model.
    if (const Factory& factory = factoryFunction()) {
        return factory(model);
    }
    std::vector<const JXModel*> instances;
    return makeFromModel(model, instances);
}

// Setting an empty function brings the built-in choice back.
void JXPObjectAsset::setFactory(Factory factory) { factoryFunction() = std::move(factory); }

// ---- construction and destruction ---------------------------------------------------------------

JXPObjectAsset::JXPObjectAsset(std::shared_ptr<JXBaseModelObject> model)
    : JXFieldObject(std::move(model)), gameplaySettings(JXPGameplaySettings::getInstance())
{
    // The end iterator stands for "no current entry". It must be set before anything asks for the
    // current animation, as setVisible does.
    currentStateAnimation = stateAnimations.end();
    setSpawnedByCharacter(false);
    placeFromModel();
    makeIdleSound();
    makeComponents();
}

// The state change comes first, so removal handlers run while the body, sound and animations still
// exist. Derived destructors have already run by then, so a handler gets just the part from this
// class down. If kStateRemove was set earlier, its callbacks are already cleared and are not
// called again.
JXPObjectAsset::~JXPObjectAsset()
{
    JXPObjectAsset::setState(kStateRemove);
    destroyBody();
    delete idleSound;
    idleSound = nullptr;
    for (auto& [state, entry] : stateAnimations) {
        if (entry.animation) {
            // Gives back the reference addStateAnimation took for this entry.
            entry.animation->release();
        }
    }
    stateAnimations.clear();
}

// Must come before initPhysics, which reads position, rotation and scale from the node and not
// from the model. Without a model the node keeps its default placement.
void JXPObjectAsset::placeFromModel()
{
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    if (!model) {
        return;
    }
    setPosition(model->getPosition(0.0f, 0));
    setRotation(model->getRotation(0.0f, 0));
    const fw::Vec2 scale = model->getScale(0.0f, 0);
    setScaleX(scale.x);
    setScaleY(scale.y);
}

// Creates the sound without starting it; updateLoopSoundVolume starts it once the object is near
// enough to be heard.
void JXPObjectAsset::makeIdleSound()
{
    const auto model = std::dynamic_pointer_cast<JXModelObjectAsset>(getModel());
    if (const std::shared_ptr<JXModelSound> sound = model ? model->getIdleSound() : nullptr) {
        idleSound = new JXSound(sound, kIdleSoundKind);
    }
}

// The component models belong to the asset, which several placed objects may share, so each object
// gets runtime components of its own. This runs within the base constructor: a component's setNode
// receives an object whose derived members are not built yet.
void JXPObjectAsset::makeComponents()
{
    const auto model = std::dynamic_pointer_cast<JXModelObjectAsset>(getModel());
    const std::shared_ptr<JXModelAsset> asset = model ? model->getAsset() : nullptr;
    if (!asset) {
        return;
    }
    for (const std::shared_ptr<JXModelComponent>& componentModel : asset->getComponents()) {
        // A component model may have no runtime counterpart; such a one is passed over. The node
        // is set before ownership moves to the object.
        if (JXComponent* component = createRuntimeComponent(componentModel)) {
            component->setNode(this);
            addComponent(std::unique_ptr<JXComponent>(component));
        }
    }
}

void JXPObjectAsset::destroyBody()
{
    b2Body* body = getBody();
    // The body is destroyed only while both pointers are set, so after detachFromWorld this does
    // nothing more than clear the body again.
    if (body && world) {
        // Box2D stops the program when a body goes while the world steps; no path does so.
        assert(!world->IsLocked());
        world->DestroyBody(body);
    }
    setBody(nullptr);
}

// Forgets the body without destroying it. This suits a world that is going away, since b2World
// frees its bodies itself and a later DestroyBody from the destructor would touch freed memory.
void JXPObjectAsset::detachFromWorld()
{
    setBody(nullptr);
    world = nullptr;
}

// ---- overridden operations ----------------------------------------------------------------------

void JXPObjectAsset::setVisible(bool visible)
{
    fw::Node::setVisible(visible);
    if (JXPAnimationObject* animation = getCurrentStateAnimation(); animation && animation->isVisible() != visible) {
        animation->setVisible(visible);
    }
}

// The order matters: triggering comes before move, so an object starts moving in the frame it
// wakes; the sleep check comes before it too, so a body that has travelled its distance gets no
// new velocity. Slowing comes last because move may just have written the velocity.
void JXPObjectAsset::update(float dt)
{
    JXPObject::update(dt);
    if (idleSound && getGameLayer()) {
        updateLoopSoundVolume(dt);
    }
    if (!getBody()) {
        return;
    }
    wakeUpNearFocus();
    fallAsleepAfterTravel();
    move(dt);
    scaleVelocity();
    // The kill marked by applyContactDamage takes effect here, in the object's own update. The
    // flag is cleared first, so nothing set off by setState finds it still raised.
    if (killPending) {
        killPending = false;
        setState(kStateDead);
    }
}

void JXPObjectAsset::setState(int state)
{
    JXPObject::setState(state);
    // Any state but 0 silences the idle sound, and updateLoopSoundVolume starts it again only in
    // state 0.
    if (state != 0 && idleSound) {
        idleSound->stop();
    }
    if (state == kStateDead) {
        // A copy, because a child's reaction to its death may change the child list during the
        // loop. The call is virtual and reaches further down through children that are asset
        // objects themselves.
        const std::vector<fw::Node*> children = getChildren();
        for (fw::Node* child : children) {
            if (auto* object = dynamic_cast<JXPObject*>(child)) {
                object->setState(kStateDead);
            }
        }
    }
    if (state == kStateRemove) {
        // A copy: a handler may register or remove callbacks.
        const std::vector<EventCallback> callbacks = eventCallbacks;
        for (const EventCallback& callback : callbacks) {
            if (callback.kind == kRemovalEvent && callback.target && callback.handler) {
                callback.handler(this, nullptr);
            }
        }
        // Callbacks of all kinds go, including those a handler added during the loop, so an object
        // reports its removal once for each registration.
        eventCallbacks.clear();
    }
}

// ---- update steps -------------------------------------------------------------------------------

void JXPObjectAsset::updateLoopSoundVolume(float dt)
{
    if (!idleSound || !getGameLayer()) {
        return;
    }
    float volume = 0.0f;
    if (!JXPInputController::getInstance()->hasLiveCharacter()) {
        // Without a live character the distance no longer counts: fade out within a second.
        volume = std::max(0.0f, idleSound->getVolume() - dt);
    } else {
        // Full volume at the view centre, falling evenly to silence 300 points beyond half the
        // window width. With a width of 960 the range is 780, and a distance of 390 gives a volume
        // of 0.5.
        const float range = fw::Director::getInstance()->getWinSize().width * 0.5f + kIdleSoundMargin;
        const float distance = std::fabs(getDistanceFromViewCentre());
        volume = distance > range ? 0.0f : 1.0f - distance / range;
    }
    const int soundState = idleSound->getState();
    // The comparison with exactly 0 works because both branches above clamp to 0 instead of coming
    // close to it.
    if (soundState != JXSound::kStateStopped && volume == 0.0f) {
        idleSound->stop();
    } else if (soundState != JXSound::kStatePlaying && volume > 0.0f && getState() == 0) {
        idleSound->play(true, false);
    }
    // The state is read again, since the lines above may just have started or stopped the sound.
    if (idleSound->getState() == JXSound::kStatePlaying) {
        idleSound->setVolume(volume);
    }
}

// The distance is signed, so an object behind the focus point has a negative one and is triggered
// as well. With the base distance of 1000, an object 1200 points ahead waits, while one at 999 or
// at -50 is triggered. Nothing here takes the trigger back.
void JXPObjectAsset::wakeUpNearFocus()
{
    if (!isTriggered() && getWakeupDistance() > getDistanceAheadOfFocus()) {
        trigger();
    }
}

void JXPObjectAsset::fallAsleepAfterTravel()
{
    // The base getSleepDistance is 0, so unless a class overrides it, the first bit of travel puts
    // a distance-sleeping object to sleep.
    if (!asleep && sleepType == kDistanceBasedSleep && travelledDistance > getSleepDistance()) {
        asleep = true;
    }
    // Repeated in each update, because gravity or a collision could set a sleeping body moving
    // again.
    if (asleep) {
        setBodyLinearVelocity(getBody(), b2Vec2(0.0f, 0.0f));
        setBodyAngularVelocity(getBody(), 0.0f);
    }
}

// Three ways to move: the body copies the node, the model's velocity drives the body, or physics
// alone moves it and only the distance is counted. In the last two the node copies the body
// afterwards.
void JXPObjectAsset::move(float dt)
{
    b2Body* body = getBody();
    fw::Node* layer = getGameLayer();
    if (followsNode && layer) {
        // Goes through world space to the game layer, so a node nested under moving or turned
        // parents still puts its body at the right place. atan2 takes the angle out of the matrix,
        // as a body has no scale.
        const fw::AffineTransform transform =
            fw::AffineTransformConcat(getNodeToWorldAffineTransform(), layer->getWorldToNodeAffineTransform());
        setBodyTransform(body, b2Vec2(transform.tx * kAssetMetresPerPoint, transform.ty * kAssetMetresPerPoint),
                         std::atan2(transform.b, transform.a));
    } else if (linearMovement) {
        if (isTriggered() && !asleep && isEnabled()) {
            // The model's velocity is relative to the object's own orientation and is turned with
            // it. The sign changes because node rotation runs clockwise and the maths
            // counter-clockwise.
            const fw::Vec2 velocity = linearVelocity.rotateByAngle(fw::Vec2::ZERO, -getRotation() * kAssetDegreesToRadians);
            // Counted in scene points, before scaleVelocity slows the body: a velocity of length 2
            // over 0.5 s adds 2 * 0.5 * 32 = 32 points.
            travelledDistance += velocity.length() * dt * kVelocityUnit;
            // 0.05 * 32 makes 1.6 m/s for each velocity unit, so 2 units give 3.2 m/s, which is 64
            // points per second.
            const float scale = kAssetMetresPerPoint * kVelocityUnit;
            setBodyLinearVelocity(body, b2Vec2(velocity.x * scale, velocity.y * scale));
            setBodyAngularVelocity(body, angularVelocity * kAngularVelocityUnit);
        }
    } else {
        // The body's speed in metres per second divided by 0.05 gives points per second: 1 m/s
        // over half a second adds 10 points.
        travelledDistance += body->GetLinearVelocity().Length() / kAssetMetresPerPoint * dt;
    }
    // Tests followsNode alone, so a following node without a layer is not overwritten by its body.
    // The body's coordinates are written as they are, which holds as long as the parent shares the
    // physics world's origin and orientation.
    if (!followsNode) {
        const b2Vec2& position = body->GetPosition();
        setPosition(position.x / kAssetMetresPerPoint, position.y / kAssetMetresPerPoint);
        setRotation(-(body->GetAngle() * kAssetRadiansToDegrees));
    }
}

// For a body whose velocity move sets in each update, the factor counts once. For one driven by
// physics it builds up: a scale of 0.9 leaves 0.81 of the speed after two updates.
void JXPObjectAsset::scaleVelocity()
{
    b2Body* body = getBody();
    if (body->GetType() != b2_staticBody) {
        setBodyLinearVelocity(body, gameplaySettings->getVelocityScale() * body->GetLinearVelocity());
    }
}

// ---- physics ------------------------------------------------------------------------------------

void JXPObjectAsset::setBody(b2Body* body) { JXPObject::setBody(body); }

void JXPObjectAsset::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    // Stored even when no body is made below.
    world = physicsWorld;
    // A scale of 0 on either axis would flatten the outline to a line or a point, which is no
    // usable shape.
    if (!world || getScaleX() == 0.0f || getScaleY() == 0.0f) {
        return;
    }
    // An object that collides with nothing, has no destroy rule and does not move needs no body,
    // which keeps the world small. A caller that needs the body anyway passes allowSkip as false.
    if (collisionType == kNoCollision && destroyType == kDestroyNo && linearVelocity.lengthSquared() == 0.0f &&
        angularVelocity == 0.0f && linearMovement && !isSpawnedByCharacter() && allowSkip) {
        return;
    }
    // A transform that is not finite would stop the program in Box2D's body creation.
    if (!isFiniteTransform(*this)) {
        return;
    }
    const std::shared_ptr<JXBaseModelObject>& model = getModel();
    const std::shared_ptr<JXModelPolygon> shape = model ? model->getCollisionShape() : nullptr;
    if (!shape || shape->getPoints().empty()) {
        return;
    }
    // The definition owns a newly allocated shape from here on; no return lies between this check
    // and the delete after CreateFixture.
    b2FixtureDef fixture = shape->createFixtureDef(getScaleX(), getScaleY());
    if (!fixture.shape) {
        return;
    }
    b2BodyDef definition;
    // Box2D does not move a static body by its velocity, nor does it give it mass, so the density
    // set below counts only once the type is changed.
    definition.type = b2_staticBody;
    definition.position.Set(getPositionX() * kAssetMetresPerPoint, getPositionY() * kAssetMetresPerPoint);
    definition.angle = -getRotation() * kAssetDegreesToRadians;
    definition.userData.pointer = userDataOf(this);
    fixture.density = kBodyDensity;
    fixture.friction = gameplaySettings->getFriction();
    fixture.restitution = gameplaySettings->getRestitution();
    fixture.userData.pointer = userDataOf(this);
    if (collisionType == kNoCollision) {
        // A sensor still reports its contacts but pushes nothing away, so contact callbacks can
        // work for an object without collision.
        fixture.isSensor = true;
    }
    assert(!world->IsLocked());
    // Built again: the old body goes first, so that no body names this object twice.
    if (b2Body* previous = getBody()) {
        // Destroyed through the body's own world, since the world member already holds the new one
        // and may differ. The checks that can fail lie above, so a refused rebuild leaves the old
        // body in place.
        previous->GetWorld()->DestroyBody(previous);
        setBody(nullptr);
    }
    b2Body* body = world->CreateBody(&definition);
    body->CreateFixture(&fixture);
    // CreateFixture copies the shape, so the one allocated by createFixtureDef must be freed here.
    delete fixture.shape;
    // Switches off Box2D's own sleeping, which would stop simulating a resting body; it is
    // unrelated to the asleep flag.
    body->SetSleepingAllowed(false);
    setBody(body);
}

// Swaps the body's outline at the node's current scale and keeps the body with its position and
// velocity. With ownShape the fixture gets the full settings initPhysics uses; without it
// friction, restitution and the sensor flag stay as createFixtureDef made them. The first fixture
// in the list is the one replaced, which fits bodies that have one fixture.
void JXPObjectAsset::replaceFixture(const std::shared_ptr<JXModelPolygon>& shape, bool ownShape)
{
    b2Body* body = getBody();
    if (!body || !shape) {
        return;
    }
    b2FixtureDef definition = shape->createFixtureDef(getScaleX(), getScaleY());
    if (!definition.shape) {
        return;  // an outline that makes no shape leaves the fixture as it is
    }
    definition.userData.pointer = userDataOf(this);
    b2Fixture* first = body->GetFixtureList();
    if (ownShape) {
        definition.density = kBodyDensity;
        definition.friction = gameplaySettings->getFriction();
        definition.restitution = gameplaySettings->getRestitution();
        definition.isSensor = collisionType == kNoCollision;
    } else if (first) {
        // Box2D leaves a dynamic body whose fixtures have no density without mass, and gravity
        // then no longer moves it: the swapped-in outline keeps the density of the one it replaces.
        definition.density = first->GetDensity();
    }
    // Comes after the settings above because it overrides them: a character's fixture is solid
    // even when its collision type is kNoCollision.
    if (getType() & kAssetCharacterKind) {
        applyCharacterFilter(definition);
    }
    assert(!body->GetWorld()->IsLocked());
    if (first) {
        // Box2D ends the old fixture's contacts here, so a contact listener can be called from
        // within this line.
        body->DestroyFixture(first);
    }
    body->CreateFixture(&definition);
    delete definition.shape;
}

void JXPObjectAsset::beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag)
{
    (void)contact;
    (void)flag;
    // A copy: a handler may register further callbacks.
    const std::vector<EventCallback> callbacks = eventCallbacks;
    // Handlers run in the order they were added. Since the loop walks the copy, a callback removed
    // by an earlier handler is still called this time. An entry without a target is passed over.
    for (const EventCallback& callback : callbacks) {
        if (callback.kind == kCollisionEvent && callback.target && callback.handler) {
            callback.handler(this, other);
        }
    }
}

void JXPObjectAsset::endContact(JXPObjectAsset* other, b2Contact* contact)
{
    (void)other;
    (void)contact;
}

void JXPObjectAsset::preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)other;
    (void)contact;
    (void)oldManifold;
}

// Keeps the speed and changes the direction, which should have length 1: a velocity of (3, 4)
// turned to (0, 1) becomes (0, 5). A zero vector stops the object for good, as the speed is read
// from the velocity it replaces. move turns the result by the node's rotation.
void JXPObjectAsset::setMoveDirection(const fw::Vec2& direction) { linearVelocity = direction * linearVelocity.length(); }

void JXPObjectAsset::spawnTick() {}

float JXPObjectAsset::getWakeupDistance() const { return kBaseWakeupDistance; }

float JXPObjectAsset::getSleepDistance() const { return 0.0f; }

void JXPObjectAsset::updateCollisionRect() {}

bool JXPObjectAsset::canCollide() const { return true; }

// With the reset option the timer starts from 0 on every call, whether it switches spawning on or
// off or repeats the current setting.
void JXPObjectAsset::setSpawnActive(bool active)
{
    spawnActive = active;
    if (resetTimerOnSpawnActive) {
        spawnTimer = 0.0f;
    }
}

// ---- state animations and animation objects -----------------------------------------------------

JXPAnimationObject* JXPObjectAsset::getCurrentStateAnimation() const
{
    // Null has two causes: there is no current entry, or its node is not an animation object. An
    // entry that has only a shape counts as the first kind of node-less result too.
    JXAnimationNode* node = getCurrentStateNode();
    return node ? node->asAnimationObject() : nullptr;
}

JXAnimationNode* JXPObjectAsset::getCurrentStateNode() const
{
    return currentStateAnimation == stateAnimations.end() ? nullptr : currentStateAnimation->second.animation;
}

// Starts the entry's animation and swaps in its outline; showing it and hiding the previous one is
// left to the callers. An entry without a shape leaves the fixture as it is.
void JXPObjectAsset::makeCurrent(StateAnimations::iterator entry)
{
    currentStateAnimation = entry;
    if (JXAnimationNode* animation = entry->second.animation; animation && entry->first != kNoRestartStateKey) {
        animation->play();
    }
    if (getBody() && entry->second.shape) {
        replaceFixture(entry->second.shape, false);
    }
}

void JXPObjectAsset::addStateAnimation(int state, JXAnimationNode* animation, std::shared_ptr<JXModelPolygon> shape)
{
    if (!animation && !shape) {
        return;
    }
    if (animation) {
        // Taken before leaving the old parent, whose reference may be the last one. It is kept for
        // the map entry, until removeStateAnimation or the destructor releases it.
        animation->retain();
        animation->removeFromParent();
        addChild(animation);
    }
    // multimap::insert places the entry after the existing entries of its key.
    const auto entry = stateAnimations.insert({state, StateAnimation{animation, std::move(shape)}});
    bool becomesCurrent = currentStateAnimation == stateAnimations.end();
    // The lowest key wins, and among equal keys the newest. With key 3 current, adding 2 or
    // another 3 takes over, while adding 4 stays hidden. The entry that loses remains in the map
    // and can become current again.
    if (!becomesCurrent && currentStateAnimation->first >= state) {
        becomesCurrent = true;
        if (JXAnimationNode* previous = currentStateAnimation->second.animation) {
            previous->setVisible(false);
        }
    }
    if (becomesCurrent) {
        makeCurrent(entry);
    } else if (animation) {
        animation->setVisible(false);
    }
    // Looks redundant but passes the object's own visibility on to the current animation, which
    // may have been hidden while another entry was current.
    setVisible(isVisible());
}

void JXPObjectAsset::removeStateAnimation(int state, JXAnimationNode* animation,
                                          const std::shared_ptr<JXModelPolygon>& shape)
{
    if (!animation && !shape) {
        return;
    }
    const auto [first, last] = stateAnimations.equal_range(state);
    const auto found = std::find_if(first, last, [&](const StateAnimations::value_type& entry) {
        // Both parts must match what was given to addStateAnimation; with the right animation but
        // another shape nothing is removed.
        return entry.second.animation == animation && entry.second.shape == shape;
    });
    if (found == last) {
        return;
    }
    if (animation && animation->getParent() == this) {
        animation->removeFromParent();
    }
    // Compared before the erase, which invalidates the iterator if it is the current one.
    const bool wasCurrent = found == currentStateAnimation;
    stateAnimations.erase(found);
    if (animation) {
        // May free the animation, so it comes after the last use of the pointer.
        animation->release();
    }
    if (wasCurrent) {
        // Stays at the end when the remaining entries have keys outside 1 to 4; the object then
        // has no current animation and keeps its present fixture.
        currentStateAnimation = stateAnimations.end();
        if (!stateAnimations.empty()) {
            // Keys 1 to 4 in order; the newest entry of the first key that has one. Key 0 is
            // never picked here.
            for (int key = 1; key <= 4; ++key) {
                const auto range = stateAnimations.equal_range(key);
                if (range.first != range.second) {
                    makeCurrent(std::prev(range.second));
                    break;
                }
            }
        } else {
            // With no entry left, the asset's own outline returns with the full physics settings,
            // in place of the last state's shape.
            const auto model = std::dynamic_pointer_cast<JXModelObjectAsset>(getModel());
            const std::shared_ptr<JXModelAsset> asset = model ? model->getAsset() : nullptr;
            if (asset) {
                replaceFixture(asset->getCollisionShape(), true);
            }
        }
    }
    setVisible(isVisible());
}

void JXPObjectAsset::addAnimationObject(fw::Node* node)
{
    if (!node || animationObjects.count(node) != 0) {
        return;
    }
    node->retain();
    node->removeFromParent();
    addChild(node);
    // The extra reference only bridges the change of parent. Afterwards the child list keeps the
    // node alive, and animationObjects holds no reference of its own.
    node->release();
    if (auto* animation = dynamic_cast<JXPAnimationObject*>(node)) {
        animation->play();
    }
    node->setVisible(true);
    animationObjects.insert(node);
}

void JXPObjectAsset::removeAnimationObject(fw::Node* node)
{
    // The set is asked before the node is touched, so a null or unknown pointer is ignored.
    if (animationObjects.count(node) == 0) {
        return;
    }
    if (node->getParent() == this) {
        node->removeFromParent();
    }
    // Removing the node from its parent may have freed it; the erase uses just the address.
    animationObjects.erase(node);
}

// ---- callbacks and damage -----------------------------------------------------------------------

int JXPObjectAsset::addEventCallback(int kind, fw::Ref* target, EventHandler handler)
{
    eventCallbacks.push_back(EventCallback{kind, target, std::move(handler)});
    // The number of callbacks after adding, so the first gets 1. It does not identify the
    // callback, as removals shift the rest.
    return static_cast<int>(eventCallbacks.size());
}

void JXPObjectAsset::addCollisionCallback(fw::Ref* target, CollisionHandler handler)
{
    addEventCallback(kCollisionEvent, target,
                     [handler = std::move(handler)](JXPObjectAsset* self, JXPObjectAsset* other) { handler(self, other); });
}

// Removes the first entry of this target, whatever its kind, so a target registered twice needs
// two calls.
void JXPObjectAsset::removeEventCallback(fw::Ref* target)
{
    const auto found = std::find_if(eventCallbacks.begin(), eventCallbacks.end(),
                                    [target](const EventCallback& callback) { return callback.target == target; });
    if (found != eventCallbacks.end()) {
        eventCallbacks.erase(found);
    }
}

namespace {

bool hasActivePowerups(const JXPObjectAsset* object)
{
    const auto* character = dynamic_cast<const JXPObjectAssetCharacter*>(object);
    return character && character->hasActivePowerups();
}

struct Damage {
    int amount = 1;
    float delay = 0.0f;
};

// The asset's damage component, or 1 at once; a character asset without one hits for 99 while
// power-ups act on it and not at all otherwise.
Damage damageOf(const JXModelAsset& asset, const JXPObjectAsset* hitter)
{
    Damage damage;
    // The first damage component decides; further ones are ignored.
    if (const auto components = asset.getChildren<JXModelComponentDamage>(); !components.empty()) {
        damage.amount = components.front()->getDamage();
        const auto* delay = components.front()->getAttribute<JXAttributeFloat>("Damage delay");
        damage.delay = delay ? delay->getValue() : 0.0f;
    } else if (asset.typeId() == JXModelAssetCharacter::staticTypeId()) {
        // An amount of 0 makes applyContactDamage stop, so a character without power-ups does no
        // harm by touch.
        damage.amount = hasActivePowerups(hitter) ? 99 : 0;
    }
    return damage;
}

}  // namespace

// Says whether self, the one that hits, may harm other. The rules are not symmetric: a
// kDestroyCollision object hits any character, but a unit only if that unit has
// kDestroyEnemyCollision, and such a unit in turn hits units with kDestroyCollision and not pure
// characters.
bool JXPObjectAsset::destroyRuleHits(const JXPObjectAsset& self, const JXPObjectAsset& other)
{
    const bool selfDead = self.getState() == kStateDead;
    const bool character = (other.getType() & kAssetCharacterKind) != 0;
    const bool unit = (other.getType() & kAssetUnitKind) != 0;
    switch (self.destroyType) {
    case kDestroyCollision:
        return !selfDead && (character || (unit && other.destroyType == kDestroyEnemyCollision));
    case kDestroyEnemyCollision:
        return unit && other.destroyType == kDestroyCollision;
    case kDestroyAllCollision:
        return !selfDead && (character || unit);
    default:
        return false;
    }
}

// Works in one direction, harming other and leaving self alone; for both sides to be hurt it has
// to be called again with the two swapped. Objects spawned by a character take no part on either
// side.
void JXPObjectAsset::applyContactDamage(JXPObjectAsset* self, JXPObjectAsset* other)
{
    if (!self || !other || self->isSpawnedByCharacter() || other->isSpawnedByCharacter() ||
        self->getState() == kStateDead) {
        return;
    }
    const auto model = std::dynamic_pointer_cast<JXModelObjectAsset>(self->getModel());
    const std::shared_ptr<JXModelAsset> asset = model ? model->getAsset() : nullptr;
    if (!asset) {
        return;
    }
    const Damage damage = damageOf(*asset, self);
    // A character with active power-ups takes no contact damage.
    if (damage.amount <= 0 || ((other->getType() & kAssetCharacterKind) && hasActivePowerups(other))) {
        return;
    }
    if (!destroyRuleHits(*self, *other)) {
        return;
    }
    if (JXComponentHealth* health = other->getHealthComponent()) {
        health->damage(damage.amount, damage.delay);
    } else {
        // Without a health component any amount above 0 kills, and the delay is not used. The flag
        // waits for the victim's own update.
        other->killPending = true;
    }
}

// ---- distances ----------------------------------------------------------------------------------

float JXPObjectAsset::distanceAlongGameplay(const fw::Vec2& from, const fw::Vec2& to)
{
    const fw::Vec2 direction = JXPGameplaySettings::getInstance()->getGameplayDirection();
    // Drops the sideways part by projecting the target onto the line. With direction (1, 0), from
    // (100, 50) and to (400, 90), the foot is (400, 50) and the result 300; to (0, 90) gives -100.
    const fw::Vec2 foot = closestPointOnLine(from + direction * kDirectionLineHalf,
                                             from - direction * kDirectionLineHalf, to);
    const fw::Vec2 offset = foot - from;
    const float distance = offset.length();
    const fw::Vec2 unit = offset.getNormalized();
    // The foot lies on the line, so the unit vector points either along the direction or straight
    // against it, and the test only has to tell these two apart. This relies on the gameplay
    // direction having length 1.
    const bool ahead = std::fabs(unit.x - direction.x) <= kDirectionTolerance &&
                       std::fabs(unit.y - direction.y) <= kDirectionTolerance;
    return ahead ? distance : -distance;
}

float JXPObjectAsset::getDistanceAheadOfFocus() const
{
    return distanceAlongGameplay(JXPInputController::getInstance()->getFocusPoint(), getPositionInGameLayer());
}

float JXPObjectAsset::getDistanceFromViewCentre() const
{
    const fw::Node* layer = getGameLayer();
    if (!layer) {
        return 0.0f;
    }
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    // The window's centre in layer coordinates: with a 960 by 640 window and the layer at (-500,
    // 0) it is (980, 320). This takes the layer as shifted only, neither scaled nor turned.
    const fw::Vec2 centre(window.width * 0.5f - layer->getPositionX(), window.height * 0.5f - layer->getPositionY());
    return distanceAlongGameplay(centre, getPosition());
}

fw::Vec2 JXPObjectAsset::getPositionInGameLayer() const
{
    const fw::Node* parent = getParent();
    const fw::Node* layer = getGameLayer();
    // A direct child's position is already in layer coordinates, and without a parent or layer
    // there is nothing to convert through, so the node's own position is returned.
    if (!parent || !layer || parent == layer) {
        return getPosition();
    }
    return layer->convertToNodeSpace(parent->convertToWorldSpace(getPosition()));
}
