// The brain-event registry: the pairs asset entities enter and leave, and the three dispatches
// (by event, by asset, in registration order, with or without the request rule).
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXBrainEventRegistry.h"
#include "JXComponentFactory.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentSpawner.h"
#include "fixtures/JXRecordingModel.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

// Builds assets whose physics model carries brain-event components, places them as entities on the
// screen, and compares what the registry holds and whom a dispatch asks. The registry is reached
// through getInstance(), so the tests count entries per entity and not in total. Dispatches that
// follow the request rule show up as labels in `asked`, in the order the entities were reached;
// those that ignore it are checked through the current event or a signal count.
class BrainEventRegistry : public PhysicsComponentScreen {
protected:
    // A brain-event component of the event (none when null) under the physics model.
    static std::shared_ptr<JXModelComponentBrainEvent> addEvent(const std::shared_ptr<JXModelComponentPhysics3D>& physics,
                                                                const std::shared_ptr<JXModelBrainEvent>& event,
                                                                const std::string& name, float priority = 1.0f)
    {
        auto component = JXModelComponentBrainEvent::create();
        component->setName(name);
        // Component and port share the name, by which the tests later reach the event, as in
        // addBrainEventCallback("E") and getAttribute("Split").
        component->getEventPort()->setName(name);
        // With a null event the port stays unset, yet the component still brings its entity an
        // entry, one whose event is null.
        if (event) component->getEventPort()->setValue(event);
        set<JXAttributeFloat>(component, "Priority", priority);
        set<JXAttributeBool>(component, "Self-Interruptible", true);
        physics->addChild(component);
        return component;
    }
    // An entity of the asset whose physics model knows the event; every request for it asks a
    // callback that logs the label and answers `answer`.
    JXEntityAssetCc* entityKnowing(const std::shared_ptr<JXModelAsset>& asset, const std::string& label)
    {
        JXEntityAssetCc* entity = entityOf(asset);
        // The callback sits on this entity's own physics component, not on the shared model, so
        // two entities of one asset log different labels.
        physicsOf(entity)->addBrainEventCallback("E", [this, label](bool release) {
            // The callback also runs for releases; logging only requests keeps it at one label per
            // request.
            if (!release) asked.push_back(label);
            return answer;
        });
        return entity;
    }
    std::shared_ptr<JXModelAsset> assetKnowingE()
    {
        // Each call makes a new asset around the same eventE, so two such assets differ for a
        // dispatch only by its asset filter.
        auto physics = physicsModel("kNone");
        addEvent(physics, eventE, "E");
        auto asset = JXModelAsset::create();
        asset->addChild(physics);
        return asset;
    }
    int entriesOf(const JXEntityAssetCc* entity) const
    {
        int count = 0;
        // Each match adds 1, so a pair entered twice counts as 2. The pointer is compared but not
        // followed, which lets tests ask about an entity already freed.
        for (const auto& entry : registry->getEntries()) count += entry.entity == entity;
        return count;
    }

    JXBrainEventRegistry* registry = JXBrainEventRegistry::getInstance();
    std::shared_ptr<JXModelBrainEvent> eventE = JXModelBrainEvent::create();
    std::vector<std::string> asked;  // outlives the entities' callbacks
    // Read through `this` when a callback runs, so a test can change it after the callbacks are
    // registered.
    bool answer = true;
};

}  // namespace

TEST_F(BrainEventRegistry, AnEntityEntersOnePairPerEventAndLeavesWithIt)
{
    auto physics = physicsModel("kNone");
    auto eventF = JXModelBrainEvent::create();
    addEvent(physics, eventE, "E");
    addEvent(physics, eventF, "F");
    addEvent(physics, nullptr, "Unset");
    auto asset = JXModelAsset::create();
    asset->addChild(physics);
    JXEntityAssetCc* entity = entityOf(asset);
    JXEntityAssetCc* plain = entityWith(physicsModel("kNone"));

    std::vector<std::shared_ptr<JXModelBrainEvent>> events;
    for (const auto& entry : registry->getEntries()) {
        if (entry.entity == entity) events.push_back(entry.event);
    }
    // The entries follow the order in which the components were added, with the unset event last
    // as null.
    EXPECT_EQ(events, (std::vector<std::shared_ptr<JXModelBrainEvent>>{eventE, eventF, nullptr}));
    EXPECT_EQ(entriesOf(plain), 0) << "no brain events, no entries";
    registry->dispatch(nullptr, nullptr, true);  // the unset event's entry matches nothing

    // Releases the pool's pending references first, so that they can't keep the entity alive past
    // its removal; the entries must be gone right after it.
    fw::AutoreleasePool::getInstance().clear();
    screen->removeEntity(entity, true);
    EXPECT_EQ(entriesOf(entity), 0);
}

