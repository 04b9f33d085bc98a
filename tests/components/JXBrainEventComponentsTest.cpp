// The brain-event trigger and go-to components: which inputs act, the request rule or its
// bypass on the own entity, the registry dispatch to every entity or to one asset's, and the
// go-to that restarts the running event.
#include "components/fixtures/JXComponentGraphScreen.h"

#include "JXAttributeBrainEvent.h"
#include "JXBrainEventRegistry.h"
#include "JXComponentGotoEvent.h"
#include "JXComponentTriggerBrainEvent.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentGotoEvent.h"
#include "JXModelComponentTriggerBrainEvent.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace componenttest;
using physicstest::physicsModel;
using physicstest::set;

using Input = std::variant<bool, float, std::string>;

std::shared_ptr<JXModelBrainEvent> brainEvent(const std::string& name)
{
    auto event = JXModelBrainEvent::create();
    event->setName(name);
    return event;
}

// Adds to the physics model the brain event's component, with its port named as the event.
std::shared_ptr<JXModelComponentBrainEvent> know(const std::shared_ptr<JXModelComponentPhysics3D>& physics,
                                                 const std::shared_ptr<JXModelBrainEvent>& event, float priority)
{
    auto component = JXModelComponentBrainEvent::create();
    component->setName(event->getName());
    component->getEventPort()->setName(event->getName());
    component->getEventPort()->setValue(event);
    set<JXAttributeFloat>(component, "Priority", priority);
    physics->addChild(component);
    return component;
}

void point(const std::shared_ptr<JXModelComponentTriggerBrainEvent>& model, const std::shared_ptr<JXModelBrainEvent>& event)
{
    dynamic_cast<JXAttributeBrainEvent&>(*model->getAttribute("Event")).setValue(event);
}

// Sends the input on the port the way the compound delivers a value of its kind.
void send(JXComponent* component, JXBaseAttribute* port, const Input& input)
{
    if (const bool* b = std::get_if<bool>(&input)) {
        component->onBoolSignal(nullptr, port, *b);
    } else if (const float* f = std::get_if<float>(&input)) {
        component->onFloatSignal(nullptr, port, *f);
    } else {
        component->onStringSignal(nullptr, port, std::get<std::string>(input));
    }
}

// An entity whose physics component knows A (priority 1) and B (priority 2), their ports
// logged by the receiver, with a trigger and a go-to for A.
class BrainEventComponents : public ComponentGraphScreen {
protected:
    void SetUp() override
    {
        ComponentGraphScreen::SetUp();
        if (IsSkipped()) return;
        physics = physicsModel("kNone");
        asset->addChild(physics);
        a = know(physics, eventA, 1.0f);
        b = know(physics, eventB, 2.0f);
        listen(physics->getAttribute("A"), "A");
        listen(physics->getAttribute("B"), "B");
        triggerModel = add<JXModelComponentTriggerBrainEvent>();
        gotoModel = add<JXModelComponentGotoEvent>();
        point(triggerModel, eventA);
        point(gotoModel, eventA);
    }
    JXComponentPhysics3D* physicsComponent() const { return entity->getPhysicsComponent(); }
    JXComponent* trigger() const { return runtime<JXComponentTriggerBrainEvent>(triggerModel); }
    JXComponent* goTo() const { return runtime<JXComponentGotoEvent>(gotoModel); }

    std::shared_ptr<JXModelBrainEvent> eventA = brainEvent("A");
    std::shared_ptr<JXModelBrainEvent> eventB = brainEvent("B");
    std::shared_ptr<JXModelComponentPhysics3D> physics;
    std::shared_ptr<JXModelComponentBrainEvent> a, b;
    std::shared_ptr<JXModelComponentTriggerBrainEvent> triggerModel;
    std::shared_ptr<JXModelComponentGotoEvent> gotoModel;
};

}  // namespace

