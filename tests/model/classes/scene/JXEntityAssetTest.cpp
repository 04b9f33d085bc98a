/*
 * Exercises the override list of an entity asset: extra attributes built from descriptor records
 * in the "overrides" key. Unpacking creates the attributes and lists them, packing turns the list
 * back into records, setAsset removes them, and cloning rebuilds the list for the copy. The entity
 * thus keeps two views that must agree, its attribute list and its override list, and the tests
 * disturb one to see how the other reacts. Maps are built in the fixture's zone and passed through
 * roundTrip before unpacking, so the entity reads decoded data.
 */
#include "model/classes/resources/JXModelFileFixture.h"

#include <msgpack.hpp>

#include "AttributeDescriptor.h"
#include "JXAllModelClasses.h"
#include "JXAttributeAsset.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeString.h"
#include "JXAttributeVector3D.h"
#include "JXModelAssetObstacle.h"
#include "JXModelEntityAsset.h"
#include "model/fixtures/JXTestModels.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using EntityAssets = JXModelFileTest;

// Builds a descriptor record with both flags off by default; fields not set here keep the defaults
// of Override.
AttributeDescriptor::Override record(const std::string& name, const std::string& className, bool hasVariance = false,
                                     bool hasEmpty = false)
{
    AttributeDescriptor::Override override;
    override.name = name;
    override.className = className;
    override.hasVariance = hasVariance;
    override.hasEmpty = hasEmpty;
    return override;
}

// Returns the names in override-list order, which can differ from the order of the attribute list,
// so comparisons show both content and order.
std::vector<std::string> overrideNames(const JXModelEntityAsset& entity)
{
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : entity.getOverrides()) {
        names.push_back(attribute->getName());
    }
    return names;
}

}  // namespace

// Records make their attributes before the value pass, so an override reads its values from the
// same map; a record naming an attribute the entity has is skipped and stays out of the list.
TEST_F(EntityAssets, OverridesLoadFromTheirRecords)
{
    auto entity = JXModelEntityAsset::create();
    // "Speed" and "Label" are named separately because the new entity does not have these
    // attributes yet; they appear only once the records are unpacked.
    installKeys({entity.get()}, {"Speed", "Label"});
    JXMessagePackMap map = packing();
    map.putUInt("id", static_cast<std::uint32_t>(entity->getId()));
    // The four records cover the possible outcomes: "Speed" and "Label" are created, "Position" is
    // already an attribute of the entity, and "Odd" names a class that yields no attribute.
    map.putObject("overrides", AttributeDescriptor::Override::writeList(
                                   {record("Speed", "JXAttributeFloat", true, true), record("Position", "JXAttributeFloat"),
                                    record("Odd", "JXAttributeNothing"), record("Label", "JXAttributeString")},
                                   zone));
    JXMessagePackMap speed = packing();
    speed.putFloat("value", 4.0f);
    speed.putFloat("variableValue", 1.0f);
    map.putMap("Speed", speed);
    JXMessagePackMap position = packing();
    // Three floats suit the entity's own vector attribute and not the float class named in the
    // record, so reading them back proves that the existing "Position" was kept.
    const float where[3] = {1.0f, 2.0f, 3.0f};
    position.putFloatArray("value", where, 3);
    map.putMap("Position", position);
    entity->unpack(roundTrip(map));

    EXPECT_EQ(overrideNames(*entity), (std::vector<std::string>{"Speed", "Label"}));
    auto* loaded = entity->getAttribute<JXAttributeFloat>("Speed");
    ASSERT_NE(loaded, nullptr);
    // Both flags were set in the record; they show up as kind 1 and as the ability to be empty.
    EXPECT_EQ(loaded->getKind(), 1);
    EXPECT_TRUE(loaded->canBeEmpty());
    EXPECT_EQ(loaded->getValue(), 4.0f);
    EXPECT_EQ(loaded->getVariableValue(), 1.0f);
    EXPECT_EQ(loaded->getConnectionType(), 0);
    EXPECT_FALSE(loaded->isOverridable());
    EXPECT_EQ(entity->getAttribute("Position")->typeId(), JXAttributeVector3D::staticTypeId());
    EXPECT_EQ(entity->getPosition(), fw::Vec3(1.0f, 2.0f, 3.0f));

    // Malformed lists throw the type error.
    JXMessagePackMap notArray = packing();
    // Two levels are checked: the value of the key must be an array, and each element of that
    // array must be a map. Here a string stands where the array belongs; below, an array holds an
    // int.
    notArray.putString("overrides", "Speed");
    EXPECT_THROW(entity->unpack(roundTrip(notArray)), msgpack::type_error);
    JXMessagePackMap notMap = packing();
    notMap.putObject("overrides", msgpack::object(std::vector<int>{1}, zone));
    EXPECT_THROW(entity->unpack(roundTrip(notMap)), msgpack::type_error);
}

