/*
 * Checks how an entity or a screen builds components from its models, runs them through init,
 * start and update, and carries signals from outputs to linked inputs. Recording components write
 * down each call they get, and the tests compare those texts with the expected order. Links join
 * model attributes, so entities placed from one asset share them, while their runtime components
 * are separate. The last test covers an attribute value that a single entity overrides.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include "AttributeDescriptor.h"
#include "base/AutoreleasePool.h"
#include "JXComponentPhysics3D.h"
#include "JXEntityAssetCc.h"
#include "JXScreenScene3D.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXComponent.h"
#include "JXComponentFactory.h"
#include "JXComponentAnimation.h"
#include "JXCompound.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A component model of a kind with a recording runtime class, named, with an input "PIn" and an
// output "POut".
template <class Model = JXRecordingModel>
std::shared_ptr<Model> portModel(const std::string& name)
{
    auto model = Model::create();
    // The name is both the key for getComponentByName and the prefix in the shared log, where
    // model A appears as "A init".
    model->setName(name);
    (new JXAttributeBool("PIn", model.get()))->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    (new JXAttributeBool("POut", model.get()))->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    return model;
}

JXBaseAttribute* port(const std::shared_ptr<JXModelComponent>& model, const std::string& name)
{
    return model->getAttribute(name);
}

// The cast is to a reference, so a component of a non-recording kind throws std::bad_cast and
// fails the test instead of passing for one without calls.
const std::vector<std::string>& calls(JXComponent* component)
{
    return dynamic_cast<JXRecordingComponent&>(*component).getRecordedCalls();
}

std::vector<std::string> names(const std::vector<JXComponent*>& components)
{
    std::vector<std::string> result;
    for (JXComponent* component : components) result.push_back(component->getModel()->getName());
    return result;
}

// An asset with components A and B (B holding C), placed by entities that add Z of their own.
struct AssetFixture {
    std::shared_ptr<JXModelAsset> asset = JXModelAsset::create();
    std::shared_ptr<JXRecordingModel> a = portModel("A");
    std::shared_ptr<JXRecordingModel> b = portModel("B");
    std::shared_ptr<JXRecordingModel> c = portModel("C");
    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    JXScreenScene3D* screen = nullptr;

    AssetFixture()
    {
        asset->addChild(a);
        asset->addChild(b);
        b->addChild(c);
        screen = JXScreenScene3D::create(sceneModel);
    }
    ~AssetFixture()
    {
        screen->release();
        // What the screen autoreleased (its key listener) goes as at the end of a frame.
        fw::AutoreleasePool::getInstance().clear();
    }

    // Puts a fresh entity model on the shared asset, with the given model as the entity's own
    // child. The caller must release the entity before the fixture goes, since the destructor
    // releases the screen it was created on.
    JXEntityAssetCc* entity(const std::shared_ptr<JXModelComponent>& own = nullptr)
    {
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        if (own) model->addChild(own);
        return JXEntityAssetCc::create(model, screen);
    }
};

TEST(CompoundTest, AssetComponentsComeFirstDepthFirstAndPhysicsStartsLast)
{
    AssetFixture fixture;
    auto z = portModel("Z");
    auto physics = JXModelComponentPhysics3D::create();
    physics->setName("P");
    fixture.asset->addChild(physics);
    // The physics component's start announces "Created"; Z records it.
    port(physics, "Created")->connect(port(z, "PIn"));
    JXEntityAssetCc* entity = fixture.entity(z);
    std::vector<std::string> order;
    // One shared log shows the order of calls across components, which their separate lists
    // cannot. It points to a local vector, so it must be reset to nullptr before that vector goes
    // out of scope.
    JXRecordingComponent::setSharedLog(&order);

    // C precedes P because B's children are walked before the asset's next child; a level-by-level
    // walk would give A, B, P, C. Z is the entity's own component and follows everything from the
    // asset.
    EXPECT_EQ(names(entity->getComponents()), (std::vector<std::string>{"A", "B", "C", "P", "Z"}));
    entity->initComponents();
    entity->startComponents();
    JXRecordingComponent::setSharedLog(nullptr);
    // P does not record, so its start shows only through the "Created" signal. That signal comes
    // after "Z start", which proves that P started last although it stands before Z in the list.
    EXPECT_EQ(order, (std::vector<std::string>{"A init", "B init", "C init", "Z init", "A start", "B start", "C start",
                                               "Z start", "Z bool PIn true"}));
    EXPECT_EQ(entity->getPhysicsComponent(), entity->getComponents()[3]);
    entity->release();
}

// Only the last physics component of the walk is remembered and started.
TEST(CompoundTest, OfTwoPhysicsComponentsOnlyTheLastStarts)
{
    AssetFixture fixture;
    // Each physics component announces its start ("Created") to a receiver of its own.
    for (const auto& [name, receiver] : {std::pair{"P1", fixture.a}, std::pair{"P2", fixture.c}}) {
        auto physics = JXModelComponentPhysics3D::create();
        physics->setName(name);
        fixture.asset->addChild(physics);
        port(physics, "Created")->connect(port(receiver, "PIn"));
    }
    JXEntityAssetCc* entity = fixture.entity();
    entity->initComponents();
    entity->startComponents();
    // P1 is linked to A and P2 to C. A hears nothing after its own start, so P1 was not started,
    // while C's extra entry shows that P2 was.
    EXPECT_EQ(calls(entity->getComponentByName("A")), (std::vector<std::string>{"init", "start"}));
    EXPECT_EQ(calls(entity->getComponentByName("C")), (std::vector<std::string>{"init", "start", "bool PIn true"}));
    entity->release();
}

TEST(CompoundTest, AnOutputReachesItsLinkedInputsInLinkOrderInsideItsOwnCompoundOnly)
{
    AssetFixture fixture;
    auto noRuntime = portModel<JXModelComponentGroup>("G");  // a kind without a runtime component
    fixture.asset->addChild(noRuntime);
    port(fixture.a, "POut")->connect(port(fixture.c, "PIn"));
    // G stands between C and B in link order, so the emit has to pass over an input without a
    // component and still reach B.
    port(fixture.a, "POut")->connect(port(noRuntime, "PIn"));
    port(fixture.a, "POut")->connect(port(fixture.b, "PIn"));
    JXEntityAssetCc* first = fixture.entity();
    JXEntityAssetCc* second = fixture.entity();

    JXComponent* senderA = first->getComponentByModel(fixture.a.get());
    first->emitSignalBool(senderA, port(fixture.a, "POut"), true);
    EXPECT_EQ(calls(first->getComponentByName("C")), std::vector<std::string>{"bool PIn true"});
    EXPECT_EQ(calls(first->getComponentByName("B")), std::vector<std::string>{"bool PIn true"});
    EXPECT_TRUE(calls(second->getComponentByName("B")).empty());

    fixture.screen->setPaused(true);
    first->emitSignalFloat(senderA, port(fixture.a, "POut"), 2.5f);
    // The float sent during the pause is not delivered: B still has only its earlier bool entry.
    EXPECT_EQ(calls(first->getComponentByName("B")).size(), 1u);
    fixture.screen->setPaused(false);

    first->removeComponent(first->getComponentByName("B"));
    first->emitSignalFloat(senderA, port(fixture.a, "POut"), 2.5f);
    // Removal stops signals at once but leaves the component in the list until an update. B is
    // therefore still found by name with its count at 1, while C receives 2.5.
    EXPECT_EQ(calls(first->getComponentByName("B")).size(), 1u);
    EXPECT_EQ(calls(first->getComponentByName("C")).back(), "float PIn 2.5");
    first->release();
    second->release();
}

TEST(CompoundTest, ARemovedComponentGetsThatUpdateAndIsGoneAtTheNextOne)
{
    AssetFixture fixture;
    JXEntityAssetCc* entity = fixture.entity();
    JXEntityAssetCc* other = fixture.entity();
    JXComponent* b = entity->getComponentByName("B");
    auto* a = dynamic_cast<JXRecordingComponent*>(entity->getComponentByName("A"));
    ASSERT_NE(a, nullptr);

    entity->removeComponent(other->getComponentByName("A"));  // another compound's: ignored
    entity->updateComponents(1.0f / 60);
    entity->removeComponent(b);
    // The update ran before the removal, so it is B's only entry. B can still be read here; the
    // next update takes it out of the list, and the pointer must not be used after that.
    EXPECT_EQ(calls(b), (std::vector<std::string>{"update"}));
    entity->updateComponents(1.0f / 60);
    EXPECT_EQ(names(entity->getComponents()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(other->getComponents()), (std::vector<std::string>{"A", "B", "C"}));
    entity->release();
    other->release();
}

TEST(CompoundTest, ALoopOfAnsweringComponentsIsCutAtTheNestingCap)
{
    AssetFixture fixture;
    port(fixture.a, "POut")->connect(port(fixture.b, "PIn"));
    port(fixture.b, "POut")->connect(port(fixture.a, "PIn"));
    JXEntityAssetCc* entity = fixture.entity();
    auto* a = dynamic_cast<JXRecordingComponent*>(entity->getComponentByName("A"));
    auto* b = dynamic_cast<JXRecordingComponent*>(entity->getComponentByName("B"));
    // Each hook answers a signal with a new emit from inside the delivery, so A and B would call
    // each other without end if the compound set no limit.
    a->setSignalHook([&](JXBaseAttribute*) { entity->emitSignalBool(a, port(fixture.a, "POut"), true); });
    b->setSignalHook([&](JXBaseAttribute*) { entity->emitSignalBool(b, port(fixture.b, "POut"), true); });

    entity->emitSignalBool(a, port(fixture.a, "POut"), true);
    // Every emit here has one linked receiver and adds one recorded call, alternating between B
    // and A. With a cap of 4, for example, each would hold two calls and a fifth emit would
    // deliver nothing.
    EXPECT_EQ(a->getRecordedCalls().size() + b->getRecordedCalls().size(),
              static_cast<std::size_t>(JXCompound::kMaxEmitDepth));
    entity->release();
}

// A receiver that sends in turn is served inside the first emit, before the first emit's next
// receiver.
TEST(CompoundTest, AReceiverThatSendsNestsInsideTheFirstEmit)
{
    AssetFixture fixture;
    port(fixture.a, "POut")->connect(port(fixture.b, "PIn"));
    port(fixture.a, "POut")->connect(port(fixture.c, "PIn"));
    port(fixture.b, "POut")->connect(port(fixture.c, "PIn"));
    JXEntityAssetCc* entity = fixture.entity();
    auto* b = dynamic_cast<JXRecordingComponent*>(entity->getComponentByName("B"));
    b->setSignalHook([&](JXBaseAttribute*) { entity->emitSignalFloat(b, port(fixture.b, "POut"), 7.0f); });
    std::vector<std::string> order;
    JXRecordingComponent::setSharedLog(&order);
    entity->emitSignalBool(entity->getComponentByName("A"), port(fixture.a, "POut"), true);
    JXRecordingComponent::setSharedLog(nullptr);
    // C gets B's 7 before the outer true, although true was sent first, so receivers cannot take
    // arrival order for sending order.
    EXPECT_EQ(order, (std::vector<std::string>{"B bool PIn true", "C float PIn 7", "C bool PIn true"}));
    entity->release();
}

TEST(CompoundTest, CreateComponentMakesAStartedActiveComponentOutsideTheModels)
{
    AssetFixture fixture;
    JXEntityAssetCc* entity = fixture.entity();
    // The first argument picks the kind, the second names the model made for it. That model has no
    // parent, so the component is in the compound's list without being part of the asset or the
    // entity model.
    JXComponent* hull = entity->createComponent("Animation", "hull");
    ASSERT_NE(dynamic_cast<JXComponentAnimation*>(hull), nullptr);
    EXPECT_TRUE(hull->isActive());
    EXPECT_EQ(hull->getModel()->getName(), "hull");
    EXPECT_TRUE(hull->getModel()->getParents().empty());
    EXPECT_EQ(entity->createComponent("Teapot", "x"), nullptr);
    // The four are A, B, C and hull; the unknown kind added nothing.
    EXPECT_EQ(entity->getComponents().size(), 4u);
    entity->release();
}

TEST(CompoundTest, ConnectedComponentsPairEachLinkWithTheFirstOtherComponentOfItsModel)
{
    AssetFixture fixture;
    auto selfLinked = portModel("S");
    port(selfLinked, "POut")->connect(port(selfLinked, "PIn"));
    port(fixture.a, "POut")->connect(port(fixture.b, "PIn"));
    port(fixture.a, "POut")->connect(port(selfLinked, "PIn"));
    fixture.asset->addChild(selfLinked);
    JXEntityAssetCc* entity = fixture.entity(fixture.b);  // B twice: the asset's and the entity's

    JXComponent* a = entity->getComponentByName("A");
    const auto connected = a->getConnectedComponents("POut");
    // Two links give two pairs in link order, B and then S. The second component built from B's
    // model adds no third pair. Each pair holds the receiving component and the input the link
    // leads to.
    ASSERT_EQ(connected.size(), 2u);
    EXPECT_EQ(connected[0].first, entity->getComponentByName("B"));
    EXPECT_EQ(connected[0].second, port(fixture.b, "PIn"));
    EXPECT_EQ(connected[1].first, entity->getComponentByName("S"));
    // S is linked only to itself and no other component here shares its model, so the link gives
    // no pair.
    EXPECT_TRUE(entity->getComponentByName("S")->getConnectedComponents("POut").empty());
    EXPECT_TRUE(a->getConnectedComponents("No Such Port").empty());
    entity->release();
}

TEST(CompoundTest, SceneComponentsKnowTheScreenAndEntityComponentsTheirEntity)
{
    auto sceneModel = JXModelScene::create();
    sceneModel->addChild(portModel("Rule"));
    JXScreenScene3D* screen = JXScreenScene3D::create(sceneModel);
    auto entityModel = JXModelEntityAsset::create();
    entityModel->addChild(portModel("Own"));
    JXEntityAssetCc* entity = JXEntityAssetCc::create(entityModel, screen);

    JXComponent* rule = screen->getComponentByName("Rule");
    JXComponent* own = entity->getComponentByName("Own");
    ASSERT_TRUE(rule && own);
    // Only the direct owner answers: getScene for a component of the screen, getEntity for one of
    // an entity. A component on an entity has to reach the screen through that entity, as the last
    // check does.
    EXPECT_EQ(rule->getScene(), screen);
    EXPECT_EQ(rule->getEntity(), nullptr);
    EXPECT_EQ(own->getScene(), nullptr);
    EXPECT_EQ(own->getEntity(), entity);
    EXPECT_EQ(entity->JXCompound::getScene(), screen);  // fw::Node has a getScene of its own
    entity->release();
    screen->release();
}

// An entity overrides "Speed" of component model 12 through the scoped attribute "jx_12_Speed":
// its component answers the override, the other entity's the model's own attribute.
class ComponentOverrideTest : public JXModelFileTest {};

TEST_F(ComponentOverrideTest, TheScopedOverrideWinsOnItsOwnEntityOnly)
{
    AssetFixture fixture;
    auto mover = portModel("Mover");
    // The id must be set before the scoped key is made, because the key contains it: id 12 and
    // "Speed" give "jx_12_Speed".
    mover->setId(12);
    auto* speed = new JXAttributeFloat("Speed", mover.get());
    speed->setOverridable(true);
    fixture.asset->addChild(mover);

    auto overriding = JXModelEntityAsset::create();
    overriding->setAsset(fixture.asset);
    AttributeDescriptor::Override record;
    record.name = makeModelScopedKey(*mover, "Speed");
    record.className = "JXAttributeFloat";
    ASSERT_EQ(record.name, "jx_12_Speed");
    installKeys({overriding.get()}, {"jx_12_Speed"});
    // The override enters as it would from stored data: written to a map, packed, read back and
    // unpacked into the entity model.
    JXMessagePackMap map = packing();
    map.putObject("overrides", AttributeDescriptor::Override::writeList({record}, zone));
    overriding->unpack(roundTrip(map));
    ASSERT_EQ(overriding->getOverrides().size(), 1u);
    JXBaseAttribute* override = overriding->getOverrides()[0];

    JXEntityAssetCc* first = JXEntityAssetCc::create(overriding, fixture.screen);
    JXEntityAssetCc* second = fixture.entity();
    JXComponent* onFirst = first->getComponentByName("Mover");
    JXComponent* onSecond = second->getComponentByName("Mover");
    // Both components share the mover model, so the lookup has to take the entity into account:
    // only the first entity's model carries the override.
    EXPECT_EQ(onFirst->getAttribute("Speed"), override);
    EXPECT_EQ(onSecond->getAttribute("Speed"), speed);
    EXPECT_EQ(onFirst->getAttribute("Nothing"), nullptr);

    EXPECT_TRUE(onFirst->isAttributeNamed(override, "Speed"));
    EXPECT_TRUE(onFirst->isAttributeNamed(speed, "Speed"));
    speed->setOverridden(true);
    // The model's attribute stops matching its name only while it is both overridable and
    // overridden. An override on the entity alone did not hide it above, and clearing overridable
    // below makes it match again with overridden still set.
    EXPECT_FALSE(onFirst->isAttributeNamed(speed, "Speed"));
    speed->setOverridable(false);
    EXPECT_TRUE(onFirst->isAttributeNamed(speed, "Speed"));
    EXPECT_FALSE(onFirst->isAttributeNamed(speed, "Other"));
    first->release();
    second->release();
}

} // namespace
