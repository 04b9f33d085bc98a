#include "JXComponentGotoEvent.h"

#include "JXComponentPhysics3D.h"
#include "JXEntityAssetCc.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentGotoEvent.h"

JXComponentPhysics3D* JXComponentGotoEvent::target(std::shared_ptr<JXModelBrainEvent>& event) const
{
    auto model = modelCast<JXModelComponentTriggerBrainEvent>(getModel());
    JXEntityAssetCc* entity = getEntity();
    JXComponentPhysics3D* physics = entity ? entity->getPhysicsComponent() : nullptr;
    event = model ? model->getEvent() : nullptr;
    return physics && physics->hasBrainEvents() && event ? physics : nullptr;
}

void JXComponentGotoEvent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    if (!value || !isAttributeNamed(port, "Enabled")) {
        return;
    }
    if (JXComponentPhysics3D* physics = target(event)) {
        physics->triggerBrainEventModel(event);
    }
}

void JXComponentGotoEvent::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    JXComponentPhysics3D* physics = isAttributeNamed(port, "Enabled") ? target(event) : nullptr;
    if (auto brainEvent = physics ? physics->findBrainEvent(event) : nullptr) {
        physics->triggerBrainEvent(brainEvent, value);
    }
}

void JXComponentGotoEvent::onStringSignal(JXComponent*, JXBaseAttribute* port, const std::string& value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    JXComponentPhysics3D* physics = isAttributeNamed(port, "Enabled") ? target(event) : nullptr;
    if (auto brainEvent = physics ? physics->findBrainEvent(event) : nullptr) {
        physics->triggerBrainEvent(brainEvent, value);
    }
}