// One twelve-key record per override, and an empty array without any.
TEST_F(EntityAssets, PackWritesOneRecordPerOverride)
{
    auto entity = JXModelEntityAsset::create();
    installKeys({entity.get()}, {"Label"});
    JXMessagePackMap none = packed(*entity);
    // The key is written even when there are no overrides, so a reader finds an empty list and not
    // a missing key.
    ASSERT_NE(none.findObject("overrides"), nullptr);
    EXPECT_TRUE(AttributeDescriptor::Override::readList(*none.findObject("overrides")).empty());

    JXMessagePackMap map = packing();
    map.putObject("overrides", AttributeDescriptor::Override::writeList({record("Label", "JXAttributeString", true, true)}, zone));
    entity->unpack(roundTrip(map));
    const JXMessagePackMap written = packed(*entity);
    const msgpack::object* list = written.findObject("overrides");
    ASSERT_NE(list, nullptr);
    // The size is asserted before the first element is touched, since indexing an empty array
    // would read out of bounds.
    ASSERT_EQ(list->via.array.size, 1u);
    EXPECT_EQ(list->via.array.ptr[0].via.map.size, 12u);
    const std::vector<AttributeDescriptor::Override> records = AttributeDescriptor::Override::readList(*list);
    EXPECT_EQ(records[0].name, "Label");
    EXPECT_EQ(records[0].className, "JXAttributeString");
    EXPECT_TRUE(records[0].hasVariance);
    // The record was loaded with hasEmpty true, yet false is written for the string attribute.
    // Packing describes the attribute as it now is and does not echo the record it came from.
    EXPECT_FALSE(records[0].hasEmpty);
    EXPECT_TRUE(records[0].visibility);
    EXPECT_TRUE(records[0].editableState);

    // A default-constructed map has no zone to allocate the record list in, unlike the maps from
    // packing(), and pack reports that by throwing.
    JXMessagePackMap noZone;
    EXPECT_THROW(entity->pack(noZone), std::logic_error);
}

// setAsset reports only a real change and removes every override either way.
TEST_F(EntityAssets, SetAssetRemovesEveryOverride)
{
    auto asset = JXModelAssetObstacle::create();
    auto entity = JXModelEntityAsset::create();
    installKeys({entity.get()}, {"Speed", "Label"});
    // setAsset takes the overrides away, so this is run again before each call to give it
    // something to remove.
    auto load = [&] {
        JXMessagePackMap map = packing();
        map.putObject("overrides", AttributeDescriptor::Override::writeList(
                                       {record("Speed", "JXAttributeFloat"), record("Label", "JXAttributeString")}, zone));
        entity->unpack(roundTrip(map));
    };
    load();
    JXRecordingConsumer consumer;
    // Added after the first load, so the events of that load are not recorded.
    entity->addConsumer(&consumer);
    entity->setAsset(asset);
    EXPECT_EQ(entity->getAsset(), asset);
    // The single reference is the entity's own "Asset" attribute, which registers itself with its
    // target.
    EXPECT_EQ(asset->getReferencingAttributes().size(), 1u);
    EXPECT_TRUE(entity->getOverrides().empty());
    EXPECT_FALSE(entity->hasAttribute("Speed"));
    EXPECT_FALSE(entity->hasAttribute("Label"));
    // Counted and not compared as a whole list, because removing the overrides reports events too.
    EXPECT_EQ(std::count(consumer.events.begin(), consumer.events.end(), "attr:Asset:0"), 1);

    load();
    // Drops what the second load reported, so that the list compared below comes from setAsset
    // alone.
    consumer.events.clear();
    entity->setAsset(asset);
    EXPECT_EQ(std::count(consumer.events.begin(), consumer.events.end(), "attr:Asset:0"), 0);
    // With the same asset there is no "Asset" event, and the only reports are the two removals, in
    // the order of the override list.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Speed:5", "attr:Label:5"}));
    EXPECT_TRUE(entity->getOverrides().empty());
    EXPECT_FALSE(entity->hasAttribute("Speed"));

    // An override someone else already took off the model is theirs: left alone.
    load();
    JXBaseAttribute* taken = entity->getAttribute("Label");
    // Taking the attribute off the model passes its ownership to the caller, while the entity's
    // override handling has yet to run.
    entity->removeAttribute(taken);
    entity->setAsset(nullptr);
    EXPECT_FALSE(entity->getAsset());
    EXPECT_TRUE(asset->getReferencingAttributes().empty());
    // Reading the name after setAsset relies on the attribute still being alive. The test owns it
    // by now and has to delete it itself.
    EXPECT_EQ(taken->getName(), "Label");
    delete taken;
    // The consumer is a local declared after the entity and so is destroyed first; detaching it
    // keeps the entity from holding a dangling pointer.
    entity->removeConsumer(&consumer);
}

