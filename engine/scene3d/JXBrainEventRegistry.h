#pragma once
// The process-wide list of (asset entity, brain event) pairs: every asset entity whose physics
// component knows brain events enters one pair per event when it is built and takes them out when
// it dies. The brain-event trigger and go-to components acting globally dispatch through it to
// every entity that knows an event, or only to the entities of one asset.
//
// Entries keep the order they were added; the same pair may stand more than once and is then
// addressed once per entry. A dispatch walks the entries present when it starts, while the
// components it reaches emit signals and run scripts; entities built meanwhile enter at the end
// and wait for the next dispatch. Entities leave the list in their destructor; one freed while a
// dispatch runs (a component it reached let go of it) has its entries emptied instead (no
// entity, no event), so that no walk loses its place, and they are erased when the outermost
// dispatch ends. Every walk passes over empty entries.
// Main thread only.
#include <list>
#include <memory>
#include <string>

class JXComponentPhysics3D;
class JXEntityAssetCc;
class JXModelAsset;
class JXModelBrainEvent;
class JXModelComponentBrainEvent;

class JXBrainEventRegistry {
public:
    struct Entry {
        JXEntityAssetCc* entity;  // not owned: it removes its entries before it dies; null once removed
        std::shared_ptr<JXModelBrainEvent> event;
    };

    // Made on first use and never destroyed.
    static JXBrainEventRegistry* getInstance();

    // Appends the pair; no duplicate test.
    void add(JXEntityAssetCc* entity, std::shared_ptr<JXModelBrainEvent> event);
    // Erases every entry of exactly this entity and this event (empties it while a dispatch runs).
    void remove(JXEntityAssetCc* entity, const std::shared_ptr<JXModelBrainEvent>& event);

    // Every entry of the event (the same model object) whose entity instantiates the asset (every
    // entity for an empty asset), in list order, enters the event on the entity's physics
    // component: unconditionally with ignoreRules, else through the component's request rule.
    // Results are dropped; an entity whose physics component does not know the event is skipped.
    void dispatch(const std::shared_ptr<JXModelBrainEvent>& event, const std::shared_ptr<JXModelAsset>& asset,
                  bool ignoreRules);
    void dispatchNumber(const std::shared_ptr<JXModelBrainEvent>& event, float value,
                        const std::shared_ptr<JXModelAsset>& asset, bool ignoreRules);
    void dispatchString(const std::shared_ptr<JXModelBrainEvent>& event, const std::string& value,
                        const std::shared_ptr<JXModelAsset>& asset, bool ignoreRules);

    // Empty entries stand in it only while a dispatch runs.
    const std::list<Entry>& getEntries() const { return m_entries; }

private:
    JXBrainEventRegistry() = default;

    // Calls enter(physics, brain-event component) for each matching entry whose entity's physics
    // component knows the event, among the entries present when it starts.
    template <class Enter>
    void forEachMatch(const std::shared_ptr<JXModelBrainEvent>& event, const std::shared_ptr<JXModelAsset>& asset,
                      Enter enter);
    // The entry holds the event, and its entity instantiates the asset (any asset when empty).
    static bool matches(const Entry& entry, const std::shared_ptr<JXModelBrainEvent>& event,
                        const std::shared_ptr<JXModelAsset>& asset);

    std::list<Entry> m_entries;
    int m_dispatchDepth = 0;  // dispatches running now (one may run inside another)
};
