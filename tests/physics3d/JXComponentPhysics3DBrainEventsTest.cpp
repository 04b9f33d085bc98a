// Brain events on the physics component: the dispatch on the event ports, the request rule with
// priorities and self-interruption, re-entry from a receiver, and the callbacks' life cycle.
#include "JXComponentPhysics3D.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include <msgpack.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace physicstest;

using Event = std::shared_ptr<JXModelComponentBrainEvent>;
using Log = std::vector<std::string>;

// Counts what a test callback was asked and released; answer is what it says when asked.
struct Probe {
    int asks = 0;
    int releases = 0;
    bool answer = true;
    int asksAfterRelease = 0;

    JXComponentPhysics3D::BrainEventCallback callback()
    {
        return [this](bool release) {
            if (release) {
                ++releases;
            } else {
                ++asks;
                if (releases > 0) ++asksAfterRelease;
            }
            return answer;
        };
    }
};

// An entity whose physics model has the brain events A, B and K (priorities 1, 2, 2), each port
// linked to the input of the same name of a recording receiver. Tests that leave callbacks
// holding their locals destroy the entity before they end.
class PhysicsBrainEvents : public PhysicsComponentScreen {
protected:
    void SetUp() override
    {
        PhysicsComponentScreen::SetUp();
        if (IsSkipped()) return;
        model = physicsModel("kNone");
        receiverModel = JXRecordingModel::create();
        a = addEvent("A", 1);
        b = addEvent("B", 2);
        k = addEvent("K", 2);
    }
    // The entity, once the events are in place (the receiver's inputs are mapped when it is made).
    void build()
    {
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        asset->addChild(receiverModel);
        entity = entityOf(asset);
        physics = physicsOf(entity);
        receiver = dynamic_cast<JXRecordingComponent*>(entity->getComponentByModel(receiverModel.get()));
    }

    Event addEvent(const std::string& name, float priority)
    {
        auto event = namedBrainEvent(name);
        set<JXAttributeFloat>(event, "Priority", priority);
        model->addChild(event);
        linkToNewInput(model->getAttribute(name), *receiverModel, name);
        return event;
    }
    // The priority as data load it: unchecked, so a NaN stays NaN (the setter would refuse it).
    static void loadPriority(const Event& event, float value)
    {
        const JXKeyTable::NameTable previous = JXKeyTable::getNameTable();
        JXKeyTable::replace({{"value", 0}});
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        map.putFloat("value", value);
        event->getAttribute("Priority")->unpack(map);
        JXKeyTable::replace(previous);
    }
    static void setSelfInterruptible(const Event& event, bool value)
    {
        set<JXAttributeBool>(event, "Self-Interruptible", value);
    }

    // The signals received since the last call.
    Log signals()
    {
        Log fresh;
        const Log& calls = receiver->getRecordedCalls();
        for (; seen < calls.size(); ++seen) {
            const std::string& call = calls[seen];
            if (call.rfind("bool ", 0) == 0 || call.rfind("float ", 0) == 0 || call.rfind("string ", 0) == 0) {
                fresh.push_back(call);
            }
        }
        return fresh;
    }
    void destroyEntity()
    {
        fw::AutoreleasePool::getInstance().clear();
        screen->removeEntity(entity, true);
        entity = nullptr;
        physics = nullptr;
    }

    std::shared_ptr<JXModelComponentPhysics3D> model;
    std::shared_ptr<JXRecordingModel> receiverModel;
    Event a, b, k;
    JXEntityAssetCc* entity = nullptr;
    JXComponentPhysics3D* physics = nullptr;
    JXRecordingComponent* receiver = nullptr;
    std::size_t seen = 0;
};

const Log kStartedA = {"bool A true", "bool B false", "bool K false"};
const Log kStartedB = {"bool A false", "bool B true", "bool K false"};
const Log kStartedK = {"bool A false", "bool B false", "bool K true"};

}  // namespace

