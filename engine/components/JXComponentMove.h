#pragma once
// Gives a 2D asset object a velocity while it moves: in every update the owner's Box2D body gets
// the stored velocity on each axis "Linear Velocity" gives (metres per second) and the stored
// angular velocity when "Angular Velocity" is given (radians per second); the other axes stay the
// body's. While moving the component shows its animation as the owner's state animation of key 4
// (with "Collision Shape" as its outline), suspends the owner's own motion and stops after
// "Timeout" seconds when that is above 0, one update after the time ran out.
//
// Moving starts by the control "Event" designates (JXControlDesignation), by a collision
// ("kEventCollision", filtered by "Affected asset") or once in the first update ("kEventStart").
// A press or a collision first stops every move component of the owner (the others after one
// last update), so the object moves one way at a time; a start waits while an iso-jump of the
// owner is in the air. The velocity is computed once per start from "Mathematical Operation":
// "kAdd" adds to and "kMultiply" multiplies the body's velocity at the start, anything else
// replaces it. A dead or removed owner (state 4 or 7) can neither start nor stop through
// setMoving; death stops the component through onOwnerStateChange (its sound plays on).
//
// Owner: the JXFieldObject that made the component; no compound, no signals. The owner's
// activated flag is JXPObject::isTriggered, its own motion JXPObject::isEnabled and its finished
// travel JXFieldObject::isAsleep. Main thread only.
#include "JXAnimationNode.h"
#include "JXComponent.h"
#include "JXDesignatedControl.h"

#include <memory>

class JXModelPolygon;
class JXPAnimationObject;
class JXFieldObject;
class JXSound;

class JXComponentMove : public JXComponent {
public:
    static constexpr int kStateKey = 4;
    // mode
    static constexpr int kReplace = 0;
    static constexpr int kAdd = 1;
    static constexpr int kMultiply = 2;

    JXComponentMove();
    // Removes its input callbacks, releases the animation node and deletes its sound.
    ~JXComponentMove() override;

    // Registers the designated control's callbacks; mode and sound.
    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    // The hidden animation node, the collision callback or the start request of "kEventStart".
    void setNode(fw::Node* node) override;
    void onOwnerStateChange() override;
    // The requests in the order stop-others, start, stop; then the velocity and the timeout.
    void update(float dt) override;
    // setMoving(active, false).
    void setActive(bool active) override;

    // Starts or stops moving; keepCurrentVelocity takes the body's velocity as it is (the game
    // field's copy of an object's component states).
    void setMoving(bool moving, bool keepCurrentVelocity);
    bool isMoving() const { return isActive(); }
    // The stored velocities from the body's and the model's (see the header).
    void computeVelocity(bool keepCurrentVelocity);

    // Input-controller callbacks; node: the control that acted.
    void onControlPressed(fw::Node* node);
    void onControlReleased(fw::Node* node);
    // The owner's collision callback.
    void onCollision(JXFieldObject* object, JXFieldObject* other);

    int getMode() const { return mode; }
    fw::Vec2 getVelocity() const { return velocity; }
    float getStoredAngularVelocity() const { return angularVelocity; }
    JXPAnimationObject* getAnimationNode() const
    {
        return animationNode ? animationNode->asAnimationObject() : nullptr;
    }
    bool hasStartRequest() const { return startRequest; }

private:
    JXFieldObject* getOwner() const;
    bool animationHasFrames() const;
    std::shared_ptr<JXModelPolygon> collisionShape() const;
    std::shared_ptr<JXModelPolygon> ownerShape() const;
    bool ownerInTheAir() const;
    void stopEveryMove(float dt);
    void writeVelocity(float dt);
    void startMoving(JXFieldObject& owner, bool keepCurrentVelocity);
    void stopMoving(JXFieldObject& owner);
    void requestStartStoppingOthers();

    int mode = kReplace;
    JXAnimationNode* animationNode = nullptr;  // retained
    float remainingTime = 0.0f;                   // seconds
    bool startRequest = false;
    bool stopOthersRequest = false;
    bool stopRequest = false;
    fw::Vec2 velocity;             // metres per second
    float angularVelocity = 0.0f;  // radians per second
    JXSound* sound = nullptr;      // owned
    JXDesignatedControl control;
};
