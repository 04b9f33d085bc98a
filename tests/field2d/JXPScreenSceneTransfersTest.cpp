// Object transfers of the game field (copies made at a destination with the objects linked to
// them) and the placement of spawned objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "JXModelObjectAsset.h"
#include "JXModelObjectLabel.h"
#include "JXModelObjectTeleport.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectAssetTeleport.h"
#include "JXPObjectGroup.h"
#include "JXPObjectText.h"
#include "field2d/fixtures/LevelFixture.h"

namespace {

using fieldtest::LevelProbe;
using fieldtest::LevelTest;

// Looks only at the direct children of the parent and skips nodes that carry the tag but are not a
// JXPObject. An object made from a model has the model's id as its tag, so the old object and its
// copies come back together in child order. The tests rely on that order: front() is the object
// made first and back() the latest copy.
std::vector<JXPObject*> withTag(fw::Node* parent, int tag)
{
    std::vector<JXPObject*> found;
    for (fw::Node* child : parent->getChildren())
        if (auto* object = dynamic_cast<JXPObject*>(child); object && child->getTag() == tag) found.push_back(object);
    return found;
}

// Box2D enters a joint in the edge lists of both bodies it connects, so walking the list of one
// side is enough and the order of the arguments does not matter. An object without a body counts
// as not joined.
bool joined(const JXPObject* a, const JXPObject* b)
{
    if (!a->getBody() || !b->getBody()) return false;
    for (b2JointEdge* edge = a->getBody()->GetJointList(); edge; edge = edge->next)
        if (edge->other == b->getBody()) return true;
    return false;
}

class Transfers : public LevelTest {
protected:
    // A placed asset object (the kind transfers look linkers up from), registered.
    std::shared_ptr<JXModelObjectAsset> asset(const std::string& name, const fw::Vec2& position, float rotation = 0.0f)
    {
        auto placed = JXModelObjectAsset::create();
        placed->setName(name);
        placed->setPosition(position);
        placed->getAttribute<JXAttributeFloat>("Rotation")->setValue(rotation);
        JXModelController::getInstance()->addModel(placed);
        return placed;
    }
    // Registers the model as asset() does, but with the base type JXModelObject and no rotation.
    // The linked test uses it for the objects further down the chain, so these are reached through
    // links and not queued themselves.
    static std::shared_ptr<JXModelObject> plain(const std::string& name, const fw::Vec2& position)
    {
        auto placed = JXModelObject::create();
        placed->setName(name);
        placed->setPosition(position);
        JXModelController::getInstance()->addModel(placed);
        return placed;
    }
};

}  // namespace

// With no destination node, the copy takes the position and rotation given to queueTransfer as
// they stand. The velocity is changed between queueing and processing, so a copy moving at (2, -1)
// shows that the record holds its own value; the damping stays 0.3 throughout and says nothing
// about when it is read.
TEST_F(Transfers, ACopyTakesTheTagDampingAndVelocityOfTheOldObject)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = asset("unit", fw::Vec2(100.0f, 100.0f));
    // The cast gives null both for a failed creation and for an object of another type, so the one
    // check after it covers both before the body is used.
    auto* old = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(placed, 0, fw::Vec2(), false));
    ASSERT_NE(old, nullptr);
    old->getBody()->SetLinearDamping(0.3f);
    old->getBody()->SetLinearVelocity(b2Vec2(2.0f, -1.0f));
    field->queueTransfer(old, nullptr, fw::Vec2(500.0f, 300.0f), 15.0f);
    old->getBody()->SetLinearVelocity(b2Vec2(9.0f, 9.0f));  // read when queued, not later
    EXPECT_EQ(field->getPendingTransferCount(), 1);
    field->processTransfers();
    EXPECT_EQ(field->getPendingTransferCount(), 0);

    const std::vector<JXPObject*> tagged = withTag(field->getGameLayer(), placed->getId());
    ASSERT_EQ(tagged.size(), 2u) << "the old object stays";
    JXPObject* copy = tagged.back();
    EXPECT_EQ(copy->getPosition(), fw::Vec2(500.0f, 300.0f));
    EXPECT_FLOAT_EQ(copy->getRotation(), 15.0f);
    ASSERT_NE(copy->getBody(), nullptr);
    EXPECT_FLOAT_EQ(copy->getBody()->GetLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(copy->getBody()->GetLinearVelocity().x, 2.0f);
    EXPECT_FLOAT_EQ(copy->getBody()->GetLinearVelocity().y, -1.0f);
}

