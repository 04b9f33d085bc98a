/*
 * Funnels three kinds of signal into one variant value and sends it down one of two routes, chosen
 * by the model's global flag. The alternative held by the variant, not its content, decides which
 * call is made, so a number 0 or an empty text still travels as a value. Both routes rely on
 * trigger having checked the model and its event first.
 */
#include "JXComponentTriggerBrainEvent.h"

#include "JXBrainEventRegistry.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentTriggerBrainEvent.h"
#include "JXPhysicsComponentAccess.h"

void JXComponentTriggerBrainEvent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (value && isAttributeNamed(port, "Enabled")) {
        // A false bool is dropped, and a true one carries no value, hence the monostate.
        trigger(std::monostate{});
    }
}

void JXComponentTriggerBrainEvent::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    // There is no threshold: 0 and negative numbers trigger as well.
    if (isAttributeNamed(port, "Enabled")) {
        trigger(value);
    }
}

void JXComponentTriggerBrainEvent::onStringSignal(JXComponent*, JXBaseAttribute* port, const std::string& value)
{
    if (isAttributeNamed(port, "Enabled")) {
        trigger(value);
    }
}

void JXComponentTriggerBrainEvent::trigger(const Value& value)
{
    auto model = modelCast<JXModelComponentTriggerBrainEvent>(getModel());
    if (!model || !model->getEvent()) {
        return;
    }
    if (model->isGlobal()) {
        triggerGlobally(value);
    } else {
        triggerOnOwnEntity(value);
    }
}

void JXComponentTriggerBrainEvent::triggerGlobally(const Value& value)
{
    // Used without a null check, because trigger returns early when the cast fails or the model
    // has no event.
    auto model = modelCast<JXModelComponentTriggerBrainEvent>(getModel());
    // An "Asset" that names no asset (no number, 0 or less) leaves the dispatch to every entity.
    const std::shared_ptr<JXModelAsset> asset = model->getAsset();
    const bool force = model->isIgnoreRules();
    JXBrainEventRegistry* registry = JXBrainEventRegistry::getInstance();
    // get_if gives null for an alternative that is not held, so at most one of the two tests
    // succeeds and the last branch means no value.
    if (const float* number = std::get_if<float>(&value)) {
        registry->dispatchNumber(model->getEvent(), *number, asset, force);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        registry->dispatchString(model->getEvent(), *text, asset, force);
    } else {
        registry->dispatch(model->getEvent(), asset, force);
    }
}

void JXComponentTriggerBrainEvent::triggerOnOwnEntity(const Value& value)
{
    auto model = modelCast<JXModelComponentTriggerBrainEvent>(getModel());
    JXEntityAssetCc* entity = getEntity();
    JXPhysicsComponentAccess* physics = entity ? entity->getPhysicsAccess() : nullptr;
    // The model's event is only the key; the calls below need the event that this entity's physics
    // component finds for it. Without an entity, a physics component or a match, nothing is
    // triggered.
    const auto event = physics ? physics->findBrainEvent(model->getEvent()) : nullptr;
    if (!event) {
        return;
    }
    const float* number = std::get_if<float>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    // Ignoring the rules calls triggerBrainEvent directly; the other branches go through the
    // request calls, which may refuse.
    if (model->isIgnoreRules()) {
        if (number) {
            physics->triggerBrainEvent(event, *number);
        } else if (text) {
            physics->triggerBrainEvent(event, *text);
        } else {
            physics->triggerBrainEvent(event);
        }
    } else if (number) {
        physics->requestBrainEventNumber(event, *number);
    } else if (text) {
        physics->requestBrainEventString(event, *text);
    } else {
        physics->triggerEvent(event);
    }
}
