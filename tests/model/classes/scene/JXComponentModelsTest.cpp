/*
 * Checks the component models from creation through copying to packing, on the JXModelFileTest
 * fixture. Models are made by their factories or create(), put in the shared JXModelController
 * store where a test needs lookup by kind or by id, and then inspected through their attributes.
 * Links and model references travel as ids in a connection map, apart from the plain values, so
 * the packing test runs the two passes separately. The remaining tests cover defaults, integer
 * reads of float attributes, and which ports may be linked.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAllModelClasses.h"
#include "JXAttribute.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"
#include "JXModelAnimation.h"
#include "JXModelComponentHealth.h"
#include "JXModelRandomNode.h"
#include "JXModelScene.h"
#include "JXModelSound.h"
#include "model/fixtures/JXTestModels.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using ComponentModels = JXModelFileTest;

// A class straight under the component base, without an identity of its own.
class BareComponent : public JXBaseModelComponent {
public:
    // The private constructor leaves this as the way to get an instance, and it hands out shared
    // ownership as the create() of the real models does.
    static std::shared_ptr<BareComponent> create() { return std::shared_ptr<BareComponent>(new BareComponent()); }
    std::shared_ptr<JXModel> clone(bool, bool) const override { return {}; }

private:
    BareComponent() : JXBaseModelComponent("bare") {}
};

}  // namespace

// Every registered component class is found by the kind query and carries "Self" as an output
// port right after "Name"; the exact query for the base finds nothing.
TEST_F(ComponentModels, KindQueryFindsEveryComponentModel)
{
    // The store is filled by the loop itself, one model per registered class. The counts after the
    // loop therefore hold only if nothing else has put component models in the store beforehand.
    auto* store = JXModelController::getInstance();
    std::size_t components = 0;
    for (const std::string& className : store->getRegisteredClassNames()) {
        std::shared_ptr<JXModel> model = store->getFactory(className)();
        store->addModel(model);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // "JXModelComponentHealth" gives 0 and goes on to the port checks; "JXModelScene" gives
        // npos, and for such classes the kind test must answer no.
        if (className.rfind("JXModelComponent", 0) != 0) {
            EXPECT_FALSE(model->isKindOf(JXModelComponent::staticTypeId())) << className;
            continue;
        }
        SCOPED_TRACE(className);
        ++components;
        // Stops the test before index 1 is read from a model with fewer than two attributes.
        ASSERT_GE(model->attributeCount(), 2u);
        EXPECT_EQ(model->getAttributeAt(1)->getName(), "Self");
        EXPECT_EQ(model->getAttributeAt(1)->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    }
    // A lower bound guards against a registry that is empty or barely filled, where the equality
    // below would hold without proving much.
    EXPECT_GT(components, 50u);
    EXPECT_EQ(store->getModelsKindOf<JXModelComponent>().size(), components);
    // getModels matches the exact class while getModelsKindOf also accepts derived ones. No stored
    // model has JXModelComponent itself as its class, so the exact query comes back empty, and the
    // Health query below finds the single instance made by the loop.
    EXPECT_TRUE(store->getModels<JXModelComponent>().empty());
    EXPECT_EQ(store->getModels<JXModelComponentHealth>().size(), 1u);

    // The base half answers as JXModel does.
    auto bare = BareComponent::create();
    // BareComponent overrides neither className nor typeId, so it shows the identity inherited
    // through JXBaseModelComponent. C++ inheritance alone does not make a model a JXModelComponent
    // for the kind test, yet "Self" is already there.
    EXPECT_STREQ(bare->className(), "JXModel");
    EXPECT_EQ(bare->typeId(), JXModel::staticTypeId());
    EXPECT_TRUE(bare->isKindOf(JXModel::staticTypeId()));
    EXPECT_FALSE(bare->isKindOf(JXModelComponent::staticTypeId()));
    EXPECT_EQ(attributeNames(*bare), (std::vector<std::string>{"Name", "Self"}));
}

// The member livesLeft and the attribute "Lives" are separate values. Cloning carries the
// attribute over but starts livesLeft afresh, so both are changed on the source to tell the two
// behaviours apart.
TEST_F(ComponentModels, HealthDefaultsAndCopies)
{
    auto health = JXModelComponentHealth::create();
    EXPECT_EQ(health->getName(), "Health");
    EXPECT_EQ(attributeNames(*health), (std::vector<std::string>{"Name", "Self", "Taking Damage Anim.",
                                                                 "Taking Damage Sound", "Death Delay", "Health", "Lives"}));
    EXPECT_EQ(health->livesLeft, 1);
    EXPECT_EQ(health->getHealth(), 1);
    EXPECT_EQ(health->getLives(), 1);
    EXPECT_FLOAT_EQ(health->getDeathDelay(), 0.0f);
    // The reference attributes exist from the start; it is their target that is empty.
    EXPECT_FALSE(health->getTakingDamageAnimation()->getValue());
    EXPECT_FALSE(health->getTakingDamageSound()->getValue());

    // A copy starts with one life left and keeps every member bound.
    health->livesLeft = 0;
    health->getAttribute<JXAttributeFloat>("Death Delay")->setValue(1.5f);
    health->getAttribute<JXAttributeFloat>("Lives")->setValue(3.0f);
    auto copy = modelCastExact<JXModelComponentHealth>(health->clone(false, false));
    ASSERT_TRUE(copy);
    // The source holds livesLeft 0 and "Lives" 3, so a result of 1 shows that the copy takes its
    // count from neither of them.
    EXPECT_EQ(copy->livesLeft, 1);
    EXPECT_EQ(copy->getLives(), 3);
    EXPECT_FLOAT_EQ(copy->getDeathDelay(), 1.5f);
    // These check that the copy's accessors point at attributes, not that the references have
    // targets. The last check makes sure the "Self" port is the copy's own and not the source's.
    EXPECT_NE(copy->getTakingDamageAnimation(), nullptr);
    EXPECT_NE(copy->getTakingDamageSound(), nullptr);
    EXPECT_NE(copy->getSelfPort(), nullptr);
    EXPECT_NE(copy->getSelfPort(), health->getSelfPort());
}

// Hit points and lives are read truncated toward zero; far beyond the int range they saturate.
TEST_F(ComponentModels, HealthReadsTruncatedTowardZero)
{
    auto health = JXModelComponentHealth::create();
    auto* value = health->getAttribute<JXAttributeFloat>("Health");
    // -2.9 must read as -2, where rounding down would give -3. 3.0e9 lies above the largest 32-bit
    // int, 2147483647, and a plain cast of such a float is undefined in C++, hence the expected
    // clamping to the limits.
    const std::pair<float, int> cases[] = {{2.9f, 2},     {-0.5f, 0}, {-2.9f, -2}, {0.0f, 0},
                                           {3.0e9f, std::numeric_limits<int>::max()},
                                           {-3.0e9f, std::numeric_limits<int>::min()}};
    for (const auto& [stored, read] : cases) {
        value->setValue(stored);
        EXPECT_EQ(health->getHealth(), read) << stored;
    }
    // NaN has no nearest integer and compares false with both limits, so it needs an answer of its
    // own, which is 0. Infinity saturates like any other value that is too large.
    EXPECT_EQ(truncateTowardZero(std::nanf("")), 0);
    EXPECT_EQ(truncateTowardZero(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
}

// "Self" writes its links in the connections pass only, under its own name; the input end
// writes nothing. The animation reference takes only a kind of animation model.
TEST_F(ComponentModels, HealthPortsAndReferencesInThePackedMaps)
{
    auto* store = JXModelController::getInstance();
    auto health = JXModelComponentHealth::create();
    auto node = JXModelRandomNode::create();
    auto animation = JXModelAnimation::create();
    auto sound = JXModelSound::create();
    // Connection maps hold nothing but ids, so the models that are referred to must be in the
    // store when the ids are turned back into models.
    for (const std::shared_ptr<JXModel>& model : std::vector<std::shared_ptr<JXModel>>{health, node, animation, sound}) {
        store->addModel(model);
    }
    health->getSelfPort()->connect(node->getLoad());
    installKeys({health.get(), node.get()});

    // The value pass still writes a map for "Self", but without "connectedModels"; passing true to
    // packed() below selects the connections pass.
    JXMessagePackMap values = packed(*health);
    JXMessagePackMap selfValues;
    ASSERT_TRUE(values.getMap("Self", selfValues));
    EXPECT_EQ(selfValues.findObject("connectedModels"), nullptr);

    JXMessagePackMap links = packed(*health, true);
    JXMessagePackMap selfLinks;
    ASSERT_TRUE(links.getMap("Self", selfLinks));
    std::vector<std::uint32_t> ids;
    ASSERT_TRUE(selfLinks.getUIntArray("connectedModels", ids));
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(node->getId())}));
    JXMessagePackMap loadLinks;
    // The link is stored once, at the output end. Restoring it from there is enough to link both
    // ends.
    EXPECT_FALSE(packed(*node, true).getMap("Load", loadLinks));

    // The links come back from the connection map alone.
    health->getSelfPort()->disconnectAll();
    // The map was packed before the disconnect, so it still holds the node's id and can restore
    // the link.
    health->unpackConnections(links);
    EXPECT_TRUE(health->getSelfPort()->isLinkedWith(node->getLoad()));

    // Writes the same id under both references, so a single call shows one attribute accepting the
    // model and the other refusing it.
    auto referTo = [&](const std::shared_ptr<JXModel>& model) {
        JXMessagePackMap map = packing();
        map.putUInt("id", static_cast<std::uint32_t>(health->getId()));
        JXMessagePackMap reference = packing();
        reference.putUInt("value", static_cast<std::uint32_t>(model->getId()));
        map.putMap("Taking Damage Anim.", reference);
        map.putMap("Taking Damage Sound", reference);
        health->unpackConnections(roundTrip(map));
    };
    referTo(animation);
    EXPECT_EQ(health->getTakingDamageAnimation()->getValue(), animation);
    EXPECT_FALSE(health->getTakingDamageSound()->getValue());
    // The animation reference still holds the model from the previous call. An id of the wrong
    // kind must clear it, not leave the old target in place.
    referTo(sound);
    EXPECT_FALSE(health->getTakingDamageAnimation()->getValue());
    EXPECT_EQ(health->getTakingDamageSound()->getValue(), sound);
}

TEST_F(ComponentModels, NodeLoadIsAnInputPortAfterTheName)
{
    for (const std::shared_ptr<JXModelNode>& node :
         std::vector<std::shared_ptr<JXModelNode>>{JXModelRandomNode::create(), JXTestNode::create()}) {
        SCOPED_TRACE(node->className());
        const std::vector<std::string> names = attributeNames(*node);
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "Name");
        EXPECT_EQ(names[1], "Load");
        EXPECT_EQ(node->getLoad()->getConnectionType(), JXBaseAttribute::kConnectionInput);
        EXPECT_TRUE(node->isKindOf(JXModelNode::staticTypeId()));
    }
    // The qualified call bypasses virtual dispatch, so it yields the name JXModelNode gives
    // itself, whatever JXTestNode returns.
    EXPECT_STREQ(JXTestNode::create()->JXModelNode::className(), "JXModelNode");

    // An output port may link to "Load"; another input port may not.
    auto scene = JXModelScene::create();
    auto node = JXModelRandomNode::create();
    auto other = JXModelRandomNode::create();
    scene->getUI()->connect(node->getLoad());
    EXPECT_TRUE(node->getLoad()->isLinkedWith(scene->getUI()));
    // Connecting two inputs is refused without an exception. The link lists are therefore checked,
    // and the other node's list must stay empty as well.
    node->getLoad()->connect(other->getLoad());
    EXPECT_FALSE(node->getLoad()->isLinkedWith(other->getLoad()));
    EXPECT_TRUE(other->getLoad()->getLinks().empty());
}
