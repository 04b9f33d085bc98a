#pragma once
// Base of every game-field object built from a placed asset (power-ups, the character, actors,
// units, teleports, mirrors, lights, logic objects, trails, flags, paths, particles, gatekeepers,
// screen jumps, camera triggers). On top of JXPObject it brings what concerns play: a Box2D body
// with one fixture built from the asset's collision shape, the collision, destroy, wake-up and
// sleep rules, self-driven linear movement, an idle sound whose volume follows the distance to the
// view, the asset's behaviour components, display animations per object state (which also swap
// the collision fixture), free-standing animation nodes, and callbacks other objects register for
// its collisions and its removal.
//
// JXPObject's slots carry the names they were built with; here they mean:
//   trigger / isTriggered                      wakeUp / awake
//   setSpawnedByCharacter / isSpawnedByCharacter  setAnimated / animated
//   blocksLight                                castsShadow
//   setEnabled / isEnabled                     setMovementEnabled / movementEnabled
//   markForDeath (here)                        sets killPending
//   asleep (here)                              the object travelled its sleep distance
//
// Units: node positions in scene points; the body in Box2D metres (x 0.05); model velocities in
// 1/32 point per second (x 32 gives points, x 1.6 metres per second), model angular velocities
// x 0.03125 in radians per second. Every write into the body goes through JXPBodyWrites, which
// keeps values that are not finite out of Box2D.
//
// Bodies are created and destroyed only in updates, initPhysics and the destructor, never inside
// the world's step (contact handlers defer through pendingState and killPending). Main thread only.
#include "JXFieldObject.h"
#include "base/Vec2.h"

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class JXModel;
class JXModelPolygon;
class JXPAnimationObject;
class JXPGameplaySettings;
class JXSound;

namespace fw {
class Ref;
}

class JXPObjectAsset : public JXFieldObject {
public:
    // Called with (the reporting object, the other object or null).
    using EventHandler = std::function<void(JXPObjectAsset* self, JXPObjectAsset* other)>;
    // Makes the game-field object of a placed-object model; see create.
    using Factory = std::function<JXPObjectAsset*(const std::shared_ptr<JXModel>& model)>;

    static constexpr int kRemovalEvent = 0;
    static constexpr int kCollisionEvent = 1;

    // collisionType
    static constexpr int kNoCollision = 0;
    static constexpr int kCharacterCollision = 1;
    // destroyType
    static constexpr int kDestroyNo = 0;
    static constexpr int kDestroyCollision = 1;
    static constexpr int kDestroyEnemyCollision = 2;
    static constexpr int kDestroyAllCollision = 3;
    // wakeupType
    static constexpr int kNoWakeup = 0;
    static constexpr int kTimeBasedWakeup = 1;
    static constexpr int kCollisionBasedWakeup = 2;
    // sleepType
    static constexpr int kNoSleep = 0;
    static constexpr int kDistanceBasedSleep = 1;

    // Sound kind of idle sounds (JXSound kinds).
    static constexpr int kIdleSoundKind = 1;
    // The state key that never restarts its animation (rotation-mapped animations).
    static constexpr int kNoRestartStateKey = 3;

    // The one factory from a placed-object model to its game-field object, autoreleased; null for
    // a null model, a class that makes no game-field object, or a model its rules decline (a unit
    // without an obstacle asset, a power-up that loses its appearance draw, a character whose
    // asset has no valid collision shape). A character it makes joins the input controller.
    static JXPObjectAsset* create(const std::shared_ptr<JXModel>& model);
    // While a function is set, create asks it instead (tests stand in objects they control); an
    // empty function restores the factory.
    static void setFactory(Factory factory);

    // Placed at time 0 and state 0 of the model, with its idle sound (not playing) and the
    // runtime components of its asset. A null model gives a bare object.
    explicit JXPObjectAsset(std::shared_ptr<JXBaseModelObject> model);
    // setState(7) first (components told, idle sound stopped, removal callbacks run), then the
    // body destroyed through its world, the idle sound deleted.
    ~JXPObjectAsset() override;

    // The four overridden operations (with the destructor).
    // The node's, then the current state animation's node follows.
    void setVisible(bool visible) override;
    void update(float dt) override;
    void setState(int state) override;

