/*
 * Checks that models survive being packed to bytes and read back, and what reading does with maps
 * that are incomplete, damaged or meant for a model whose attributes have changed. A model is
 * written as two maps: pack gives the attribute values, packConnections the links and children.
 * They are read in that order, and the second one names other models by id, so those must be in
 * the store by then. The later tests cover what models of one class share, their key ids and
 * attribute names, with models that were renamed, widened, copied or nested.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeString.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "model/fixtures/JXTestModels.h"
#include "model/fixtures/JXTestScalarModel.h"

namespace {

// Every name the maps of this fixture use needs an entry here, and its place in the list becomes
// its id. Tests that need further names extend the table themselves.
const char* const kPackKeys[] = {"id", "Class Name", "children", "Name", "value", "variableValue", "isEmpty",
                             "animations", "state", "animation", "points", "preset", "overridden",
                             "silentOverride", "enum", "connectedModels", "connectedAttributes",
                             "connectedModelId", "attributeName", "Flag", "Count", "Mask", "Speed",
                             "Duration", "Key", "Connected", "Edge 0", "Out", "Load"};

// Gives each test an empty store and a small fixed key table, and undoes both afterwards because
// they are global.
class ModelPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        JXModelController::getInstance()->clear();
        JXKeyTable::NameTable table;
        for (const char* key : kPackKeys) {
            // The size before the insertion is the id, so the names are numbered from 0 in the
            // order of the list.
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
    }
    void TearDown() override
    {
        JXModelController::getInstance()->clear();
        JXKeyTable::replace({});
    }

    // Packs both maps of the model to bytes, as a data file holds them.
    std::vector<char> packBoth(const JXModel& model)
    {
        // Needed only until the bytes are written: the buffer holds its own copy, so nothing
        // returned points into this zone.
        msgpack::zone zone;
        JXMessagePackMap attributes(zone);
        JXMessagePackMap connections(zone);
        model.pack(attributes);
        model.packConnections(connections);
        msgpack::sbuffer buffer;
        // The two maps follow each other in one buffer with nothing between them, so the reader
        // has to take them in this order: attributes, then connections.
        msgpack::pack(buffer, JXMessagePackMap::toObject(attributes, zone));
        msgpack::pack(buffer, JXMessagePackMap::toObject(connections, zone));
        return std::vector<char>(buffer.data(), buffer.data() + buffer.size());
    }
};

}  // namespace

TEST_F(ModelPack, ScalarsCurvesLinksAndChildrenRoundTrip)
{
    auto* controller = JXModelController::getInstance();
    auto source = JXTestScalarModel::create();
    auto target = JXTestScalarModel::create();
    auto child1 = JXTestModel::create("one");
    auto child2 = JXTestModel::create("two");
    for (const auto& model : std::vector<std::shared_ptr<JXModel>>{source, target, child1, child2}) {
        // Links and children are packed as ids and looked up in the store when read, so the target
        // and both children must be registered.
        controller->addModel(model);
    }
    source->setName("Source");
    source->flag->setValue(true, true);
    // Written as a difference because 2147483648 does not fit an int, so the smallest int cannot
    // be written as a plain negated literal.
    source->count->setValue(-2147483647 - 1, true);
    source->mask->setValue(4294967295u, true);
    source->speed->setValue(2.5f, true);
    source->speed->setVariableValue(0.5f);
    // The value 2.5 stays behind the empty state; both are checked after reading, so neither may
    // replace the other.
    source->speed->setEmpty(true);
    source->duration->setValue(1e300, true);
    source->key->setValue(65, true);
    source->edge->setValue(static_cast<JXObjectFrameEdgeState>(2), true);
    source->out->setOverridable(true);
    source->out->setOverridden(true);
    auto* curve = new JXAnimationCurve();
    curve->addPoint(1.0f, 0.0f, true);
    curve->addPoint(3.0f, 2.0f, true);
    curve->addPoint(2.0f, 4.0f, true);
    // The curve belongs to state 2 only. The checks below ask for state 2 and, as a
    // counterexample, for state 3.
    source->speed->setAnimations({curve}, 2);
    source->out->connect(target->in, true);
    source->insertChild(child1, JXModel::npos, true);
    source->insertChild(child2, JXModel::npos, true);

    const std::vector<float> times = {-1.0f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f};
    std::vector<float> expected;
    for (float t : times) {
        // Sampled while the source still exists, because the curve is not used again after the
        // source is released. The read curve must give the same numbers, also at -1 and 5.
        expected.push_back(curve->getValueAt(t));
    }

    const std::vector<char> bytes = packBoth(*source);
    // Kept aside because the source is gone by the time the fresh model's id is compared with it.
    const std::int32_t sourceId = source->getId();
    // Only the source leaves the store: its children stay for the fresh model to find.
    source->out->disconnectAll();
    source->removeChild(child1, true);
    source->removeChild(child2, true);
    // The fresh model takes over this id when it reads the map. With the source out of the store,
    // a lookup by the id can only find the fresh model.
    controller->removeModel(source);
    source.reset();

    // A fresh model of the class reads the two maps as the loader does, in two passes.
    auto read = JXTestScalarModel::create();
    // Registered under its own new id first; unpack then changes the id, and the store has to
    // follow, which the lookup by sourceId checks.
    controller->addModel(read);
    msgpack::zone zone;
    JXMessagePackReader reader(bytes.data(), bytes.size(), zone);
    const msgpack::object attributes = reader.next();
    const msgpack::object connections = reader.next();
    // Values and id come first, then the links and children, the same two passes in which the maps
    // were written.
    read->unpack(JXMessagePackMap::fromObject(attributes));
    read->unpackConnections(JXMessagePackMap::fromObject(connections));

    EXPECT_EQ(read->getId(), sourceId);
    EXPECT_EQ(controller->getModel(sourceId), read);
    EXPECT_EQ(read->getName(), "Source");
    EXPECT_TRUE(read->flag->getValue());
    EXPECT_EQ(read->count->getValue(), -2147483647 - 1);
    EXPECT_EQ(read->mask->getValue(), 4294967295u);
    EXPECT_EQ(read->speed->getValue(), 2.5f);
    EXPECT_EQ(read->speed->getVariableValue(), 0.5f);
    EXPECT_TRUE(read->speed->isEmpty());
    EXPECT_EQ(read->duration->getValue(), 1e300);
    EXPECT_EQ(read->key->getValue(), 65);
    EXPECT_EQ(read->edge->getValue(), 2);
    EXPECT_TRUE(read->out->isOverridden());
    // An assertion that stops the test, since the next line takes the first element.
    ASSERT_EQ(read->speed->getAnimations(2).size(), 1u);
    const JXAnimationCurve& readCurve = *read->speed->getAnimations(2)[0];
    ASSERT_EQ(readCurve.getPoints().size(), 3u);
    for (size_t i = 0; i < times.size(); ++i) {
        // Compared exactly, not within a tolerance: packing must keep every bit of the curve's
        // numbers.
        EXPECT_EQ(readCurve.getValueAt(times[i]), expected[i]) << times[i];
    }
    // The third sample was taken at time 1.0, so the animated value of state 2 must equal it.
    // State 3 has no curve and gives 0.
    EXPECT_EQ(read->speed->getAnimatedValue(1.0f, 2), expected[2]);
    EXPECT_EQ(read->speed->getAnimatedValue(1.0f, 3), 0.0f);
    ASSERT_EQ(read->out->getLinks().size(), 1u);
    // The same port object as before, found again through the target's id and the port's name.
    EXPECT_EQ(read->out->getLinks()[0], target->in);
    ASSERT_EQ(read->getChildren().size(), 2u);
    EXPECT_EQ(read->getChildren()[0], child1);
    EXPECT_EQ(read->getChildren()[1], child2);
}

// Walks through the ways a map can be wrong: unknown ids, undeclared names and loops are passed
// over, while a value of the wrong type or lists of unequal length raise an exception.
TEST_F(ModelPack, DamagedOrPartialMapsFollowTheSkipRules)
{
    auto* controller = JXModelController::getInstance();
    auto model = JXTestScalarModel::create();
    auto child = JXTestModel::create("child");
    controller->addModel(model);
    controller->addModel(child);
    JXRecordingConsumer log;
    model->addConsumer(&log);

    msgpack::zone zone;
    JXMessagePackMap nested(zone);
    nested.putInt("value", 9);
    JXMessagePackMap attributes(zone);
    attributes.putMap("Load", nested);  // a plain port: the value is ignored
    attributes.putMap("children", nested);  // a name the class does not declare
    model->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(attributes, zone)));
    // The map has no "id", so the model ends up with -1 rather than keeping its old id, and the
    // store lists it under -1.
    EXPECT_EQ(model->getId(), -1);
    EXPECT_EQ(controller->getModel(-1), model);

    JXMessagePackMap connections(zone);
    // No model has the id 123456, so that entry is skipped and the child after it is still linked.
    // The cast is needed because ids are signed and the array is not.
    connections.putUIntArray("children", {123456, static_cast<std::uint32_t>(child->getId())});
    model->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(connections, zone)));
    EXPECT_EQ(model->getChildren(), std::vector<std::shared_ptr<JXModel>>{child});
    for (const std::string& event : log.events) {
        // Reading the maps links the child without a "changed" event, so loading does not look
        // like an edit.
        EXPECT_NE(event, "changed");
    }

    // Listing the model itself or its parent would make the child tree a loop.
    auto parent = JXTestModel::create("parent");
    controller->addModel(parent);
    parent->addChild(model, true);
    JXMessagePackMap loops(zone);
    // The model's id is -1 since the first read, so the cast writes 4294967295 here. Neither entry
    // may be linked, and the child linked earlier stays although this list does not name it.
    loops.putUIntArray("children", {static_cast<std::uint32_t>(model->getId()), static_cast<std::uint32_t>(parent->getId())});
    model->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(loops, zone)));
    EXPECT_EQ(model->getChildren(), std::vector<std::shared_ptr<JXModel>>{child});
    parent->removeChild(model, true);

    JXMessagePackMap badChildren(zone);
    // A number where a list of ids is expected is an error, unlike an unknown id within a proper
    // list.
    badChildren.putInt("children", 3);
    EXPECT_THROW(model->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(badChildren, zone))),
                 msgpack::type_error);
    // A name list shorter than the id list of an output port.
    JXMessagePackMap links(zone);
    // One id and no names: the first link has no port name to go with it, so reading ends with
    // out_of_range instead of a half-described link.
    links.putUIntArray("connectedModels", {static_cast<std::uint32_t>(child->getId())});
    links.putStringArray("connectedAttributes", {});
    JXMessagePackMap badLinks(zone);
    badLinks.putMap("Out", links);
    EXPECT_THROW(model->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(badLinks, zone))),
                 std::out_of_range);
    model->removeConsumer(&log);
}

// A connection map of only "id" and "children" holds nothing for ordinary attributes, but an
// attribute named like one of those keys still reads it (and fails on its non-map value), however
// it came by the name; once it is renamed or removed, the map only links the child.
TEST_F(ModelPack, AnAttributeNamedLikeAConnectionMapKeyStillReadsThatKey)
{
    auto child = JXTestModel::create("child");
    JXModelController::getInstance()->addModel(child);
    msgpack::zone zone;
    JXMessagePackMap keysOnly(zone);
    // The values under both keys are not maps, a number here and an array below, so an attribute
    // that tries to read either as its own sub-map must fail.
    keysOnly.putUInt("id", 7);
    keysOnly.putUIntArray("children", {static_cast<std::uint32_t>(child->getId())});
    const JXMessagePackMap map = JXMessagePackMap::fromObject(JXMessagePackMap::toObject(keysOnly, zone));

    for (const char* key : {"id", "children"}) {
        SCOPED_TRACE(key);
        auto named = JXTestModel::create();
        // First way to get the name: the attribute is made with it.
        auto* fromTheStart = new JXAttribute(key, named.get());
        EXPECT_THROW(named->unpackConnections(map), msgpack::type_error);
        // Removing an attribute does not free it, so the test deletes it afterwards. With it gone,
        // the same map that threw before links the child.
        named->removeAttribute(fromTheStart);
        delete fromTheStart;
        named->unpackConnections(map);
        EXPECT_EQ(named->getChildren(), std::vector<std::shared_ptr<JXModel>>{child});

        auto renamed = JXTestModel::create();
        auto* port = new JXAttribute("Out", renamed.get());
        // Second way to get the name: an ordinary port is renamed later. The check has to follow
        // the current name, so renaming it back to "Out", which the map does not contain, ends the
        // failure.
        port->setName(key, true);
        EXPECT_THROW(renamed->unpackConnections(map), msgpack::type_error);
        port->setName("Out", true);
        renamed->unpackConnections(map);
        EXPECT_EQ(renamed->getChildren(), std::vector<std::shared_ptr<JXModel>>{child});
    }
}

// Models of one class share their attributes' key ids: a renamed attribute still reads its own
// name, and a new key table is read with its own ids.
TEST_F(ModelPack, EachModelReadsItsAttributesByTheirOwnNamesUnderTheCurrentKeyTable)
{
    msgpack::zone zone;
    // Builds a map of the form name to {"value": number}. The result points into the test's zone,
    // which outlives the models' reads.
    auto mapOf = [&](std::initializer_list<std::pair<const char*, std::int32_t>> values) {
        JXMessagePackMap attributes(zone);
        for (const auto& [name, value] : values) {
            JXMessagePackMap nested(zone);
            nested.putInt("value", value);
            attributes.putMap(name, nested);
        }
        return JXMessagePackMap::fromObject(JXMessagePackMap::toObject(attributes, zone));
    };
    // This model reads under the first table and is used again after the last change of the table,
    // so ids remembered from here must not be trusted later.
    auto first = JXTestScalarModel::create();
    first->unpack(mapOf({{"Count", 7}}));
    EXPECT_EQ(first->count->getValue(), 7);

    // The same position, another name: "Count" is now the renamed attribute's old name only.
    auto renamed = JXTestScalarModel::create();
    renamed->count->setName("Load Count", true);
    JXKeyTable::NameTable table = JXKeyTable::getNameTable();
    // "Load Count" is not among the fixture's keys and needs an id before a map can be written
    // with it. The existing ids stay as they were.
    table.emplace("Load Count", static_cast<std::int32_t>(table.size()));
    JXKeyTable::replace(table);
    // Both names are present with different numbers: 8 shows that the attribute went by its
    // present name, while 5 would mean it was read by its place in the class.
    renamed->unpack(mapOf({{"Count", 5}, {"Load Count", 8}}));
    EXPECT_EQ(renamed->count->getValue(), 8);
    // The other direction: a rename in one model must not change what its class shares, so an
    // ordinary model still reads 4 from "Count" and not 9.
    auto plain = JXTestScalarModel::create();
    plain->unpack(mapOf({{"Count", 4}, {"Load Count", 9}}));
    EXPECT_EQ(plain->count->getValue(), 4);

    // "Count" and "Speed" swap their ids: a map written with the new table reads right.
    table = JXKeyTable::getNameTable();
    // With ids kept from before the swap, "Count" would be looked up under the id that now belongs
    // to "Speed" and get the map holding 2.5.
    std::swap(table.at("Count"), table.at("Speed"));
    JXKeyTable::replace(table);
    JXMessagePackMap attributes(zone);
    JXMessagePackMap count(zone);
    count.putInt("value", 6);
    attributes.putMap("Count", count);
    JXMessagePackMap speed(zone);
    speed.putFloat("value", 2.5f);
    attributes.putMap("Speed", speed);
    auto swapped = JXTestScalarModel::create();
    swapped->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(attributes, zone)));
    EXPECT_EQ(swapped->count->getValue(), 6);
    EXPECT_FLOAT_EQ(swapped->speed->getValue(), 2.5f);
    // A model made before the swap has to follow the new table too, so its 7 becomes 6.
    first->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(attributes, zone)));
    EXPECT_EQ(first->count->getValue(), 6);
}

namespace {

// An attribute whose sub-map holds another model's map under "Inner", read before a value of
// the attribute's own.
class NestingAttribute : public JXAttribute {
public:
    NestingAttribute(const std::string& name, JXModel* owner) : JXAttribute(name, owner) {}
    void unpack(const JXMessagePackMap& map) override
    {
        JXMessagePackMap innerMap;
        // The inner model is unpacked in the middle of this attribute's read, and map is still
        // needed for the value afterwards. If the inner read disturbed what the outer one had
        // found, the last line would get a wrong value.
        if (map.getMap("Inner", innerMap)) {
            inner->unpack(innerMap);
        }
        map.getInt("value", value);
    }

    // Of a class that the outer model in the test also has, so both reads rely on the same shared
    // ids.
    std::shared_ptr<JXTestScalarModel> inner = JXTestScalarModel::create();
    std::int32_t value = 0;
};

}  // namespace

// A model reads every attribute it had when its unpack began, however many it has, and an
// attribute that unpacks another model within its own read still finds its sub-map intact.
TEST_F(ModelPack, WideModelsAndModelsUnpackedWithinAnAttributeReadEveryValue)
{
    // Far more attributes than the class declares itself, so a read that only handled the class's
    // usual number would leave some at their old value.
    constexpr int kExtra = 40;
    JXKeyTable::NameTable table = JXKeyTable::getNameTable();
    for (int i = 0; i < kExtra; ++i) {
        table.emplace("A" + std::to_string(i), static_cast<std::int32_t>(table.size()));
    }
    table.emplace("Nest", static_cast<std::int32_t>(table.size()));
    table.emplace("Inner", static_cast<std::int32_t>(table.size()));
    JXKeyTable::replace(table);

    auto model = JXTestScalarModel::create();
    std::vector<JXAttributeInt*> extra;
    for (int i = 0; i < kExtra; ++i) {
        // The constructor adds the attribute to the model; the pointer is kept only to check the
        // value later.
        extra.push_back(new JXAttributeInt("A" + std::to_string(i), model.get()));
    }
    auto* nest = new NestingAttribute("Nest", model.get());

    msgpack::zone zone;
    auto valueMap = [&](std::int32_t value) {
        JXMessagePackMap map(zone);
        map.putInt("value", value);
        return map;
    };
    JXMessagePackMap attributes(zone);
    for (int i = 0; i < kExtra; ++i) {
        // Each attribute gets a number of its own, 100 to 139, so a value that lands in the wrong
        // attribute is noticed.
        attributes.putMap("A" + std::to_string(i), valueMap(100 + i));
    }
    attributes.putMap("Count", valueMap(7));
    JXMessagePackMap inner(zone);
    // "Count" occurs in the outer map with 7 and here with 3, and the nesting attribute's own
    // value is 42. The three numbers show which map each read really used.
    inner.putMap("Count", valueMap(3));
    JXMessagePackMap nested = valueMap(42);
    nested.putMap("Inner", inner);
    attributes.putMap("Nest", nested);

    model->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(attributes, zone)));
    for (int i = 0; i < kExtra; ++i) {
        EXPECT_EQ(extra[static_cast<std::size_t>(i)]->getValue(), 100 + i) << "A" << i;
    }
    EXPECT_EQ(model->count->getValue(), 7);
    EXPECT_EQ(nest->inner->count->getValue(), 3);
    EXPECT_EQ(nest->value, 42);
}

namespace {

// Made the way the class registry makes models (makeModel), so that its models share their
// class's list of attribute names.
class JXNamedPortsModel : public JXModel {
    JX_MODEL_IDENTITY(JXNamedPortsModel, JXModel)
    JX_MODEL_CLONE(JXNamedPortsModel)

public:
    static std::shared_ptr<JXNamedPortsModel> create() { return makeModel<JXNamedPortsModel>(); }
    // A model of the class with one more attribute, named extra, after "Flag".
    static std::shared_ptr<JXNamedPortsModel> create(const char* extra) { return makeModel<JXNamedPortsModel>(extra); }

    // These initialisers run only for the default constructor, as the other two set all three
    // members themselves. They run in the order of declaration, which fixes the places: the base's
    // attribute at 0, then "Flag" 1, "Out" 2 and "Load" 3.
    JXAttributeBool* flag = new JXAttributeBool("Flag", this);
    JXAttribute* out = new JXAttribute("Out", this);
    JXAttribute* in = new JXAttribute("Load", this);

protected:
    JXNamedPortsModel() : JXModel("")
    {
        // The ports need a direction before the test can link the output of one model with the
        // input of another.
        out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
        in->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    }
    // The comma expression first makes the extra attribute and then yields the "Out" port for the
    // member. So the extra one stands at place 2 and moves "Out" to 3 and "Load" to 4.
    explicit JXNamedPortsModel(const char* extra)
        : JXModel("")
        , flag(new JXAttributeBool("Flag", this))
        , out((new JXAttributeInt(extra, this), new JXAttribute("Out", this)))
        , in(new JXAttribute("Load", this))
    {
    }
    // The base copies the attributes, so the members are looked up in the new model. Taking the
    // source's pointers would leave the copy pointing at attributes of another model.
    JXNamedPortsModel(const JXNamedPortsModel& source)
        : JXModel(source)
        , flag(getAttribute<JXAttributeBool>("Flag"))
        , out(getAttribute<JXAttribute>("Out"))
        , in(getAttribute<JXAttribute>("Load"))
    {
    }
};

}  // namespace

// A connection map reaches the port it names whether the model's attributes are still as its
// class made them or were removed, added or renamed since.
TEST_F(ModelPack, ConnectionMapsReachTheirPortsAfterTheAttributeListChanged)
{
    auto* controller = JXModelController::getInstance();
    auto target = JXNamedPortsModel::create();
    controller->addModel(target);
    const auto removeFlag = [](JXNamedPortsModel& model) {
        // Removal leaves the attribute to the caller, who deletes it; the member is then cleared
        // so that nobody uses the old pointer.
        model.removeAttribute(model.flag);
        delete model.flag;
        model.flag = nullptr;
    };
    const struct {
        const char* change;
        std::function<void(JXNamedPortsModel&)> apply;
        const char* port;
    } cases[] = {
        {"none", [](JXNamedPortsModel&) {}, "Out"},
        {"first attribute removed", removeFlag, "Out"},
        {"attribute added in front", [](JXNamedPortsModel& model) { model.addAttribute(new JXAttributeInt("Count", nullptr), 0); }, "Out"},
        {"port renamed", [](JXNamedPortsModel& model) { model.out->setName("Speed", true); }, "Speed"},
        {"port renamed as the removed attribute",
         [&](JXNamedPortsModel& model) {
             // The hardest case: once "Flag" is gone, "Out" moves up to place 1 and takes the name
             // "Flag". Place and name now both match what the class had there, but the attribute
             // is another one.
             removeFlag(model);
             model.out->setName("Flag", true);
         },
         "Flag"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.change);
        auto model = JXNamedPortsModel::create();
        controller->addModel(model);
        // The change is made before the map is read, so anything remembered about the class's
        // attributes is already out of date for this model.
        testCase.apply(*model);
        msgpack::zone zone;
        JXMessagePackMap links(zone);
        links.putUIntArray("connectedModels", {static_cast<std::uint32_t>(target->getId())});
        // Paired by position with the id above: link to the attribute "Load" of the target.
        links.putStringArray("connectedAttributes", {"Load"});
        JXMessagePackMap connections(zone);
        connections.putUInt("id", static_cast<std::uint32_t>(model->getId()));
        connections.putMap(testCase.port, links);
        model->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(connections, zone)));
        // The member still points to the port after a rename, so this checks the object itself and
        // not the name it was found by.
        EXPECT_TRUE(model->out->isLinkedWith(target->in));
        // A copy is read the same way.
        std::shared_ptr<JXModel> copy = model->clone(false, false);
        // Looked up by its current name, because the copy's members were filled by the names the
        // class started with.
        JXBaseAttribute* copiedPort = copy->getAttribute(testCase.port);
        ASSERT_NE(copiedPort, nullptr);
        // Drops any link the copy may already have, so that the one found at the end must come
        // from reading the map.
        copiedPort->disconnectAll(true);
        copy->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(connections, zone)));
        EXPECT_TRUE(copiedPort->isLinkedWith(target->in));
    }
}

// Models of a class made one after another skip the check for a repeated name only while each new
// attribute takes the name its class's models have at that place.
TEST_F(ModelPack, ARepeatedAttributeNameIsRefusedWhenTheClassIsKnown)
{
    // Makes the class known, with its attributes in the usual order, so that the following models
    // are compared with that list as they are built.
    auto first = JXNamedPortsModel::create();
    // Fails as soon as the extra attribute is added, since "Flag" is already at place 1.
    EXPECT_THROW(JXNamedPortsModel::create("Flag"), std::logic_error);
    // Fails later than the case above: "Load" is still free when the extra attribute takes place
    // 2, and only the class's own "Load" at the end repeats it. So the check must not trust a
    // familiar name once an earlier place differed.
    EXPECT_THROW(JXNamedPortsModel::create("Load"), std::logic_error);
    auto wider = JXNamedPortsModel::create("Count");
    // A new name is accepted at place 2, which makes five attributes instead of four.
    EXPECT_EQ(wider->getAttributeAt(2)->getName(), "Count");
    EXPECT_EQ(wider->attributeCount(), 5u);
    auto plain = JXNamedPortsModel::create();
    // Belongs to no model, and as the refused call does not take it over, the unique_ptr frees it.
    const auto stray = std::make_unique<JXAttributeInt>("Out", nullptr);
    EXPECT_THROW(plain->addAttribute(stray.get()), std::logic_error);
    // Adding an attribute the model already has is no repeated name but has no effect: the count
    // stays 4 and the port keeps place 2.
    plain->addAttribute(plain->out);
    EXPECT_EQ(plain->attributeCount(), 4u);
    EXPECT_EQ(plain->indexOfAttribute(plain->out), 2);
}