// Only the first object is queued. The second hangs on it by a link and the third on the second,
// so a new third object shows that links are followed beyond the first hop. The expected places
// add the shift of (1000, 50) to the model positions: 140 + 1000 = 1140 and 180 + 1000 = 1180.
TEST_F(Transfers, LinkedObjectsAreMadeAgainBesideTheCopyAndLinkedAgain)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto first = asset("unit", fw::Vec2(100.0f, 100.0f));
    auto second = plain("unit", fw::Vec2(140.0f, 100.0f));
    auto third = plain("unit", fw::Vec2(180.0f, 100.0f));
    auto label = JXModelObjectLabel::create();
    label->setPosition(fw::Vec2(100.0f, 160.0f));
    JXModelController::getInstance()->addModel(label);
    link(nullptr, first, second);
    link(nullptr, second, third);
    link(nullptr, first, label);
    // The same link is made twice on purpose; the two texts expected under the copy come from
    // these two linkers.
    link(nullptr, first, label);
    auto* old = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(first, 0, fw::Vec2(), false));
    JXPObject* oldSecond = field->createObjectFromModel(second, 0, fw::Vec2(), false);
    JXPObject* oldThird = field->createObjectFromModel(third, 0, fw::Vec2(), false);
    ASSERT_NE(old, nullptr);

    field->queueTransfer(old, nullptr, fw::Vec2(1100.0f, 150.0f), 0.0f);
    field->processTransfers();

    fw::Node* layer = field->getGameLayer();
    ASSERT_EQ(withTag(layer, first->getId()).size(), 2u);
    JXPObject* copy = withTag(layer, first->getId()).back();
    const std::vector<JXPObject*> seconds = withTag(layer, second->getId());
    const std::vector<JXPObject*> thirds = withTag(layer, third->getId());
    ASSERT_EQ(seconds.size(), 2u);
    ASSERT_EQ(thirds.size(), 2u);
    EXPECT_EQ(seconds.front(), oldSecond);
    EXPECT_EQ(oldSecond->getPosition(), fw::Vec2(140.0f, 100.0f)) << "the old linked objects stay";
    EXPECT_EQ(oldThird->getPosition(), fw::Vec2(180.0f, 100.0f));
    // The transfer moved the object by (1000, 50); its linked objects move as much.
    EXPECT_EQ(seconds.back()->getPosition(), fw::Vec2(1140.0f, 150.0f));
    EXPECT_EQ(thirds.back()->getPosition(), fw::Vec2(1180.0f, 150.0f));
    // Both hops are checked with the newest objects, so joints that merely led back to the old
    // second or third object would not pass.
    EXPECT_TRUE(joined(copy, seconds.back()));
    EXPECT_TRUE(joined(seconds.back(), thirds.back()));
    EXPECT_TRUE(seconds.back()->isEnabled());

    // Each linker naming the label makes its own text, attached to the copy where it belongs.
    const std::vector<JXPObject*> texts = withTag(copy, label->getId());
    ASSERT_EQ(texts.size(), 2u);
    for (JXPObject* text : texts) {
        EXPECT_EQ(text->getType(), JXPObjectText::kTextKindBits);
        // The text is a child of the copy, so its own position is relative to the copy. Going to
        // world space and back through the inverse of the layer's transform gives its origin in
        // layer coordinates, whatever the nodes above the layer do.
        const fw::Vec2 inLayer = fw::PointApplyAffineTransform(
            fw::Vec2(0.0f, 0.0f), fw::AffineTransformConcat(text->getNodeToWorldAffineTransform(),
                                                           fw::AffineTransformInvert(layer->getNodeToWorldAffineTransform())));
        // A fresh text from the same label model gives the position without a transfer, so the
        // test need not know how a text derives its place from the model; only the shift of 1000
        // and 50 is added.
        EXPECT_NEAR(inLayer.x, JXPObjectText::create(label)->getPosition().x + 1000.0f, 1e-3f);
        EXPECT_NEAR(inLayer.y, JXPObjectText::create(label)->getPosition().y + 50.0f, 1e-3f);
    }
}

