#include "JXBrainEventRegistry.h"

#include "JXEntityAssetCc.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelEntityAsset.h"
#include "JXPhysicsComponentAccess.h"

#include <iterator>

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
    const auto isPair = [&](const Entry& entry) { return entry.entity == entity && entry.event == event; };
    if (m_dispatchDepth == 0) {
        m_entries.remove_if(isPair);
        return;
    }
    for (Entry& entry : m_entries) {
        if (isPair(entry)) entry = Entry{nullptr, nullptr};
    }
}

template <class Enter>
void JXBrainEventRegistry::forEachMatch(const std::shared_ptr<JXModelBrainEvent>& event,
                                        const std::shared_ptr<JXModelAsset>& asset, Enter enter)
{
    if (!event || m_entries.empty()) {
        return;  // the entries of brain-event components without an event match no dispatch
    }
    // Only the entries present when the dispatch starts. The components it reaches may build
    // entities (a spawner of the same asset), which register at the end of the list: they get
    // later dispatches, once their components have been initialised and started. They may also
    // free entities: no entry is erased while a dispatch runs, so the walk and its last entry stay
    // in the list, and the freed entities' entries are passed over, empty.
    ++m_dispatchDepth;
    const auto last = std::prev(m_entries.end());
    for (auto entry = m_entries.begin();; ++entry) {
        if (entry->entity && matches(*entry, event, asset)) {
            JXPhysicsComponentAccess* physics = entry->entity->getPhysicsAccess();
            const std::shared_ptr<JXModelComponentBrainEvent> brainEvent =
                physics ? physics->findBrainEvent(event) : nullptr;
            if (brainEvent) {
                enter(*physics, brainEvent);
            }
        }
        if (entry == last) {
            break;
        }
    }
    if (--m_dispatchDepth == 0) {
        m_entries.remove_if([](const Entry& entry) { return !entry.entity; });
    }
}

bool JXBrainEventRegistry::matches(const Entry& entry, const std::shared_ptr<JXModelBrainEvent>& event,
                                   const std::shared_ptr<JXModelAsset>& asset)
{
    if (entry.event != event) {
        return false;
    }
    if (!asset) {
        return true;
    }
    const auto model = modelCast<JXModelEntityAsset>(entry.entity->getModel());
    return model && model->getAsset() == asset;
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
