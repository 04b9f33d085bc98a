#pragma once
// The player's character on a 2D game field: a dynamic Box2D body with the character asset's
// animations (default, shooting, jump, move, and the defeated one built at death), driven by the
// input controller's engine actions, the joystick, the tilt control and power-ups.
//
// All tuning is read from the gameplay settings singleton, into which the constructor copies the
// character asset's gameplay-settings component. Two ways of moving: force movement (the update
// writes the body's velocity from the move direction, the jump force, the bounce and the air
// drag) and "Direct Movement" (a mouse joint pulls the body towards directTarget).
//
// Units: node positions and directTarget in scene points; the body, the settings' forces and
// velocities, "Ground Threshold" and getPhysicsBox in Box2D metres (x 20 gives points).
//
// Slot names of the asset object as this class uses them: setEnabled is setMovementEnabled,
// blocksLight is castsShadow, setSpawnedByCharacter / isSpawnedByCharacter are the animated flag.
//
// Contact handlers (beginContact, preSolve) run inside the world's step: they change no bodies or
// fixtures; the fall and the death mark act in the next update. Main thread only.
#include "JXCharacterGroundAccess.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <unordered_set>

class JXModelAnimation;
class JXModelAssetCharacter;
class JXModelObjectAssetCharacter;
class JXModelSound;
class JXPObjectAssetCharacter;

// The ground probe's ray-cast callback: the nearest fixture that stands for something the
// character can stand on.
class JXPObjectAssetCharacterRaycastCallback : public b2RayCastCallback {
public:
    explicit JXPObjectAssetCharacterRaycastCallback(JXPObjectAssetCharacter* character) : character(character) {}
    ~JXPObjectAssetCharacterRaycastCallback() override = default;

    // -1 (ignore and go on) for a sensor, a fixture without an object, the character itself, or
    // an object that is destroyed on contact (destroy types 1 and 3); otherwise the object is kept
    // and the fraction clips the ray, so the nearest such object wins.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    JXPObjectAsset* hitObject = nullptr;
    JXPObjectAssetCharacter* character = nullptr;
};

class JXPObjectAssetCharacter : public JXPObjectAsset, public JXCharacterGroundAccess {
public:
    // controlFlags
    static constexpr int kFlagJumpHeld = 1;
    static constexpr int kFlagMoving = 2;
    static constexpr int kFlagLeanLeft = 4;
    static constexpr int kFlagLeanRight = 8;
    static constexpr int kFlagGrounded = 16;
    static constexpr int kFlagShooting = 32;
    static constexpr int kFlagBouncePending = 64;

    // States beyond the object's dead (4) and removed (7) ones.
    static constexpr int kStateIdle = 0;
    static constexpr int kStateMoving = 1;
    static constexpr int kStateShooting = 2;
    static constexpr int kStateJumping = 3;

    // Kind 1, collision type 1, destroy type 2, awake; the tuning of the asset's gameplay-settings
    // component copied into the settings; the asset's animations as children (only the default
    // one visible) and its shoot sound. A null model or one without a character asset gives a
    // character without animations or sounds.
    explicit JXPObjectAssetCharacter(std::shared_ptr<JXBaseModelObject> model);
    ~JXPObjectAssetCharacter() override;

    // Overrides, in slot order.
    // Shows the one animation the state and flags choose (see chooseAnimation).
    void setVisible(bool visible) override;
    void update(float dt) override;
    // The character draws nothing itself; its animations are children.
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    // Refused: 4 while power-ups act on the character, anything but 7 after 4, anything after 7.
    void setState(int state) override;
    // The broad-phase box of the first fixture (metres), moved to where the mouse joint pulls;
    // zero without a body or while the body is disabled.
    std::array<float, 4> getPhysicsBox() const override;
    // castsShadow: the asset's "Cast Shadow", never while dead or removed.
    bool blocksLight() const override;
    // setMovementEnabled: with a mouse joint, enabling puts the target at the node and gives the
    // joint its force; disabling leaves the joint powerless.
    void setEnabled(bool enabled) override;
    // The base body made dynamic with the character filter (category 2, mask 1, group -1), the
    // mouse joint of Direct Movement, and the unit that fires the asset's bullets.
    void initPhysics(b2World* world, bool allowSkip) override;
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;
    // Contacts with the character's own bullets and animated objects are disabled; the friction
    // is "Platform Friction" on floors and none against walls.
    void preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    // Nothing while a path carries the character (kind bit 512).
    void setMoveDirection(const fw::Vec2& direction) override;
    // The node position (scene points).
    virtual fw::Vec2 getCharacterPosition() const;

