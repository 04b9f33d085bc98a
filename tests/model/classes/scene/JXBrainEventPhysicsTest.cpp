#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelConsumer.h"
#include "JXModelSound.h"
#include "model/fixtures/JXTestModels.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class BrainEventPhysics : public JXModelFileTest {
protected:
    static JXModelController* store() { return JXModelController::getInstance(); }

    // A registered brain-event component named so, its port too (as loading leaves it).
    std::shared_ptr<JXModelComponentBrainEvent> event(const std::string& name)
    {
        auto component = JXModelComponentBrainEvent::create();
        component->setName(name);
        component->getEventPort()->setName(name);
        store()->addModel(component);
        return component;
    }

    std::shared_ptr<JXModelComponentPhysics3D> physics()
    {
        auto model = JXModelComponentPhysics3D::create();
        store()->addModel(model);
        return model;
    }

    // A component loaded from the maps the source packs: a fresh model of the class, both passes.
    std::shared_ptr<JXModelComponentBrainEvent> reload(const JXModelComponentBrainEvent& source)
    {
        installKeys({&source});
        const JXMessagePackMap values = packed(source);
        const JXMessagePackMap links = packed(source, true);
        auto loaded = JXModelComponentBrainEvent::create();
        loaded->unpack(values);
        loaded->unpackConnections(links);
        return loaded;
    }
};

std::vector<std::string> namesAfter(const JXModel& model, const std::string& last)
{
    std::vector<std::string> names = attributeNames(model);
    auto it = std::find(names.begin(), names.end(), last);
    return it == names.end() ? names : std::vector<std::string>(it + 1, names.end());
}

// How many entries of the map have the key of that name.
std::size_t entriesNamed(const JXMessagePackMap& map, const std::string& name)
{
    const std::int32_t id = JXKeyTable::getKeyId(name);
    return static_cast<std::size_t>(std::count_if(map.getEntries().begin(), map.getEntries().end(),
                                                  [id](const auto& entry) { return entry.first == id; }));
}

}  // namespace

