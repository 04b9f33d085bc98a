#include "JXBrainEventRegistry.h"

#include "JXEntityAssetCc.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelEntityAsset.h"
#include "JXPhysicsComponentAccess.h"

JXBrainEventRegistry* JXBrainEventRegistry::getInstance()
{
    static JXBrainEventRegistry* registry = new JXBrainEventRegistry();
    return registry;
}

void JXBrainEventRegistry::add(JXEntityAssetCc* entity, std::shared_ptr<JXModelBrainEvent> event)
{
    m_entries.push_back({entity, std::move(event)});
}

void JXBrainEventRegistry::remove(JXEntityAssetCc* entity, const std::shared_ptr<JXModelBrainEvent>& event)
{
    m_entries.remove_if([&](const Entry& entry) { return entry.entity == entity && entry.event == event; });
}

template <class Enter>
void JXBrainEventRegistry::forEachMatch(const std::shared_ptr<JXModelBrainEvent>& event,
                                        const std::shared_ptr<JXModelAsset>& asset, Enter enter)
{
    if (!event) {
        return;  // the entries of brain-event components without an event match no dispatch
    }
    // The list may grow while the components run (an entity built meanwhile registers); new
    // entries at the end are reached too, as the walk goes on.
    for (const Entry& entry : m_entries) {
        if (entry.event != event) continue;
        if (asset) {
            const auto model = modelCast<JXModelEntityAsset>(entry.entity->getModel());
            if (!model || model->getAsset() != asset) continue;
        }
        JXPhysicsComponentAccess* physics = entry.entity->getPhysicsAccess();
        if (!physics) continue;
        if (const std::shared_ptr<JXModelComponentBrainEvent> brainEvent = physics->findBrainEvent(event)) {
            enter(*physics, brainEvent);
        }
    }
}

void JXBrainEventRegistry::dispatch(const std::shared_ptr<JXModelBrainEvent>& event,
                                    const std::shared_ptr<JXModelAsset>& asset, bool ignoreRules)
{
    forEachMatch(event, asset, [ignoreRules](JXPhysicsComponentAccess& physics, const auto& brainEvent) {
        if (ignoreRules) {
            physics.triggerBrainEvent(brainEvent);
        } else {
            physics.triggerEvent(brainEvent);
        }
    });
}

void JXBrainEventRegistry::dispatchNumber(const std::shared_ptr<JXModelBrainEvent>& event, float value,
                                          const std::shared_ptr<JXModelAsset>& asset, bool ignoreRules)
{
    forEachMatch(event, asset, [ignoreRules, value](JXPhysicsComponentAccess& physics, const auto& brainEvent) {
        if (ignoreRules) {
            physics.triggerBrainEvent(brainEvent, value);
        } else {
            physics.requestBrainEventNumber(brainEvent, value);
        }
    });
}

void JXBrainEventRegistry::dispatchString(const std::shared_ptr<JXModelBrainEvent>& event, const std::string& value,
                                          const std::shared_ptr<JXModelAsset>& asset, bool ignoreRules)
{
    forEachMatch(event, asset, [ignoreRules, &value](JXPhysicsComponentAccess& physics, const auto& brainEvent) {
        if (ignoreRules) {
            physics.triggerBrainEvent(brainEvent, value);
        } else {
            physics.requestBrainEventString(brainEvent, value);
        }
    });
}