    // Joystick input: a fraction of "Max Speed" per axis.
    void applyAnalogMove(float x, float y);
    // A power-up's push: the body's velocity (metres per second) without Direct Movement.
    void applyPowerupPush(float x, float y);
    void jump();
    void endJump();
    void startLeanLeft() { controlFlags |= kFlagLeanLeft; }
    void stopLeanLeft() { controlFlags &= ~kFlagLeanLeft; }
    void startLeanRight() { controlFlags |= kFlagLeanRight; }
    void stopLeanRight() { controlFlags &= ~kFlagLeanRight; }
    void setShooting(bool shooting);
    // Landing (true) or leaving the ground (false), from the ground probe and from the units and
    // components that carry the character.
    void setGrounded(bool onGround) override;
    // The gameplay settings' "Direct Movement".
    bool usesDirectMovement() const;
    void setDirectTarget(const fw::Vec2& target) { directTarget = target; }
    const fw::Vec2& getDirectTarget() const { return directTarget; }
    // The body to p (scene points) keeping its angle; every body joined to it moves by the same
    // offset. Nothing for a point that is not finite.
    void setBodyPosition(const fw::Vec2& p);

    // Power-ups acting on the character (not owned); while any acts, it cannot die.
    void addActivePowerup(JXPObjectAsset* powerup) { activePowerups.insert(powerup); }
    void removeActivePowerup(JXPObjectAsset* powerup) { activePowerups.erase(powerup); }
    bool hasActivePowerups() const { return !activePowerups.empty(); }
    void clearActivePowerups() { activePowerups.clear(); }

    // Multiplies the lean forces (the tilt control writes it); 1 at construction.
    void setLeanFactor(float factor) { leanFactor = factor; }
    float getLeanFactor() const { return leanFactor; }

    const fw::Vec2& getMoveDirection() const { return moveDirection; }
    int getControlFlags() const { return controlFlags; }
    int getJumpCount() const { return jumpCount; }
    float getJumpTime() const { return jumpTime; }
    float getTiltAngle() const { return tiltAngle; }
    bool isFallPending() const { return fallPending; }
    const fw::Vec2& getPushForce() const { return pushForce; }
    // Null once the world has gone.
    b2MouseJoint* getMouseJoint() const { return world ? mouseJoint : nullptr; }
    b2Body* getAnchorBody() const { return world ? anchorBody : nullptr; }
    JXPAnimationObject* getDefaultAnimation() const { return defaultAnimation; }
    JXPAnimationObject* getShootingAnimation() const { return shootingAnimation; }
    JXPAnimationObject* getJumpAnimation() const { return jumpAnimation; }
    JXPAnimationObject* getDefeatedAnimation() const { return defeatedAnimation; }
    JXPAnimationObject* getMoveAnimation() const { return moveAnimation; }
    JXSound* getShootSound() const { return shootSound; }

private:
    // The placed model as a character model, and its character asset; empty for other models.
    std::shared_ptr<JXModelObjectAssetCharacter> characterModel() const;
    std::shared_ptr<JXModelAssetCharacter> characterAsset() const;

    // The steps of construction.
    void applyAssetSettings();
    void makeAnimations();
    JXPAnimationObject* makeAnimation(const std::shared_ptr<JXModelAnimation>& model, bool visible);

    // The steps of update that need the body.
    void holdJump(b2Body* body, float dt);
    void applyBounce(b2Body* body);
    void probeGround(b2Body* body);
    void lean(b2Body* body);
    void moveDirectly(b2Body* body, float dt);
    void moveByForce(b2Body* body);
    void fall(b2Body* body);
    void syncFixedRotation(b2Body* body);

    // The ground probe's ray through the world; the object it reports, or null.
    JXPObjectAsset* castGroundRay(const b2Vec2& from, const b2Vec2& to);
    // The first fixture rebuilt at the node's scale from the current state animation's shape or
    // the asset's own.
    void rebuildFixtureAtScale();
    // The unit that fires the asset's "Bullet Animation", a child of the character.
    void makeBulletUnit();
    // The steps of setState.
    void die();
    void removeFromPlay();
    // The one of the five animations the state and flags show; null for none, and for a state
    // that changes nothing *keep is set.
    JXPAnimationObject* chooseAnimation(bool* keep) const;
    void destroyMouseJoint();

    JXPAnimationObject* defaultAnimation = nullptr;    // retained, a child
    JXPAnimationObject* shootingAnimation = nullptr;   // retained, a child
    JXPAnimationObject* jumpAnimation = nullptr;       // retained, a child
    JXPAnimationObject* defeatedAnimation = nullptr;   // a child, made at death
    JXPAnimationObject* moveAnimation = nullptr;       // retained, a child
    fw::Vec2 directTarget;
    b2MouseJoint* mouseJoint = nullptr;  // the world's; only with Direct Movement
    b2Body* anchorBody = nullptr;        // the world's static body the joint hangs on
    fw::Vec2 moveDirection;
    fw::Vec2 pushForce;  // velocity change gathered in one update (metres per second)
    int controlFlags = 0;
    float jumpTime = 0.0f;
    int jumpCount = 0;
    fw::Vec2 lastBounceForce;
    float tiltAngle = 0.0f;
    bool fallPending = false;
    std::unordered_set<JXPObjectAsset*> activePowerups;
    b2WorldManifold contactManifold{};
    JXSound* shootSound = nullptr;  // owned
    float leanFactor = 1.0f;
};
