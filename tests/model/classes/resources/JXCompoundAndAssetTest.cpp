/*
 * Exercises the component list that a compound model keeps beside its children, the collision
 * group and outline of an asset, and how the model store and the attribute factory handle shape,
 * mesh and sound references. Models are made through create(), while stored data is first built as
 * a packed map and sent through roundTrip(), so that unpacking reads it back from a written form.
 * Store and captured log come from the base fixture; log lines pile up in logLines until a test
 * clears them. Comparing shared pointers, not contents, is what tells a shared model from a cloned
 * one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFactory.h"
#include "JXAttributeMesh.h"
#include "JXAttributeShape.h"
#include "JXAttributeSize.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXModelAsset.h"
#include "JXModelCircle.h"
#include "JXModelMesh.h"
#include "JXModelSound.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/fixtures/JXResourceModelTest.h"
#include "model/fixtures/JXTestModels.h"

namespace {

class CompoundAndAsset : public JXResourceModelTest {
protected:
    // A compound the tests can make directly.
    class JXTestCompound : public JXModelCompound {
        JX_MODEL_IDENTITY(JXTestCompound, JXModelCompound)
        JX_MODEL_CLONE(JXTestCompound)

    public:
        // The constructor is protected, so std::make_shared could not call it; new inside a member
        // function can.
        static std::shared_ptr<JXTestCompound> create() { return std::shared_ptr<JXTestCompound>(new JXTestCompound("")); }

    protected:
        explicit JXTestCompound(const std::string& name) : JXModelCompound(name) {}
        JXTestCompound(const JXTestCompound& source) : JXModelCompound(source) {}
    };

    using Components = std::vector<std::shared_ptr<JXModelComponent>>;

    // Restores "Collision Shape" from a connection map naming the id, as the second pass does.
    void connectShape(JXModelAsset& asset, std::int32_t id)
    {
        // The map holds just "value", because it is handed to the attribute itself. A map for the
        // whole asset would nest it under "Collision Shape".
        JXMessagePackMap map = packing();
        map.putUInt("value", static_cast<std::uint32_t>(id));
        asset.getAttribute("Collision Shape")->unpackConnections(roundTrip(map));
    }
};

}  // namespace

TEST_F(CompoundAndAsset, ComponentListFollowsAddRemoveAndClear)
{
    auto compound = CompoundAndAsset::JXTestCompound::create();
    auto first = JXTestComponent::create();
    auto plain = JXTestModel::create();
    auto second = JXTestComponent::create();
    compound->addChild(first);
    compound->addChild(plain);
    compound->addChild(second);
    // Adding first again must not list it twice, and plain is no component, so four calls leave
    // two entries.
    compound->addChild(first);
    EXPECT_EQ(compound->getComponentList(), (Components{first, second}));
    EXPECT_EQ(compound->getComponents(), (Components{first, second}));

    compound->removeChild(plain);
    EXPECT_EQ(compound->getComponentList(), (Components{first, second}));
    compound->removeChild(first);
    EXPECT_EQ(compound->getComponentList(), (Components{second}));
    // first is no longer a child at this point, so removing it again has to leave second
    // untouched.
    compound->removeChild(first);
    EXPECT_EQ(compound->getComponentList(), (Components{second}));

    // A shallow clone shares the children, and so lists the same components.
    compound->insertChild(first, 0);
    // first went back in at index 0, after second was already there, yet it is expected ahead of
    // it: the list follows the child positions, not the order of insertion. The first argument of
    // clone() decides whether the children are cloned too.
    auto shallow = std::static_pointer_cast<JXModelCompound>(compound->clone(false, false));
    EXPECT_EQ(shallow->getComponentList(), (Components{first, second}));
    auto deep = std::static_pointer_cast<JXModelCompound>(compound->clone(true, false));
    ASSERT_EQ(deep->getComponentList().size(), 2u);
    EXPECT_NE(deep->getComponentList()[0], first);

    // The observers hear of the clearing before the list is emptied.
    JXRecordingConsumer consumer;
    compound->addConsumer(&consumer);
    // The notification is called directly, without clearing the children first, so the single
    // event and the empty list both come from this handler.
    compound->childrenCleared(2);
    compound->removeConsumer(&consumer);
    EXPECT_TRUE(compound->getComponentList().empty());
    EXPECT_EQ(consumer.events.size(), 1u);
}

TEST_F(CompoundAndAsset, CollisionGroupReadsLikeStoiAndEmptyOrUnreadableTextIsGroupZero)
{
    auto asset = JXModelAsset::create();
    auto* group = asset->getAttribute<JXAttributeStringList>("Collision Group");
    ASSERT_NE(group, nullptr);
    // Leading blanks and a sign are accepted and parsing stops at the first character that is no
    // digit, so "  3abc" gives 3. The last entry is the largest 32-bit int and must still fit.
    const std::pair<const char*, int> readable[] = {{"3", 3}, {"  3abc", 3}, {"-12", -12}, {"+7 ", 7}, {"2147483647", 2147483647}};
    for (const auto& [text, index] : readable) {
        group->setValue(text);
        EXPECT_EQ(asset->getCollisionGroupIndex(), index) << text;
    }
    // The class default, an empty text, is no group: 0 without a line.
    group->setValue("5");
    // The index was 5 just before, so the 0 below can only come from the empty text and not from a
    // value left at its default.
    group->setValue("");
    EXPECT_EQ(asset->getCollisionGroupIndex(), 0);
    EXPECT_TRUE(logLines.empty());

    // "99999999999" consists of digits but exceeds 2147483647; it gets the same treatment as text
    // without digits, index 0 and one log line.
    for (const char* text : {"abc", "99999999999", "-"}) {
        // Setting a readable 5 first makes each bad text a change from a nonzero index. The log is
        // cleared after it, so that the count covers the bad text alone.
        group->setValue("5");
        logLines.clear();
        group->setValue(text);
        EXPECT_EQ(asset->getCollisionGroupIndex(), 0) << text;
        ASSERT_EQ(logLines.size(), 1u) << text;
        EXPECT_NE(logLines[0].find("collision group"), std::string::npos) << logLines[0];
    }

    // Unpacking parses again; a copy takes the number without parsing.
    auto loaded = JXModelAsset::create();
    JXMessagePackMap groupMap = packing();
    groupMap.putString("value", " 42x");
    JXMessagePackMap map = packing();
    map.putMap("Collision Group", groupMap);
    loaded->unpack(roundTrip(map));
    EXPECT_EQ(loaded->getCollisionGroupIndex(), 42);
    auto copy = std::static_pointer_cast<JXModelAsset>(loaded->clone(false, false));
    EXPECT_EQ(copy->getCollisionGroupIndex(), 42);
}

TEST_F(CompoundAndAsset, CollisionShapeAcceptsPolygonsAndCircles)
{
    auto asset = JXModelAsset::create();
    auto circle = JXModelCircle::create();
    auto sprite = JXModelSprite::create();
    // The connection map carries only an id, which is resolved through the store, so both models
    // are registered before connecting.
    store()->addModel(circle);
    store()->addModel(sprite);
    connectShape(*asset, circle->getId());
    EXPECT_EQ(asset->getCollisionShape(), circle);
    EXPECT_EQ(circle->getReferencingAttributes().size(), 1u);
    // The sprite can be found by its id but is no accepted shape, so the reference ends up empty
    // instead of keeping the circle. The circle's list of referencing attributes must shrink with
    // it.
    connectShape(*asset, sprite->getId());
    EXPECT_FALSE(asset->getCollisionShape());
    EXPECT_TRUE(circle->getReferencingAttributes().empty());
    EXPECT_FALSE(asset->hasValidCollisionShape(1, 1));
    EXPECT_FALSE(asset->getDisplayModel());
}

TEST_F(CompoundAndAsset, AddCollisionRectangleMakesOnePolygon)
{
    auto asset = JXModelAsset::create();
    store()->addModel(asset);
    JXRecordingConsumer consumer;
    asset->addConsumer(&consumer);
    // The asset has no outline yet, so this call makes the polygon, registers it in the store the
    // asset belongs to and reports one attribute change.
    asset->addCollisionRectangle(fw::Size(40, 20), fw::Vec2());
    auto polygon = asset->getCollisionShape();
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(store()->isRegistered(*polygon));
    EXPECT_EQ(polygon->getPoints().size(), 4u);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Collision Shape:0"}));
    // With an outline present, the four new corners are appended to the same polygon: 4 + 4 = 8
    // points. The reference itself does not change, so no second event arrives.
    asset->addCollisionRectangle(fw::Size(40, 20), fw::Vec2(100, 0));
    asset->removeConsumer(&consumer);
    EXPECT_EQ(asset->getCollisionShape(), polygon);
    EXPECT_EQ(polygon->getPoints().size(), 8u);
    EXPECT_EQ(consumer.events.size(), 1u);
    EXPECT_TRUE(asset->hasValidCollisionShape(1, 1));

    auto container = JXModelSpriteContainer::create();
    auto frame = JXModelSprite::create();
    // A 10 by 30 frame spans -5 to 5 and -15 to 15 around its centre. The container offset (1, 2)
    // is subtracted, which gives x from -6 to 4 and y from -17 to 13.
    frame->getAttribute<JXAttributeSize>("Size")->setValue(fw::Size(10, 30));
    container->addChild(frame);
    container->offset = fw::Vec2(1, 2);
    auto framed = JXModelAsset::create();
    framed->addCollisionRectangleFromContainer(container);
    EXPECT_EQ(framed->getCollisionShape()->getPoints(), (std::vector<fw::Vec2>{{-6, -17}, {4, -17}, {4, 13}, {-6, 13}}));

    auto emptyPolygon = JXModelAsset::create();
    // A shape is set here, but it has no points, and that alone makes it invalid for either pair
    // of arguments.
    emptyPolygon->getAttribute<JXAttributeShape>("Collision Shape")->setValue(JXModelPolygon::create());
    EXPECT_FALSE(emptyPolygon->hasValidCollisionShape(1, 1));
    EXPECT_FALSE(emptyPolygon->hasValidCollisionShape(5, -3));
}

TEST_F(CompoundAndAsset, CopiedAssetOwnsACloneOfItsOutline)
{
    auto asset = JXModelAsset::create();
    store()->addModel(asset);
    asset->addCollisionRectangle(fw::Size(10, 10), fw::Vec2());
    auto polygon = asset->getCollisionShape();
    // Even with false as the first argument, the outline is cloned: two assets sharing one polygon
    // would both change when a rectangle is added to either. The source keeps its own polygon.
    auto copy = std::static_pointer_cast<JXModelAsset>(asset->clone(false, true));
    ASSERT_TRUE(copy->getCollisionShape());
    EXPECT_NE(copy->getCollisionShape(), polygon);
    EXPECT_NE(copy->getCollisionShape()->getId(), polygon->getId());
    EXPECT_EQ(copy->getCollisionShape()->getPoints(), polygon->getPoints());
    EXPECT_TRUE(store()->isRegistered(*copy->getCollisionShape()));
    EXPECT_EQ(asset->getCollisionShape(), polygon);
}

// Registering follows shapes and meshes; removing releases the shape but keeps the shared mesh.
TEST_F(CompoundAndAsset, StoreFollowsShapesAndMeshes)
{
    auto owner = JXTestModel::create();
    // Passing the owner attaches the attribute to it; the store reaches the references below
    // through owner alone.
    auto* shape = new JXAttributeShape("Outline", owner.get());
    auto* mesh = new JXAttributeMesh("Mesh", owner.get());
    auto* sound = new JXAttributeSound("Sound", owner.get());
    auto polygon = JXModelPolygon::create();
    auto meshModel = JXModelMesh::create();
    auto soundModel = JXModelSound::create();
    shape->setValue(polygon);
    mesh->setValue(meshModel);
    sound->setValue(soundModel);

    // Only owner is added explicitly. The polygon and the mesh are registered along with it,
    // whereas the sound is not followed.
    store()->addModel(owner);
    EXPECT_TRUE(store()->isRegistered(*polygon));
    EXPECT_TRUE(store()->isRegistered(*meshModel));
    EXPECT_FALSE(store()->isRegistered(*soundModel));
    store()->removeModel(owner);
    EXPECT_FALSE(store()->isRegistered(*polygon));
    EXPECT_TRUE(store()->isRegistered(*meshModel));
}

TEST_F(CompoundAndAsset, AttributeFactoryMakesTheNewReferences)
{
    auto owner = JXTestModel::create();
    for (const char* type : {"JXAttributeShape", "JXAttributeSound", "JXAttributeMesh"}) {
        // Each attribute gets a name of its own, such as "a JXAttributeShape", since all of them
        // end up on the same owner.
        JXBaseAttribute* attribute = createAttributeByType(type, std::string("a ") + type, owner.get());
        ASSERT_NE(attribute, nullptr) << type;
        EXPECT_STREQ(attribute->className(), type);
        EXPECT_EQ(attribute->getModel(), owner.get());
    }
}
