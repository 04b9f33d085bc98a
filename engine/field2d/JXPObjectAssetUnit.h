#pragma once
// A placed unit of the 2D game field: decorations, platforms, physics props, enemies, bullets and
// wheels, made by the asset object factory from a unit model whose asset is an obstacle (and by
// the player character for its shots). On top of the asset base it shows two animations (idle
// while alive, defeated after death), reads its model's types into the base rules, starts its
// motion when it wakes up, lets objects through its one-way side, spawns copies of itself in
// spawner mode and applies the position and rotation changes logic objects leave for it.
//
// Kind 2; every copy a spawner makes adds 16. A unit model with a spawner component makes a unit
// in spawner mode (setSpawnedByCharacter, the slot of the animated flag): its animations stay
// hidden and it spawns while its spawner is active (at once, or on an action of the input
// controller), awake and at most once per "Spawn Rate" seconds (drawn anew at every spawn).
// Copies never spawn and are removed as soon as they leave the view.
//
// Random draws r = 2 x fw::rand() / 32767 - 1. Units: node positions in scene points, the body in
// metres (x 0.05); model velocities in 1/32 point per second. Main thread only; contact handlers
// run inside the world's step and only set flags that the next update reads.
#include "JXPObjectAsset.h"
#include "base/Rect.h"

#include <memory>
#include <string>
#include <vector>

class JXBaseModelObjectAssetUnit;
class JXModelAnimation;
class JXPAnimationObject;
class JXSound;

class JXPObjectAssetUnit : public JXPObjectAsset {
public:
    static constexpr int kKind = 2;
    // Added to the kind bits of every copy a spawner makes.
    static constexpr int kSpawnedCopyKind = 16;

    // Applied by the next update ("kAdd", "kMultiply", "kReplace"; another text leaves the value).
    struct PendingChange {
        float value = 0.0f;
        std::string operation = "kNone";
    };

    explicit JXPObjectAssetUnit(std::shared_ptr<JXBaseModelObject> model);
    // Leaves the input controller's action lists, releases both animations, deletes the wake-up
    // sound.
    ~JXPObjectAssetUnit() override;

    // Shows the idle animation (alive) or the defeated one (dead) while no state animation is
    // current; a spawner hides both. A spawned copy made invisible goes to state 7.
    void setVisible(bool visible) override;
    void update(float dt) override;
    // 4: the defeated animation replaces the idle one (without one, straight to 7), the death
    // sound plays once. 7: off the action lists, defeated animation gone, wake-up sound stopped.
    void setState(int state) override;
    // The rectangle of the idle animation, centred on the unit's position in the game layer.
    fw::Rect getFieldRect() const override;
    // Wake-up: nothing in state 7, when awake or without a body; plays the wake-up sound and lets
    // the next update start a static mover's motion.
    void trigger() override;
    // Spawner mode on or off (by the model's "Spawn Action").
    void setSpawnedByCharacter(bool spawner) override;
    // With bit 16 the units among the idle animation's objects leave spawner mode.
    void setType(int kindBits) override;
    void setOpacity(float opacity) override;
    // Whether the unit collides (collision type not 0).
    bool blocksLight() const override;
    // No body without an idle animation; a spawner's fixture is a sensor.
    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;
    void endContact(JXPObjectAsset* other, b2Contact* contact) override;
    void preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    // One copy of the unit's own model, when the timer has run down and a game field runs with
    // its world outside a step; refused spawns are retried on later frames.
    void spawnTick() override;
    float getWakeupDistance() const override;
    float getSleepDistance() const override;
    void updateCollisionRect() override;
    // The result of the last one-way test.
    bool canCollide() const override;

    // Changes left by logic objects; a second call before the next update replaces the first.
    void setPendingX(float value, const std::string& operation);
    void setPendingY(float value, const std::string& operation);
    void setPendingRotation(float value, const std::string& operation);

    JXPAnimationObject* getIdleAnimation() const { return idleAnimation; }
    JXPAnimationObject* getDefeatedAnimation() const { return defeatedAnimation; }
    const fw::Rect& getLocalRect() const { return localRect; }
    bool isStartPending() const { return startPending; }
    const std::vector<int>& getPassThroughIds() const { return passThroughIds; }
    JXSound* getWakeUpSound() const { return wakeUpSound; }
    int getWakeupType() const { return wakeupType; }
    int getSleepType() const { return sleepType; }
    bool isSpawnActive() const { return spawnActive; }
    float getSpawnTimer() const { return spawnTimer; }
    bool isResetTimerOnSpawnActive() const { return resetTimerOnSpawnActive; }

private:
    // The steps of construction.
    JXPAnimationObject* makeAnimation(const std::shared_ptr<JXModelAnimation>& animation);
    void drawMotion();
    void readTypes();

    // The steps of update.
    void advanceAnimations(float dt);
    void startMotion();
    void applyPendingChanges();

    // Contacts.
    // The contact's normal pointing from this body to the other, in this body's frame.
    b2Vec2 contactNormal(b2Contact* contact) const;
    bool passesOneWay(const JXPObjectAsset& other, b2Vec2 normal) const;
    // The ground flag of the character-side objects joined to this unit's body.
    void setJoinedGroundContact(bool onGround) const;

    // The placed unit model; null for a model of another class.
    std::shared_ptr<JXBaseModelObjectAssetUnit> unitModel() const;
    void showAnimations(bool idle, bool defeated);

    JXPAnimationObject* idleAnimation = nullptr;      // retained; a child while alive
    JXPAnimationObject* defeatedAnimation = nullptr;  // retained; a child while dead
    fw::Rect localRect;
    bool startPending = false;
    bool lastOneWayResult = true;
    std::vector<int> passThroughIds;  // model ids
    PendingChange pendingX;
    PendingChange pendingY;
    PendingChange pendingRotation;
    JXSound* wakeUpSound = nullptr;  // owned
};