TEST_F(BrainEventComponents, TriggerOnTheOwnEntity)
{
    const struct {
        const char* what;
        bool ignoreRules;
        bool bRunning;  // B (the higher priority) runs before the input
        Input input;
        bool onEnabled;
        Log signals;
    } cases[] = {
        {"false does nothing", false, false, false, true, {}},
        {"true requests", false, false, true, true, {"bool A true", "bool B false"}},
        {"a float 0 requests with 0", false, false, 0.0f, true, {"float A 0", "bool B false"}},
        {"a text requests with it", false, false, std::string("go"), true, {"string A go", "bool B false"}},
        {"another port", false, false, true, false, {}},
        {"refused under a higher priority", false, true, true, true, {}},
        {"refused with a number", false, true, 2.5f, true, {}},
        {"forced under a higher priority", true, true, true, true, {"bool A true", "bool B false"}},
        {"forced with a number", true, true, 2.5f, true, {"float A 2.5", "bool B false"}},
        {"forced with a text", true, true, std::string("x"), true, {"string A x", "bool B false"}},
    };
    // A restarts itself when asked; B, of a higher priority, refuses it.
    set<JXAttributeBool>(a, "Self-Interruptible", true);
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set<JXAttributeBool>(triggerModel, "Ignore Rules", c.ignoreRules);
        physicsComponent()->triggerBrainEvent(c.bRunning ? b : a);
        received();
        send(trigger(), c.onEnabled ? triggerModel->getAttribute("Enabled") : triggerModel->getAttribute("Asset"),
             c.input);
        EXPECT_EQ(received(), c.signals);
        if (c.signals.empty()) {
            EXPECT_EQ(physicsComponent()->getCurrentEvent(), c.bRunning ? b : a);
        }
    }
}

TEST_F(BrainEventComponents, GotoRestartsTheRunningEventAndCarriesValues)
{
    build();
    physicsComponent()->triggerBrainEvent(a);
    received();
    set<JXAttributeBool>(a, "Self-Interruptible", false);
    const struct {
        Input input;
        Log signals;
    } cases[] = {
        {true, {"bool A true", "bool B false"}},
        {false, {}},
        {1.5f, {"float A 1.5", "bool B false"}},
        {std::string("t"), {"string A t", "bool B false"}},
    };
    for (const auto& c : cases) {
        send(goTo(), gotoModel->getAttribute("Enabled"), c.input);
        EXPECT_EQ(received(), c.signals);
    }
    // Neither the rules nor the global mode apply.
    physicsComponent()->triggerBrainEvent(b);
    received();
    set<JXAttributeBool>(gotoModel, "Global", true);
    send(goTo(), gotoModel->getAttribute("Enabled"), true);
    EXPECT_EQ(received(), (Log{"bool A true", "bool B false"}));
}

TEST_F(BrainEventComponents, NothingWithoutAnEventOrAnEntityThatKnowsIt)
{
    auto unknown = JXModelComponentTriggerBrainEvent::create();
    const auto elsewhere = brainEvent("C");
    point(unknown, elsewhere);
    asset->addChild(unknown);
    auto unset = add<JXModelComponentTriggerBrainEvent>();
    build();
    for (const auto& model : {unknown, unset}) {
        send(runtime<JXComponentTriggerBrainEvent>(model), model->getAttribute("Enabled"), true);
    }
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(physicsComponent()->getCurrentEvent(), nullptr);

    // An entity without physics component, and one whose physics component knows no events.
    for (bool withPhysics : {false, true}) {
        auto bare = JXModelAsset::create();
        if (withPhysics) bare->addChild(physicsModel("kNone"));
        auto trigger = JXModelComponentTriggerBrainEvent::create();
        auto go = JXModelComponentGotoEvent::create();
        point(trigger, eventA);
        point(go, eventA);
        bare->addChild(trigger);
        bare->addChild(go);
        JXEntityAssetCc* other = entityOf(bare);
        send(other->getComponentByModel(trigger.get()), trigger->getAttribute("Enabled"), true);
        send(other->getComponentByModel(go.get()), go->getAttribute("Enabled"), true);
        send(other->getComponentByModel(go.get()), go->getAttribute("Enabled"), 1.0f);
    }
    EXPECT_TRUE(received().empty());
}

// Global triggers reach the registered entities through the registry: those of every asset for
// "0" or a text without a number, those of one asset for its id.
TEST_F(BrainEventComponents, GlobalTriggerReachesTheEntitiesOfTheAsset)
{
    set<JXAttributeBool>(triggerModel, "Global", true);
    set<JXAttributeBool>(triggerModel, "Ignore Rules", true);
    build();
    // Another entity of this asset, and one of another asset that knows A and B too.
    JXEntityAssetCc* same = entityOf(asset);
    auto otherAsset = JXModelAsset::create();
    auto otherPhysics = physicsModel("kNone");
    know(otherPhysics, eventA, 1.0f);
    const auto otherB = know(otherPhysics, eventB, 2.0f);
    otherAsset->addChild(otherPhysics);
    JXEntityAssetCc* other = entityOf(otherAsset);
    const std::vector<JXEntityAssetCc*> all = {entity, same, other};
    JXModelController::getInstance()->addModel(asset);
    JXModelController::getInstance()->addModel(otherAsset);

    const struct {
        std::string asset;
        std::vector<bool> reached;
    } cases[] = {
        {"0", {true, true, true}},
        {std::to_string(asset->getId()), {true, true, false}},
        {std::to_string(otherAsset->getId()), {false, false, true}},
        {"abc", {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        for (JXEntityAssetCc* e : all) e->getPhysicsComponent()->triggerBrainEvent(e == other ? otherB : b);
        set<JXAttributeString>(triggerModel, "Asset", c.asset);
        send(trigger(), triggerModel->getAttribute("Enabled"), 3.0f);
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->getPhysicsComponent()->getCurrentEvent()->getEvent() == eventA, c.reached[i]) << i;
        }
    }
}