TEST_F(PhysicsBrainEvents, TriggerSendsOnEveryPortInChildOrder)
{
    build();
    EXPECT_TRUE(physics->hasBrainEvents());
    EXPECT_FALSE(physics->getCurrentEvent());
    physics->triggerBrainEvent(b);
    EXPECT_EQ(signals(), kStartedB);
    EXPECT_EQ(physics->getCurrentEvent(), b);

    physics->triggerBrainEventModel(k->getEvent());
    EXPECT_EQ(signals(), kStartedK);
    physics->triggerBrainEventModel(nullptr);
    physics->triggerBrainEvent(nullptr);
    EXPECT_TRUE(signals().empty());
    EXPECT_EQ(physics->getCurrentEvent(), k);

    // Values go on the started event's port only.
    physics->triggerBrainEvent(a, 2.5f);
    EXPECT_EQ(signals(), (Log{"float A 2.5", "bool B false", "bool K false"}));
    physics->triggerBrainEvent(a, std::string("run"));
    EXPECT_EQ(signals(), (Log{"string A run", "bool B false", "bool K false"}));
}

TEST_F(PhysicsBrainEvents, RequestRule)
{
    Event n = addEvent("N", 0);
    loadPriority(n, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(std::isnan(n->getPriority()));
    build();
    const Log startedANoN = {"bool A true", "bool B false", "bool K false", "bool N false"};
    struct Step {
        const char* what;
        Event* event;
        bool started;
    };
    // Running nothing, then each step's event when started.
    const Step steps[] = {
        {"nothing runs: A", &a, true},
        {"A runs, not self-interruptible: A", &a, false},
        {"higher priority: B", &b, true},
        {"lower priority: A", &a, false},
        {"equal priority: K", &k, true},
        {"NaN priority: N", &n, false},
    };
    Event running;
    for (const Step& s : steps) {
        EXPECT_EQ(physics->triggerEvent(*s.event), s.started) << s.what;
        if (s.started) running = *s.event;
        EXPECT_EQ(physics->getCurrentEvent(), running) << s.what;
        EXPECT_EQ(signals().size(), s.started ? 4u : 0u) << s.what;
    }
    // A running NaN priority gives way to nothing but itself.
    physics->triggerBrainEvent(n);
    EXPECT_FALSE(physics->triggerEvent(b));
    EXPECT_EQ(physics->getCurrentEvent(), n);

    // Self-interruptible: A restarts itself, whatever the priorities.
    physics->triggerBrainEvent(a);
    signals();
    setSelfInterruptible(a, true);
    EXPECT_TRUE(physics->triggerEvent(a));
    EXPECT_EQ(signals(), startedANoN);

    // Requests with values follow the same rule.
    EXPECT_TRUE(physics->requestBrainEventNumber(k, 3.0f));
    EXPECT_EQ(signals(), (Log{"bool A false", "bool B false", "float K 3", "bool N false"}));
    EXPECT_TRUE(physics->requestBrainEventString(b, "go"));
    EXPECT_EQ(signals(), (Log{"bool A false", "string B go", "bool K false", "bool N false"}));
    EXPECT_FALSE(physics->requestBrainEventNumber(a, 1.0f));
    EXPECT_FALSE(physics->triggerEvent(nullptr));
    EXPECT_TRUE(signals().empty());
}

TEST_F(PhysicsBrainEvents, CallbackDecidesAllowedRequestsOnly)
{
    build();
    Probe refusing;
    refusing.answer = false;
    physics->addBrainEventCallback("B", refusing.callback());
    physics->triggerBrainEvent(a);
    signals();
    EXPECT_FALSE(physics->triggerEvent(b));
    EXPECT_FALSE(physics->requestBrainEventString(b, "x"));
    EXPECT_EQ(refusing.asks, 2);
    EXPECT_TRUE(signals().empty());
    EXPECT_EQ(physics->getCurrentEvent(), a);

    // A direct trigger passes the callback by; the rule then refuses B before asking it.
    physics->triggerBrainEvent(b);
    EXPECT_EQ(signals(), kStartedB);
    EXPECT_FALSE(physics->triggerEvent(b));
    EXPECT_EQ(refusing.asks, 2);

    // A callback answering true lets the request through.
    Probe allowing;
    physics->addBrainEventCallback("K", allowing.callback());
    EXPECT_TRUE(physics->triggerEvent(k));
    EXPECT_EQ(allowing.asks, 1);
    destroyEntity();
}

// The receiver of A's true starts B: B's dispatch runs whole, then A's stops.
TEST_F(PhysicsBrainEvents, TriggerFromAReceiverEndsTheOuterDispatch)
{
    build();
    bool armed = true;
    receiver->setSignalHook([&](JXBaseAttribute* port) {
        if (armed && port->getName() == "A") {
            armed = false;
            physics->triggerBrainEvent(b);
        }
    });
    physics->triggerBrainEvent(a);
    EXPECT_EQ(signals(), (Log{"bool A true", "bool A false", "bool B true", "bool K false"}));
    EXPECT_EQ(physics->getCurrentEvent(), b);

    // The next dispatch is a whole one again.
    physics->triggerBrainEvent(k);
    EXPECT_EQ(signals(), kStartedK);
}

TEST_F(PhysicsBrainEvents, CallbacksAreReleasedOnceAndNeverAskedAfter)
{
    build();
    Probe first, second, removed, kept;
    physics->addBrainEventCallback("A", first.callback());
    physics->addBrainEventCallback("A", second.callback());
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 0);
    EXPECT_TRUE(physics->triggerEvent(a));
    EXPECT_EQ(first.asks, 0);
    EXPECT_EQ(second.asks, 1);

    physics->addBrainEventCallback("B", removed.callback());
    physics->removeBrainEventCallback("B");
    physics->removeBrainEventCallback("B");
    physics->removeBrainEventCallback("no such event");
    physics->addBrainEventCallback("K", nullptr);
    EXPECT_EQ(removed.releases, 1);
    EXPECT_TRUE(physics->triggerEvent(b));
    EXPECT_EQ(removed.asks, 0);

    physics->addBrainEventCallback("K", kept.callback());
    destroyEntity();
    for (const Probe* probe : {&first, &second, &removed, &kept}) {
        EXPECT_EQ(probe->releases, 1);
        EXPECT_EQ(probe->asksAfterRelease, 0);
    }
}