TEST_F(BrainEventPhysics, NewComponentHasAnUnnamedEmptyPortAndPacksNoEvent)
{
    auto component = JXModelComponentBrainEvent::create();
    EXPECT_EQ(component->getName(), "");
    EXPECT_FLOAT_EQ(component->getPriority(), 0.0f);
    EXPECT_FALSE(component->isSelfInterruptible());
    JXAttributeBrainEvent* port = component->getEventPort();
    EXPECT_EQ(port->getName(), "");
    EXPECT_EQ(port->getModel(), component.get());
    EXPECT_EQ(port->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(component->getEvent());
    installKeys({component.get()}, {"event"});
    EXPECT_EQ(packed(*component).findObject("event"), nullptr);
}

// "event" names the event model: the port refers to it, and the component, its port and the
// event model end with one name. Another kind of model leaves the port as it was.
TEST_F(BrainEventPhysics, UnpackTakesTheEventModelAndGivesItTheComponentsName)
{
    auto brainEvent = JXModelBrainEvent::create();
    brainEvent->setName("old name");
    auto sound = JXModelSound::create();
    store()->addModel(brainEvent);
    store()->addModel(sound);

    auto source = event("Jump");
    source->getAttribute<JXAttributeFloat>("Priority")->setValue(2.0f);
    source->getEventPort()->setValue(brainEvent);
    auto loaded = reload(*source);
    EXPECT_EQ(loaded->getName(), "Jump");
    EXPECT_FLOAT_EQ(loaded->getPriority(), 2.0f);
    EXPECT_EQ(loaded->getEventPort()->getName(), "Jump");
    EXPECT_EQ(loaded->getEvent(), brainEvent);
    EXPECT_EQ(brainEvent->getName(), "Jump");

    // The first-pass sub-map of the port holds the keys of every attribute, never the reference.
    JXMessagePackMap portMap;
    ASSERT_TRUE(packed(*source).getMap("Jump", portMap));
    EXPECT_EQ(portMap.getEntries().size(), 2u);
    EXPECT_NE(portMap.findObject("overridden"), nullptr);
    EXPECT_NE(portMap.findObject("silentOverride"), nullptr);

    // "event" naming a sound model.
    source->getEventPort()->setValue(nullptr);
    installKeys({source.get()}, {"event"});
    JXMessagePackMap values = packing();
    source->pack(values);
    values.putUInt("event", static_cast<std::uint32_t>(sound->getId()));
    auto withSound = JXModelComponentBrainEvent::create();
    withSound->unpack(roundTrip(values));
    EXPECT_FALSE(withSound->getEvent());
    EXPECT_EQ(withSound->getEventPort()->getName(), "Jump");
}

// A brain-event child's port moves into the physics model's attributes, after its own, and
// leaves them again with the child; a port of the same name takes the old one's place.
TEST_F(BrainEventPhysics, PhysicsAdoptsAndReleasesTheChildrensPorts)
{
    auto body = physics();
    auto jump = event("Jump");
    auto fall = event("Fall");
    body->addChild(jump);
    body->addChild(fall);
    EXPECT_EQ(namesAfter(*body, "Friction Cutoff"), (std::vector<std::string>{"Jump", "Fall"}));
    EXPECT_EQ(jump->getEventPort()->getModel(), body.get());
    EXPECT_EQ(body->getAttribute("Jump"), jump->getEventPort());
    EXPECT_FALSE(jump->hasAttribute("Jump"));

    body->removeChild(jump);
    EXPECT_EQ(namesAfter(*body, "Friction Cutoff"), (std::vector<std::string>{"Fall"}));
    EXPECT_EQ(jump->getEventPort()->getModel(), nullptr);

    // A second "Fall" takes the first one's index; the first keeps its (now detached) port.
    body->addChild(jump);
    auto secondFall = event("Fall");
    body->addChild(secondFall);
    EXPECT_EQ(namesAfter(*body, "Friction Cutoff"), (std::vector<std::string>{"Fall", "Jump"}));
    EXPECT_EQ(body->getAttribute("Fall"), secondFall->getEventPort());
    EXPECT_EQ(fall->getEventPort()->getModel(), nullptr);

    EXPECT_EQ(body->getBrainEventComponents(),
              (std::vector<std::shared_ptr<JXModelComponentBrainEvent>>{fall, jump, secondFall}));
    EXPECT_EQ(body->getBrainEventComponent("Fall"), fall);
    EXPECT_EQ(body->getBrainEventComponent("Jump"), jump);
    EXPECT_FALSE(body->getBrainEventComponent("Land"));
    EXPECT_FALSE(body->getBrainEventComponent("fall"));

    // Removing the child whose port was replaced leaves the other one's port where it is.
    body->removeChild(fall);
    EXPECT_EQ(body->getAttribute("Fall"), secondFall->getEventPort());
}

// An event named like an ordinary attribute of the physics model keeps its port (one line logged)
// instead of stopping the load; the other events are adopted.
TEST_F(BrainEventPhysics, EventNamedLikeAPhysicsAttributeKeepsItsPort)
{
    auto body = physics();
    auto mass = event("Mass");
    auto jump = event("Jump");
    EXPECT_NO_THROW(body->addChild(mass));
    body->addChild(jump);
    EXPECT_EQ(mass->getEventPort()->getModel(), mass.get());
    EXPECT_EQ(body->getAttribute<JXAttributeFloat>("Mass")->getValue(), 1.0f);
    EXPECT_EQ(namesAfter(*body, "Friction Cutoff"), (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(logged("brain event \"Mass\""));
    body->removeChild(mass);
    EXPECT_EQ(mass->getEventPort()->getModel(), mass.get());
}

// A copy never shares its source's event model: each brings a fresh one of the source's name,
// registered with the controller, whose attributes hold the copy's port.
TEST_F(BrainEventPhysics, CopiesBringFreshEventModels)
{
    auto body = physics();
    auto jump = event("Jump");
    body->addChild(jump);
    auto first = modelCastExact<JXModelComponentBrainEvent>(jump->clone(false, true));
    auto second = modelCastExact<JXModelComponentBrainEvent>(jump->clone(false, false));
    ASSERT_TRUE(first && second);
    for (const auto& copy : {first, second}) {
        const std::shared_ptr<JXModelBrainEvent> brainEvent = copy->getEvent();
        ASSERT_TRUE(brainEvent);
        EXPECT_EQ(brainEvent->getName(), "Jump");
        EXPECT_TRUE(store()->isRegistered(*brainEvent));
        EXPECT_EQ(copy->getEventPort()->getModel(), brainEvent.get());
        EXPECT_EQ(copy->getEventPort()->getName(), "Jump");
        EXPECT_EQ(brainEvent->getAttribute("Jump"), copy->getEventPort());
        EXPECT_NE(copy->getEventPort(), jump->getEventPort());
        EXPECT_EQ(attributeNames(*copy), (std::vector<std::string>{"Name", "Self", "Priority", "Self-Interruptible"}));
    }
    EXPECT_NE(first->getEvent(), second->getEvent());
    EXPECT_EQ(body->getAttribute("Jump"), jump->getEventPort());

    // A component never adopted carries its port over in the base copy: that one goes, the new
    // one stands in the new event model.
    auto loose = event("Land");
    auto looseCopy = modelCastExact<JXModelComponentBrainEvent>(loose->clone(false, false));
    ASSERT_TRUE(looseCopy);
    EXPECT_FALSE(looseCopy->hasAttribute("Land"));
    EXPECT_EQ(looseCopy->getEventPort()->getModel(), looseCopy->getEvent().get());
    EXPECT_EQ(loose->getAttribute("Land"), loose->getEventPort());
}

// A clone of a physics model with its children holds each copied child's fresh port where the
// copy of the source's port of that name stood.
TEST_F(BrainEventPhysics, PhysicsCloneHoldsTheCopiedChildrensPorts)
{
    auto body = physics();
    auto jump = event("Jump");
    auto fall = event("Fall");
    body->addChild(jump);
    body->addChild(fall);
    auto clone = modelCastExact<JXModelComponentPhysics3D>(body->clone(true, true));
    ASSERT_TRUE(clone);
    EXPECT_EQ(attributeNames(*clone), attributeNames(*body));
    const auto children = clone->getBrainEventComponents();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(clone->getAttribute("Jump"), children[0]->getEventPort());
    EXPECT_EQ(clone->getAttribute("Fall"), children[1]->getEventPort());
    EXPECT_NE(children[0]->getEvent(), jump->getEvent());
    EXPECT_EQ(body->getAttribute("Jump"), jump->getEventPort());
}

// A name that another attribute of the port's owner holds: the port keeps its name, one line is
// logged, and a clone still gets a fresh port and event model.
TEST_F(BrainEventPhysics, ComponentNamedLikeItsOwnAttribute)
{
    auto source = JXModelComponentBrainEvent::create();
    source->setName("Priority");
    auto loaded = reload(*source);
    EXPECT_EQ(loaded->getName(), "Priority");
    EXPECT_EQ(loaded->getEventPort()->getName(), "");
    EXPECT_EQ(loaded->getAttribute<JXAttributeFloat>("Priority")->getName(), "Priority");
    EXPECT_TRUE(logged("event \"Priority\""));

    std::shared_ptr<JXModelComponentBrainEvent> copy;
    ASSERT_NO_THROW(copy = modelCastExact<JXModelComponentBrainEvent>(loaded->clone(false, false)));
    ASSERT_TRUE(copy && copy->getEvent());
    EXPECT_EQ(copy->getEventPort()->getName(), "");
    EXPECT_EQ(copy->getEvent()->getName(), "Priority");
    EXPECT_EQ(copy->getEventPort()->getModel(), copy->getEvent().get());
}

// The port's links are written once: by JXModel's pass while the port stands in the component's
// own list, by the component itself while the physics model holds it; either way they come back
// once.
TEST_F(BrainEventPhysics, PortLinksTravelOnceWhereverThePortStands)
{
    auto target = JXModelComponentAnimation::create();
    store()->addModel(target);
    auto jump = event("Jump");
    jump->getEventPort()->connect(target->getAttribute("Enabled"));

    installKeys({jump.get()});
    EXPECT_EQ(entriesNamed(packed(*jump, true), "Jump"), 1u);
    auto loaded = reload(*jump);
    EXPECT_EQ(loaded->getEventPort()->getLinks(), std::vector<JXBaseAttribute*>{target->getAttribute("Enabled")});

    auto body = physics();
    body->addChild(jump);
    installKeys({jump.get(), body.get()});
    JXMessagePackMap linkMap;
    ASSERT_TRUE(packed(*jump, true).getMap("Jump", linkMap));
    EXPECT_NE(linkMap.findObject("connectedModels"), nullptr);
    auto adopted = reload(*jump);
    body->addChild(adopted);
    EXPECT_EQ(adopted->getEventPort()->getLinks().size(), 1u);
    adopted->unpackConnections(packed(*jump, true));
    EXPECT_EQ(adopted->getEventPort()->getLinks().size(), 1u);
    EXPECT_TRUE(adopted->getEventPort()->isLinkedWith(target->getAttribute("Enabled")));
}

// Whoever goes first, the port is deleted once and nothing points at a deleted port: a physics
// model dying before its children, a copy dying while its port stands in its event model.
TEST_F(BrainEventPhysics, PortsOutliveTheModelsThatHoldThem)
{
    auto jump = JXModelComponentBrainEvent::create();
    jump->setName("Jump");
    {
        auto body = JXModelComponentPhysics3D::create();
        body->addChild(jump);
        auto copy = body->clone(true, false);
    }
    EXPECT_EQ(jump->getEventPort()->getModel(), nullptr);
    std::weak_ptr<JXModelBrainEvent> copyEvent;
    {
        auto copy = modelCastExact<JXModelComponentBrainEvent>(jump->clone(false, false));
        copyEvent = copy->getEvent();
        store()->clear();
    }
    EXPECT_TRUE(copyEvent.expired());
}

TEST_F(BrainEventPhysics, FrictionCutoffReportsRealChangesOnly)
{
    auto body = physics();
    struct Reports : JXModelConsumer {
        int count = 0;
        void attributeChanged(JXBaseAttribute* attribute, int kind) override
        {
            count += attribute->getName() == "Friction Cutoff" && kind == JXBaseAttribute::kChangeValue ? 1 : 0;
        }
    } reports;
    body->addConsumer(&reports);
    body->setFrictionCutoff(true);
    body->setFrictionCutoff(true);
    body->setFrictionCutoff(false);
    body->removeConsumer(&reports);
    EXPECT_EQ(reports.count, 2);
    EXPECT_FALSE(body->getAttribute<JXAttributeBool>("Friction Cutoff")->getValue());
}