TEST_F(BrainEventRegistry, DispatchesReachTheEntitiesOfTheEventAndAssetInRegistrationOrder)
{
    auto assetX = assetKnowingE();
    auto assetY = assetKnowingE();
    JXEntityAssetCc* x1 = entityKnowing(assetX, "x1");
    JXEntityAssetCc* y1 = entityKnowing(assetY, "y1");
    entityKnowing(assetX, "x2");

    // The cases share one registry and run in order: the seventh adds an entry that the eighth
    // relies on. Registering y1 between x1 and x2 shows that the order is not grouped by asset.
    struct Case {
        const char* what;
        std::function<void()> dispatch;
        std::vector<std::string> asked;
    } cases[] = {
        {"any asset", [&] { registry->dispatch(eventE, nullptr, false); }, {"x1", "y1", "x2"}},
        {"asset X, number", [&] { registry->dispatchNumber(eventE, 2.0f, assetX, false); }, {"x1", "x2"}},
        {"asset Y, text", [&] { registry->dispatchString(eventE, "go", assetY, false); }, {"y1"}},
        {"an asset nobody places", [&] { registry->dispatch(eventE, JXModelAsset::create(), false); }, {}},
        {"an event nobody knows", [&] { registry->dispatch(JXModelBrainEvent::create(), nullptr, false); }, {}},
        {"rules ignored: no callback", [&] { registry->dispatch(eventE, nullptr, true); }, {}},
        {"x1 twice",
         [&] {
             // x1 already has an entry from its component. This one goes to the end, so x1 is
             // asked both first and last.
             registry->add(x1, eventE);
             registry->dispatch(eventE, nullptr, false);
         },
         {"x1", "y1", "x2", "x1"}},
        {"both x1 entries removed",
         [&] {
             // A single call takes out both entries of the pair, leaving y1 and x2.
             registry->remove(x1, eventE);
             registry->dispatch(eventE, nullptr, false);
         },
         {"y1", "x2"}},
    };
    for (const Case& c : cases) {
        asked.clear();
        c.dispatch();
        EXPECT_EQ(asked, c.asked) << c.what;
    }
    EXPECT_EQ(entriesOf(x1), 0);
    EXPECT_EQ(entriesOf(y1), 1);
}

TEST_F(BrainEventRegistry, IgnoringTheRulesEntersWhatTheRequestRuleRefuses)
{
    JXEntityAssetCc* entity = entityKnowing(assetKnowingE(), "e");
    JXComponentPhysics3D* physics = physicsOf(entity);
    const auto brainEvent = physics->findBrainEvent(eventE);
    // A null here would let the last check pass with no event entered, as null would equal null.
    ASSERT_TRUE(brainEvent);
    answer = false;

    registry->dispatchNumber(eventE, 1.0f, nullptr, false);
    EXPECT_EQ(asked, std::vector<std::string>{"e"});
    EXPECT_EQ(physics->getCurrentEvent(), nullptr) << "the callback refused";

    // `asked` is not cleared in between, so a second callback would show as a second "e".
    registry->dispatchString(eventE, "now", nullptr, true);
    EXPECT_EQ(asked, std::vector<std::string>{"e"}) << "no callback asked";
    EXPECT_EQ(physics->getCurrentEvent(), brainEvent);
}