// The destination node wins over the arguments: the position (1, 1) and the rotation 80 passed
// along must not show up in the copy. Its rotation is the model's 10 plus the destination's 30,
// which gives 40, and its scale is the destination's 2.
TEST_F(Transfers, ADestinationGivesItsRotationAndScale)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = asset("unit", fw::Vec2(0.0f, 0.0f), 10.0f);
    auto* old = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(placed, 0, fw::Vec2(), false));
    ASSERT_NE(old, nullptr);
    fw::Node* destination = fw::Node::create();
    destination->setPosition(400.0f, 200.0f);
    destination->setRotation(30.0f);
    destination->setScale(2.0f);
    field->getGameLayer()->addChild(destination);
    field->queueTransfer(old, destination, fw::Vec2(1.0f, 1.0f), 80.0f);
    field->processTransfers();
    JXPObject* copy = withTag(field->getGameLayer(), placed->getId()).back();
    // If no copy had been made, back() would be the old object, and the checks below would then
    // describe the wrong one.
    ASSERT_NE(copy, old);
    EXPECT_NEAR(copy->getPosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(copy->getPosition().y, 200.0f, 1e-3f);
    EXPECT_NEAR(copy->getRotation(), 40.0f, 1e-3f);
    EXPECT_NEAR(copy->getScaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(copy->getScaleY(), 2.0f, 1e-4f);
}

// Covers two places where a transfer can end: at queueing, when the object has no body, and during
// the pass, when the copy of a character gets none. In the second case the record is used up but
// the original stays on the layer.
TEST_F(Transfers, CopiesThatCannotBeMadeEndTheirTransferQuietly)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // Without a body nothing is queued.
    auto loose = asset("static", fw::Vec2(0.0f, 0.0f));
    auto* bodiless = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(loose, 0, fw::Vec2(), false));
    ASSERT_NE(bodiless, nullptr);
    field->queueTransfer(bodiless, nullptr, fw::Vec2(), 0.0f);
    EXPECT_EQ(field->getPendingTransferCount(), 0);

    // A character whose copy gets no body is not made.
    auto player = asset("character", fw::Vec2(50.0f, 50.0f));
    auto* character = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(player, 0, fw::Vec2(), false));
    ASSERT_NE(character, nullptr);
    // The character is made without a body, and queueTransfer would turn it away for that. Giving
    // it one by hand lets the record into the queue, so that the failure happens while the copy is
    // being made.
    b2BodyDef definition;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(character);
    character->setBody(field->getWorld()->CreateBody(&definition));
    // The direct call shows the refusal itself as a null result; the queued transfer after it
    // shows that the pass copes with that null and leaves only the original under the tag.
    EXPECT_EQ(field->createTransferredObject(player, nullptr, fw::Vec2(300.0f, 50.0f), 0.0f), nullptr);
    field->queueTransfer(character, nullptr, fw::Vec2(300.0f, 50.0f), 0.0f);
    field->processTransfers();
    EXPECT_EQ(withTag(field->getGameLayer(), player->getId()).size(), 1u);
    EXPECT_EQ(character->getParent(), field->getGameLayer());
}

TEST_F(Transfers, ARecordQueuedDuringAPassWaitsForTheNext)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto placed = asset("unit", fw::Vec2(100.0f, 100.0f));
    auto* old = dynamic_cast<JXPObjectAsset*>(field->createObjectFromModel(placed, 0, fw::Vec2(), false));
    ASSERT_NE(old, nullptr);
    // Declared before the factory scope because the callbacks hold it by reference, and locals are
    // destroyed in reverse order.
    int requeued = 0;
    // The old object was made before this scope began, so only the copies made by the transfers
    // are probes with the callback.
    fieldtest::FactoryScope requeue([&](const std::shared_ptr<JXModel>& model) {
        auto* probe = LevelProbe::create(std::dynamic_pointer_cast<JXBaseModelObject>(model), 2, true, false);
        probe->onUpdate = [&, field](LevelProbe* self) {
            // The counter lets only the first update queue a transfer. Without it the second copy
            // would queue another one, and every pass would leave a new record behind.
            if (requeued++ == 0) field->queueTransfer(self, nullptr, fw::Vec2(700.0f, 100.0f), 0.0f);
        };
        return probe;
    });
    field->queueTransfer(old, nullptr, fw::Vec2(400.0f, 100.0f), 0.0f);
    field->processTransfers();
    EXPECT_EQ(withTag(field->getGameLayer(), placed->getId()).size(), 2u);
    EXPECT_EQ(field->getPendingTransferCount(), 1) << "queued by the copy during the pass";
    field->processTransfers();
    const std::vector<JXPObject*> tagged = withTag(field->getGameLayer(), placed->getId());
    // The old object, the copy at x = 400 from the first pass and the copy at x = 700 from the
    // second.
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged.back()->getPosition(), fw::Vec2(700.0f, 100.0f));
}