// A global trigger under the rules requests the event on every registered entity of another
// asset, in registration order: the running event's priority refuses before any callback is
// asked, and an allowed request is decided by the entity's callback. The trigger's own entity,
// of another asset, is never asked.
TEST_F(BrainEventComponents, GlobalRequestHonoursTheRuleAndTheCallbacksOfEachEntity)
{
    set<JXAttributeBool>(triggerModel, "Global", true);
    build();
    auto otherAsset = JXModelAsset::create();
    auto otherPhysics = physicsModel("kNone");
    const auto otherA = know(otherPhysics, eventA, 1.0f);
    const auto otherB = know(otherPhysics, eventB, 2.0f);
    set<JXAttributeBool>(otherA, "Self-Interruptible", true);
    otherAsset->addChild(otherPhysics);
    JXModelController::getInstance()->addModel(asset);
    JXModelController::getInstance()->addModel(otherAsset);
    set<JXAttributeString>(triggerModel, "Asset", std::to_string(otherAsset->getId()));

    // Touched only when a callback is asked, never by the releases of TearDown.
    Log asked;
    const auto askingCallback = [&asked](const std::string& label, bool answer) {
        return [&asked, label, answer](bool release) {
            if (!release) asked.push_back(label);
            return answer;
        };
    };
    physicsComponent()->addBrainEventCallback("A", askingCallback("own", true));
    std::vector<JXEntityAssetCc*> others;
    for (const auto& [label, answer] : {std::pair{"first", true}, {"second", false}, {"third", true}}) {
        others.push_back(entityOf(otherAsset));
        others.back()->getPhysicsComponent()->addBrainEventCallback("A", askingCallback(label, answer));
    }
    const auto currentOf = [](JXEntityAssetCc* e) { return e->getPhysicsComponent()->getCurrentEvent(); };

    send(trigger(), triggerModel->getAttribute("Enabled"), true);
    EXPECT_EQ(asked, (Log{"first", "second", "third"}));
    EXPECT_EQ(currentOf(others[0]), otherA);
    EXPECT_EQ(currentOf(others[1]), nullptr) << "its callback refused";
    EXPECT_EQ(currentOf(others[2]), otherA);
    EXPECT_TRUE(received().empty()) << "the trigger's own entity is of another asset";

    // The third now runs B, of a higher priority: its callback is not asked and B stays. The
    // first restarts A (self-interruptible), the second refuses again.
    others[2]->getPhysicsComponent()->triggerBrainEvent(otherB);
    asked.clear();
    send(trigger(), triggerModel->getAttribute("Enabled"), 4.0f);
    EXPECT_EQ(asked, (Log{"first", "second"}));
    EXPECT_EQ(currentOf(others[1]), nullptr);
    EXPECT_EQ(currentOf(others[2]), otherB);
}

// The go-to component bypasses the request rule on its own entity, and so the callback that
// refuses every request of the event.
TEST_F(BrainEventComponents, GotoForcesTheEventPastARefusingCallback)
{
    build();
    int asked = 0;  // touched only when asked, never by the release in TearDown
    physicsComponent()->addBrainEventCallback("A", [&asked](bool release) {
        asked += !release;
        return false;
    });
    send(trigger(), triggerModel->getAttribute("Enabled"), true);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(received().empty()) << "the request was refused";

    const struct {
        Input input;
        Log signals;
    } cases[] = {
        {true, {"bool A true", "bool B false"}},
        {2.0f, {"float A 2", "bool B false"}},
        {std::string("go"), {"string A go", "bool B false"}},
    };
    for (const auto& c : cases) {
        send(goTo(), gotoModel->getAttribute("Enabled"), c.input);
        EXPECT_EQ(received(), c.signals);
        EXPECT_EQ(physicsComponent()->getCurrentEvent(), a);
    }
    EXPECT_EQ(asked, 1) << "the go-to never asks the callback";
}