// An asset whose "Split" event drives a spawner of the same asset: one dispatch reaches only the
// entities registered when it starts. The entity spawned during it (not yet initialised) gets the
// next dispatch. A probe stops the spawner should a dispatch run away.
TEST_F(BrainEventRegistry, EntitiesRegisteredDuringADispatchGetOnlyLaterOnes)
{
    auto physics = physicsModel("kNone");
    addEvent(physics, eventE, "Split");
    auto spawner = JXModelComponentSpawner::create();
    auto* spawn = new JXAttributeBool("Spawn", spawner.get());
    spawn->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    physics->getAttribute("Split")->connect(spawn);
    auto probe = JXRecordingModel::create();
    linkToNewInput(physics->getAttribute("Split"), *probe, "Split");
    int splits = 0;
    // Resets the global maker on every way out, a failed ASSERT included. It is declared after
    // `spawner` and `splits`, so it runs before these locals, which the maker's lambdas refer to,
    // are destroyed.
    struct MakerReset {
        ~MakerReset() { setFallbackComponentMaker(nullptr); }
    } makerReset;
    setFallbackComponentMaker([&](const std::shared_ptr<JXModelComponent>& model) -> JXComponent* {
        if (!model || model->typeId() != JXRecordingModel::staticTypeId()) return nullptr;
        auto* component = new JXRecordingComponent();
        component->setSignalHook([&](JXBaseAttribute*) {
            // A correct run counts 3 signals and stays far from this limit. Past 50 the asset name
            // becomes a text that is no model id, which ends the chain of spawns.
            if (++splits > 50) set<JXAttributeString>(spawner, "Spawn Asset", "stop");
        });
        return component;
    });
    auto asset = JXModelAssetUnitActor::create();
    for (const std::shared_ptr<JXModelComponent>& component : {std::shared_ptr<JXModelComponent>(physics),
                                                               std::shared_ptr<JXModelComponent>(spawner),
                                                               std::shared_ptr<JXModelComponent>(probe)}) {
        asset->addChild(component);
    }
    JXModelController::getInstance()->addModel(asset);
    // The spawner names its asset by the id as text, so the asset is added to the controller
    // before the id is used.
    set<JXAttributeString>(spawner, "Spawn Asset", std::to_string(asset->getId()));
    JXEntityAssetCc* first = entityOf(asset);

    registry->dispatch(eventE, nullptr, true);
    EXPECT_EQ(splits, 1);
    // Must hold before front() is called, which is undefined on an empty list.
    ASSERT_EQ(screen->getPendingParenting().size(), 1u);
    JXEntityCc* spawned = screen->getPendingParenting().front().entity;
    EXPECT_EQ(entriesOf(first), 1);
    // The spawned entity is already registered although it still waits for its parent, so `splits`
    // staying at 1 means the running dispatch left it out.
    EXPECT_EQ(entriesOf(static_cast<JXEntityAssetCc*>(spawned)), 1);

    screen->update(kDt);
    registry->dispatch(eventE, nullptr, true);
    // One signal from the first dispatch plus one from each of the two entities now registered
    // makes 3.
    EXPECT_EQ(splits, 3) << "both entities, once each";
    // The update took the first spawned entity off the list; these two come from the second
    // dispatch, one per entity.
    EXPECT_EQ(screen->getPendingParenting().size(), 2u);
}

// A component reached by a dispatch may free another entity of the list (its entries go with it):
// the dispatch passes over the freed entity's entries, also when it held the last entry the
// dispatch was to reach, and the list keeps no entry of it.
TEST_F(BrainEventRegistry, AnEntityFreedInsideADispatchIsPassedOver)
{
    struct Case {
        const char* victim;
        std::vector<std::string> asked;
    } cases[] = {
        {"last", {"first", "middle"}},
        {"middle", {"first", "last"}},
    };
    for (const Case& c : cases) {
        auto asset = assetKnowingE();
        // Registered before the other two, so its callback runs while their entries are still
        // ahead in the dispatch.
        JXEntityAssetCc* first = entityOf(asset);
        JXEntityAssetCc* middle = entityKnowing(asset, "middle");
        JXEntityAssetCc* last = entityKnowing(asset, "last");
        JXEntityAssetCc* victim = std::string(c.victim) == "last" ? last : middle;
        // Without pending pool references, the removal in the callback frees the victim at once,
        // in the middle of the dispatch.
        fw::AutoreleasePool::getInstance().clear();
        physicsOf(first)->addBrainEventCallback("E", [&](bool release) {
            // A release must neither log nor remove the victim a second time.
            if (release) return true;
            asked.push_back("first");
            screen->removeEntity(victim, true);
            return true;
        });
        asked.clear();
        registry->dispatch(eventE, asset, false);
        EXPECT_EQ(asked, c.asked) << c.victim;
        EXPECT_EQ(entriesOf(victim), 0) << c.victim;
        // Both survivors go before the next case, since the callback on `first` refers to locals
        // of this loop pass.
        screen->removeEntity(first, true);
        screen->removeEntity(victim == last ? middle : last, true);
    }
}