// An object's position is read in the space of its spawner, then converted so that the object can
// hang directly on the game layer and still appear in the same place.
TEST_F(Transfers, SpawnedObjectsJoinTheLayerWhereTheirSpawnerPlacesThem)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fw::Node* layer = field->getGameLayer();
    fw::Node* group = fw::Node::create();
    group->setPosition(100.0f, 0.0f);
    layer->addChild(group, 5);
    fw::Node* nested = fw::Node::create();
    nested->setPosition(20.0f, 30.0f);
    group->addChild(nested);
    fw::Node* direct = fw::Node::create();
    direct->setPosition(300.0f, 40.0f);
    layer->addChild(direct, 8);
    fw::Node* turned = fw::Node::create();
    turned->setPosition(500.0f, 40.0f);
    turned->setRotation(180.0f);
    layer->addChild(turned);

    // ownZ is the order the object has before it is attached; z, position, rotation and scale are
    // what it must have afterwards on the layer.
    struct Case {
        fw::Node* spawner;
        int ownZ;
        int z;
        fw::Vec2 position;
        float rotation;
        float scale;
    };
    // The nested spawner gives (100, 0) + (20, 30) + (10, 10) = (130, 40), and an own order of 0
    // is replaced by 5, that of the layer's child above the spawner. An own order of 3 is kept
    // although its spawner has 8. The half turn maps (10, 10) to (-10, -10), hence (490, 30), and
    // is expressed as scale -1 on both axes with rotation 0, which is the same transform. Without
    // a spawner the position is unchanged and the order becomes 1000.
    const Case cases[] = {{nested, 0, 5, fw::Vec2(130.0f, 40.0f), 0.0f, 1.0f},
                          {direct, 3, 3, fw::Vec2(310.0f, 50.0f), 0.0f, 1.0f},
                          {turned, 0, 0, fw::Vec2(490.0f, 30.0f), 0.0f, -1.0f},
                          {nullptr, 0, 1000, fw::Vec2(10.0f, 10.0f), 0.0f, 1.0f}};
    for (const Case& c : cases) {
        LevelProbe* object = LevelProbe::create(nullptr, 2, false, false);
        object->setPosition(10.0f, 10.0f);
        object->setLocalZOrder(c.ownZ);
        field->attachToParent(object, c.spawner);
        EXPECT_EQ(object->getParent(), layer);
        EXPECT_EQ(object->getLocalZOrder(), c.z);
        EXPECT_NEAR(object->getPositionX(), c.position.x, 1e-3f);
        EXPECT_NEAR(object->getPositionY(), c.position.y, 1e-3f);
        EXPECT_NEAR(object->getRotation(), c.rotation, 1e-3f);
        EXPECT_NEAR(object->getScaleX(), c.scale, 1e-5f);
        EXPECT_NEAR(object->getScaleY(), c.scale, 1e-5f);
        EXPECT_EQ(object->getGameLayer(), layer);
    }
}

// Group 2.5 must not match a search for 2, so ids are not cut to whole numbers, and the teleport
// inside the object group is left out although its id fits. The comparison is by pointer and in
// order, so the result must also follow the order of adding.
TEST_F(Transfers, TeleportsOfAGroupAreThoseDirectlyOnTheLayer)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    const auto teleport = [field](float groupId, fw::Node* parent) {
        auto placed = JXModelObjectTeleport::create();
        placed->getAttribute<JXAttributeFloat>("Group ID")->setValue(groupId);
        // The new object starts with one reference, which autorelease gives up later; the parent's
        // reference from addChild then keeps the returned pointer valid.
        auto* made = new JXPObjectAssetTeleport(placed);
        made->init();
        made->autorelease();
        (parent ? parent : field->getGameLayer())->addChild(made);
        return made;
    };
    JXPObjectAssetTeleport* one = teleport(2.0f, nullptr);
    teleport(2.5f, nullptr);
    fw::Node* group = JXPObjectGroup::create(nullptr);
    field->getGameLayer()->addChild(group);
    teleport(2.0f, group);
    JXPObjectAssetTeleport* two = teleport(2.0f, nullptr);
    EXPECT_EQ(field->findTeleports(2.0f), (std::vector<JXPObjectAssetTeleport*>{one, two}));
    EXPECT_TRUE(field->findTeleports(3.0f).empty());
}