    // The fifteen new virtual operations, in this order.
    virtual void setBody(b2Body* body);
    // Stores the world and builds the static body of the asset's collision shape; no body at a
    // zero or non-finite transform, without a usable shape, or (with allowSkip) for an object
    // that could never collide, destroy, move or animate.
    virtual void initPhysics(b2World* world, bool allowSkip);
    // Runs the collision callbacks in registration order, with (this, other). Inside the world's
    // step: handlers must not create or destroy bodies.
    virtual void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag);
    // The fixtures stopped touching (also when a body is destroyed): nothing here.
    virtual void endContact(JXPObjectAsset* other, b2Contact* contact);
    // Before the solver at every step while touching: nothing here.
    virtual void preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold);
    // linearVelocity := direction x its current length.
    virtual void setMoveDirection(const fw::Vec2& direction);
    virtual void spawnTick();
    // Scene points ahead of the focus point below which the object wakes: 1000.
    virtual float getWakeupDistance() const;
    // Scene points of travel after which a distance sleeper sleeps: 0.
    virtual float getSleepDistance() const;
    virtual void updateCollisionRect();
    virtual bool canCollide() const;
    // Entries per state key, insertion order kept among equal keys; the lowest key shown wins,
    // the newest among equal keys. A null animation or shape is allowed, not both.
    void addStateAnimation(int state, JXAnimationNode* animation, std::shared_ptr<JXModelPolygon> shape) override;
    void removeStateAnimation(int state, JXAnimationNode* animation,
                              const std::shared_ptr<JXModelPolygon>& shape) override;
    virtual void addAnimationObject(fw::Node* node);
    virtual void removeAnimationObject(fw::Node* node);

    // kind: kCollisionEvent or kRemovalEvent; target: the object the handler belongs to (not
    // retained). Returns the new number of callbacks.
    int addEventCallback(int kind, fw::Ref* target, EventHandler handler);
    // Removes the first callback of the target only.
    void removeEventCallback(fw::Ref* target);

    // The contact damage rules between a hitting object and the object touched.
    static void applyContactDamage(JXPObjectAsset* self, JXPObjectAsset* other);

    // Scene points along the gameplay direction from the input controller's focus point to the
    // object; negative behind it.
    float getDistanceAheadOfFocus() const;
    // The same from the view's centre; 0 outside a game layer.
    float getDistanceFromViewCentre() const;
    // The idle-sound step of update (the field also runs it on its own while the game is over).
    // Virtual so that test objects can count it.
    virtual void updateLoopSoundVolume(float dt);
    // The node position in the game layer's space.
    fw::Vec2 getPositionInGameLayer() const;
    // The field's world is going while this object lives on: the object forgets its body and the
    // world without touching Box2D.
    void detachFromWorld();

    int getCollisionType() const { return collisionType; }
    int getDestroyType() const { return destroyType; }
    // 3 for a decoration.
    int getObjectType() const { return objectType; }
    const fw::Vec2& getLinearVelocity() const { return linearVelocity; }
    void setLinearVelocity(const fw::Vec2& velocity) { linearVelocity = velocity; }
    float getAngularVelocity() const { return angularVelocity; }
    void setAngularVelocity(float velocity) { angularVelocity = velocity; }
    bool isLinearMovement() const { return linearMovement; }
    bool isFollowsNode() const { return followsNode; }
    void setFollowsNode(bool follows) { followsNode = follows; }
    int getLevelSectionId() const { return levelSectionId; }
    void setLevelSectionId(int id) { levelSectionId = id; }
    void markForDeath() override { killPending = true; }
    bool isKillPending() const { return killPending; }
    void setSpawnActive(bool active);
    bool isAsleep() const override { return asleep; }
    float getTravelledDistance() const { return travelledDistance; }
    b2World* getWorld() const { return world; }
    JXSound* getIdleSound() const { return idleSound; }
    // The animation of the current state entry; null when none is current or it has none.
    JXPAnimationObject* getCurrentStateAnimation() const;
    JXAnimationNode* getCurrentStateNode() const override;
    const std::unordered_set<fw::Node*>& getAnimationObjects() const override { return animationObjects; }
    // A collision callback (kCollisionEvent) of the handler.
    void addCollisionCallback(fw::Ref* target, CollisionHandler handler) override;

protected:
    struct StateAnimation {
        JXAnimationNode* animation = nullptr;  // retained while in the map (also a child)
        std::shared_ptr<JXModelPolygon> shape;
    };
    using StateAnimations = std::multimap<int, StateAnimation>;

    JXPGameplaySettings* gameplaySettings = nullptr;
    int collisionType = kNoCollision;
    int destroyType = kDestroyNo;
    int wakeupType = kNoWakeup;
    int sleepType = kNoSleep;
    float angularVelocity = 0.0f;
    fw::Vec2 linearVelocity;
    bool linearMovement = false;
    bool asleep = false;
    float travelledDistance = 0.0f;
    bool followsNode = false;
    bool spawnActive = false;
    float spawnTimer = 0.0f;
    bool resetTimerOnSpawnActive = true;
    int levelSectionId = 0;
    int objectType = 0;
    bool killPending = false;
    StateAnimations stateAnimations;
    StateAnimations::iterator currentStateAnimation;
    std::unordered_set<fw::Node*> animationObjects;  // children, not retained
    b2World* world = nullptr;                       // not owned: the field's
    JXSound* idleSound = nullptr;                   // owned

private:
    struct EventCallback {
        int kind = 0;
        fw::Ref* target = nullptr;  // not retained
        EventHandler handler;
    };

    // The steps of construction.
    void placeFromModel();
    void makeIdleSound();
    void makeComponents();

    // The steps of update after the object update and the idle sound.
    void wakeUpNearFocus();
    void fallAsleepAfterTravel();
    void move(float dt);
    void scaleVelocity();

    // Step 4 of the contact damage: whether self's destroy rule reaches other.
    static bool destroyRuleHits(const JXPObjectAsset& self, const JXPObjectAsset& other);
    // The distance from point F along the gameplay direction to point P (negative behind F).
    static float distanceAlongGameplay(const fw::Vec2& from, const fw::Vec2& to);
    // Replaces the body's first fixture by one built from shape at the object's scale; nothing
    // when the shape makes none. ownShape: the fallback to the asset's own shape (density, the
    // settings' friction and restitution, a sensor without collision).
    void replaceFixture(const std::shared_ptr<JXModelPolygon>& shape, bool ownShape);
    // Shows the entry's animation (restarted unless its key never restarts) and gives the body
    // its shape.
    void makeCurrent(StateAnimations::iterator entry);
    void destroyBody();

    std::vector<EventCallback> eventCallbacks;
};
