/*
 * Turns signals on "Enabled" into calls on the entity's physics component. All three handlers go
 * through target, which returns that component and hands back the event model. A bool passes the
 * model straight on, while a number or text first looks up the matching brain event so that the
 * value can travel with it. If a lookup fails, nothing happens.
 */
#include "JXComponentGotoEvent.h"

#include "JXEntityAssetCc.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentGotoEvent.h"
#include "JXPhysicsComponentAccess.h"

JXPhysicsComponentAccess* JXComponentGotoEvent::target(std::shared_ptr<JXModelBrainEvent>& event) const
{
    auto model = modelCast<JXModelComponentTriggerBrainEvent>(getModel());
    JXEntityAssetCc* entity = getEntity();
    JXPhysicsComponentAccess* physics = entity ? entity->getPhysicsAccess() : nullptr;
    // Written whatever the outcome, so event can be set while the result is null; callers must
    // test the returned pointer.
    event = model ? model->getEvent() : nullptr;
    return physics && physics->hasBrainEvents() && event ? physics : nullptr;
}

void JXComponentGotoEvent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    if (!value || !isAttributeNamed(port, "Enabled")) {
        return;
    }
    if (JXPhysicsComponentAccess* physics = target(event)) {
        physics->triggerBrainEventModel(event);
    }
}

void JXComponentGotoEvent::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    // The value is not tested here, unlike a bool's, so 0 triggers the event too.
    JXPhysicsComponentAccess* physics = isAttributeNamed(port, "Enabled") ? target(event) : nullptr;
    if (auto brainEvent = physics ? physics->findBrainEvent(event) : nullptr) {
        physics->triggerBrainEvent(brainEvent, value);
    }
}

void JXComponentGotoEvent::onStringSignal(JXComponent*, JXBaseAttribute* port, const std::string& value)
{
    std::shared_ptr<JXModelBrainEvent> event;
    JXPhysicsComponentAccess* physics = isAttributeNamed(port, "Enabled") ? target(event) : nullptr;
    // The lookup runs only with a physics component; a model event it does not find ends the
    // signal silently.
    if (auto brainEvent = physics ? physics->findBrainEvent(event) : nullptr) {
        physics->triggerBrainEvent(brainEvent, value);
    }
}