// A copy lists, in its own attribute order, the attributes whose names the source lists.
TEST_F(EntityAssets, CopyRebuildsTheOverrideListByName)
{
    auto asset = JXModelAssetObstacle::create();
    auto entity = JXModelEntityAsset::create();
    entity->setAsset(asset);
    installKeys({entity.get()}, {"Speed", "Label"});
    JXMessagePackMap map = packing();
    map.putObject("overrides", AttributeDescriptor::Override::writeList(
                                   {record("Speed", "JXAttributeFloat"), record("Label", "JXAttributeString")}, zone));
    entity->unpack(roundTrip(map));
    // "Label" moves before "Speed" in the attribute list; the list keeps its order.
    JXBaseAttribute* label = entity->getAttribute("Label");
    entity->removeAttribute(label);
    // Unpacking put "Label" behind "Speed". Index 2 moves it in front, so the attribute order and
    // the override order now disagree, which is what the copy is tested with.
    entity->addAttribute(label, 2);
    // This attribute belongs to the entity but is not an override, so it must not turn up in the
    // list of the copy.
    new JXAttributeInt("Extra", entity.get());
    EXPECT_EQ(overrideNames(*entity), (std::vector<std::string>{"Speed", "Label"}));

    auto copy = modelCastExact<JXModelEntityAsset>(entity->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(overrideNames(*copy), (std::vector<std::string>{"Label", "Speed"}));
    // The list must point at the copy's own attribute; a pointer taken over from the source would
    // have the right name but the wrong owner.
    EXPECT_EQ(copy->getOverrides()[0], copy->getAttribute("Label"));
    EXPECT_EQ(copy->getAsset(), asset);
    // One reference comes from the source's "Asset" and one from the copy's, since cloning
    // registers the new attribute with the same target.
    EXPECT_EQ(asset->getReferencingAttributes().size(), 2u);
    auto named = JXModelEntityAsset::createCopy(*entity);
    EXPECT_EQ(overrideNames(*named), (std::vector<std::string>{"Label", "Speed"}));
    EXPECT_EQ(named->getAsset(), asset);
    named.reset();

    // The copy's overrides are its own: re-pointing it leaves the source's in place.
    copy->setAsset(nullptr);
    // Clearing the copy's asset removes its overrides. Had the lists shared attributes, the source
    // would have lost "Speed" and "Label" as well.
    EXPECT_EQ(overrideNames(*entity), (std::vector<std::string>{"Speed", "Label"}));
    EXPECT_TRUE(entity->hasAttribute("Speed"));
}

// The kind tests of the class and the "overrides" key.
TEST_F(EntityAssets, IdentityAndKeys)
{
    auto entity = JXModelEntityAsset::create();
    EXPECT_STREQ(entity->className(), "JXModelEntityAsset");
    EXPECT_TRUE(entity->isKindOf(JXModelEntity::staticTypeId()));
    EXPECT_TRUE(entity->isKindOf(JXModelCompound::staticTypeId()));
    // "Asset" closes the attribute list of a new entity, so attributes created later from records
    // come after it.
    EXPECT_EQ(entity->getAttributes().back(), entity->getAttribute<JXAttributeAsset>("Asset"));
    // This set is shared and reached by reference. It is emptied first so that the key found can
    // only come from collectKeys, and emptied again at the end so that no names are left for other
    // tests.
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    entity->collectKeys();
    EXPECT_TRUE(names.count("overrides"));
    names.clear();
}
