#pragma once
// What the 3D screen's entities, the brain-event registry and the 3D movement and brain-event
// components need of an entity's 3D physics component: its rigid body and its brain events.
// Main thread only.
//
// Implemented by the 3D physics component (JXComponentPhysics3D, physics3d); nothing is
// installed: a compound finds it among its components by casting.
#include <memory>
#include <string>

class JXComponentPhysics3D;
class JXModelBrainEvent;
class JXModelComponentBrainEvent;
class btRigidBody;

class JXPhysicsComponentAccess {
public:
    virtual ~JXPhysicsComponentAccess() = default;

    // The component itself, for callers that include its class.
    virtual JXComponentPhysics3D* asPhysicsComponent() = 0;
    // Null while there is no body.
    virtual btRigidBody* getRigidBody() const = 0;

    // The model has at least one brain-event child.
    virtual bool hasBrainEvents() const = 0;
    // The first brain-event child whose event is that very model; empty for a null model.
    virtual std::shared_ptr<JXModelComponentBrainEvent> findBrainEvent(
        const std::shared_ptr<JXModelBrainEvent>& event) const = 0;
    // Start the event without any check (with no value, a number or a text); nothing for a null
    // event.
    virtual void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event) = 0;
    virtual void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event, float value) = 0;
    virtual void triggerBrainEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                   const std::string& value) = 0;
    // findBrainEvent, then triggerBrainEvent without a value when found.
    virtual void triggerBrainEventModel(const std::shared_ptr<JXModelBrainEvent>& event) = 0;
    // Requests under the priority rules and the script callbacks; true when the event started.
    virtual bool triggerEvent(const std::shared_ptr<JXModelComponentBrainEvent>& event) = 0;
    virtual bool requestBrainEventNumber(const std::shared_ptr<JXModelComponentBrainEvent>& event, float value) = 0;
    virtual bool requestBrainEventString(const std::shared_ptr<JXModelComponentBrainEvent>& event,
                                         const std::string& value) = 0;
};
