#pragma once
// Keeps the Box2D body of a 2D asset object turning and moving at a set speed, written in every
// update: "Linear Velocity" per axis in metres per second (an axis of 0 is left to the body) and
// "Angular Velocity" in radians per second (always written). With "Event" "kEventButton" each
// press of any control button (input action 11) multiplies the speed by the multipliers; with
// "kEventCollision" each collision of the owner with a unit whose asset id is "Affected asset"
// does. A static body, or an owner without one, is left alone.
//
// Owner: the JXFieldObject that made the component (setNode); no compound, no signals. Main
// thread only.
#include "JXComponent.h"

class JXFieldObject;
class JXInputControllerAccess;

class JXComponentMotor : public JXComponent {
public:
    JXComponentMotor();
    // Logs "[JXComponentMotor] deallocate" and removes its input callback.
    ~JXComponentMotor() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void setNode(fw::Node* node) override;
    void update(float dt) override;

    // The collision callback: other is a unit of the affected asset.
    void onCollision(JXFieldObject* object, JXFieldObject* other);
    // The velocities times the multipliers.
    void multiplyVelocity();

    fw::Vec2 getVelocity() const { return velocity; }
    float getAngularVelocity() const { return angularVelocity; }

private:
    fw::Vec2 velocity;             // metres per second
    float angularVelocity = 0.0f;  // radians per second
    JXInputControllerAccess* controller = nullptr;  // retained while it holds this component's callback
};