// Callbacks that change the callback map while it is being read (AddressSanitizer).
TEST_F(PhysicsBrainEvents, CallbacksThatRemoveOrReplaceThemselvesWhileAsked)
{
    build();
    int selfRemovingReleases = 0;
    physics->addBrainEventCallback("A", [&](bool release) {
        if (release) {
            ++selfRemovingReleases;
        } else {
            physics->removeBrainEventCallback("A");
        }
        return true;
    });
    EXPECT_TRUE(physics->triggerEvent(a));
    EXPECT_EQ(selfRemovingReleases, 1);

    Probe successor;
    int replacingReleases = 0;
    physics->addBrainEventCallback("B", [&](bool release) {
        if (release) {
            ++replacingReleases;
        } else {
            physics->addBrainEventCallback("B", successor.callback());
        }
        return true;
    });
    EXPECT_TRUE(physics->triggerEvent(b));
    EXPECT_EQ(replacingReleases, 1);
    EXPECT_TRUE(physics->triggerEvent(k));
    EXPECT_TRUE(physics->triggerEvent(b));
    EXPECT_EQ(successor.asks, 1);

    // A release that registers again during the component's destruction is released in turn.
    Probe late;
    physics->addBrainEventCallback("K", [&](bool release) {
        if (release && physics) physics->addBrainEventCallback("K", late.callback());
        return true;
    });
    destroyEntity();
    EXPECT_EQ(successor.releases, 1);
    EXPECT_EQ(late.releases, 1);
}

TEST_F(PhysicsBrainEvents, FindingEventsAndStartingThemByName)
{
    build();
    // A child without event model, and one sharing B's event: never found, and B found first.
    auto orphan = JXModelComponentBrainEvent::create();
    orphan->setName("Orphan");
    orphan->getEventPort()->setName("Orphan");
    model->addChild(orphan);
    auto twin = JXModelComponentBrainEvent::create();
    twin->setName("Twin");
    twin->getEventPort()->setName("Twin");
    twin->getEventPort()->setValue(b->getEvent());
    model->addChild(twin);
    EXPECT_EQ(physics->findBrainEvent(b->getEvent()), b);
    EXPECT_FALSE(physics->findBrainEvent(nullptr));
    EXPECT_FALSE(physics->findBrainEvent(JXModelBrainEvent::create()));

    struct Case {
        const char* name;
        bool started;
    };
    const Case cases[] = {{"Orphan", false}, {"Mass", false}, {"No such port", false}, {"K", true},
                          {"Twin", true}};
    for (const Case& c : cases) EXPECT_EQ(physics->setEventByName(c.name), c.started) << c.name;
    EXPECT_EQ(physics->getCurrentEvent(), b);

    // A physics component without brain-event children.
    EXPECT_FALSE(physicsOf(entityWith(physicsModel("kDynamic")))->hasBrainEvents());
}
