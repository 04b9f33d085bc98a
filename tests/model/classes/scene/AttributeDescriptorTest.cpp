/*
 * Tests the records that describe a model's attribute, in a fifteen-key form and a twelve-key
 * override form. Records are turned into MessagePack objects, sent through bytes and read back,
 * and hand-built maps check which inputs are accepted, ignored or refused. Other tests go between
 * records and live attributes: recreate makes an attribute on a model, and describe reads one
 * back. MessagePack objects do not own their contents, so the zone or handle behind them has to
 * live as long as they are used.
 */
#include "AttributeDescriptor.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeString.h"
#include "JXAttributeVector3D.h"
#include "JXModelController.h"

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// A record map built key by key, in the order given (repeats allowed), written to bytes and read
// back, as a data file delivers it.
class RecordBuilder {
public:
    using Value = std::function<void(msgpack::packer<msgpack::sbuffer>&)>;

    // Nothing is written yet: the value is a function that object() calls later. Entries are held
    // in a vector because a std::map would sort the keys and drop the repeats that some cases
    // need.
    RecordBuilder& add(const std::string& key, Value value)
    {
        entries_.emplace_back(key, std::move(value));
        return *this;
    }
    RecordBuilder& text(const std::string& key, const std::string& value)
    {
        // The text is captured by value, since the function runs only when object() is called and
        // the argument may be gone by then.
        return add(key, [value](auto& packer) { packer.pack(value); });
    }
    msgpack::object object()
    {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        // The header announces the number of pairs up front, so each value function must write
        // exactly one MessagePack value. One that wrote none or two would shift all the following
        // keys.
        packer.pack_map(static_cast<std::uint32_t>(entries_.size()));
        for (const auto& [key, value] : entries_) {
            packer.pack(key);
            value(packer);
        }
        // The unpacked data lives in the handle, not in the local buffer. The returned object is
        // therefore usable only while this builder exists and object() is not called again.
        handle_ = msgpack::unpack(buffer.data(), buffer.size());
        return handle_.get();
    }

private:
    std::vector<std::pair<std::string, Value>> entries_;
    msgpack::object_handle handle_;
};

// Bytes and back.
msgpack::object_handle throughBytes(const msgpack::object& object)
{
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, object);
    return msgpack::unpack(buffer.data(), buffer.size());
}

// Walks the raw pairs, so order and repeats show up in the result as they were written; converting
// to a std::map would lose both.
std::vector<std::string> keysOf(const msgpack::object& map)
{
    std::vector<std::string> keys;
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        // Checks the type itself, because the conversion to std::string below would also accept a
        // binary key. The check does not stop the loop.
        EXPECT_EQ(map.via.map.ptr[i].key.type, msgpack::type::STR);
        keys.push_back(map.via.map.ptr[i].key.as<std::string>());
    }
    return keys;
}

// Returns the first match as a reference into the map's own storage, so it must not outlive the
// zone or handle behind the map. A missing key throws and so fails the test at once.
const msgpack::object& valueOf(const msgpack::object& map, const std::string& key)
{
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        if (map.via.map.ptr[i].key.as<std::string>() == key) {
            return map.via.map.ptr[i].val;
        }
    }
    throw std::out_of_range(key);
}

// Empties the global model store around each test and provides the zone in which toObject and
// writeList place their data. The zone is new for each test and outlives the objects the test
// makes from it.
class AttributeDescriptors : public ::testing::Test {
protected:
    void SetUp() override { JXModelController::getInstance()->clear(); }
    void TearDown() override { JXModelController::getInstance()->clear(); }
    msgpack::zone zone;
};

}  // namespace

// Fifteen string keys in table order with the encodings of the form, and the same record back.
TEST_F(AttributeDescriptors, RecordPacksAsFifteenKeysAndReadsBackEqual)
{
    AttributeDescriptor descriptor;
    descriptor.name = "Speed";
    descriptor.className = "JXAttributeFloat";
    // Negative on purpose, so the encoding check below can expect NEGATIVE_INTEGER.
    descriptor.connectionType = -3;
    descriptor.editable = true;
    descriptor.overidden = true;
    descriptor.listItems = {{"kSlow", "Slow"}, {"kFast", "Fast"}};
    descriptor.hasVariance = true;
    descriptor.hasEmpty = true;
    // These floats are sums of powers of two (10.25 = 8 + 2 + 0.25), so they are exact and the
    // records can be compared with plain equality.
    descriptor.sliderMin = 0.5f;
    descriptor.sliderMax = 10.25f;
    descriptor.stepSize = 0.125f;
    descriptor.defaultValue = 2.5f;
    descriptor.ticksEnabled = true;

    const msgpack::object object = descriptor.toObject(zone);
    ASSERT_EQ(object.type, msgpack::type::MAP);
    // Key order is part of the form. The spelling "overidden" is the stored key, so changing it
    // would change the data.
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"name", "className", "connectionType", "editable", "overidden", "essential",
                                        "listItems", "hasVariance", "hasEmpty", "isSlider", "sliderMin", "sliderMax",
                                        "stepSize", "defaultValue", "ticksEnabled"}));
    EXPECT_EQ(valueOf(object, "name").type, msgpack::type::STR);
    EXPECT_EQ(valueOf(object, "connectionType").type, msgpack::type::NEGATIVE_INTEGER);
    EXPECT_EQ(valueOf(object, "essential").type, msgpack::type::BOOLEAN);
    // Floats must be written as 32-bit values; a double would read back equal here and go
    // unnoticed without this check.
    EXPECT_EQ(valueOf(object, "sliderMin").type, msgpack::type::FLOAT32);
    EXPECT_EQ(valueOf(object, "defaultValue").type, msgpack::type::FLOAT32);
    const msgpack::object& items = valueOf(object, "listItems");
    ASSERT_EQ(items.type, msgpack::type::ARRAY);
    ASSERT_EQ(items.via.array.size, 2u);
    // Each list item is itself an array of two texts.
    EXPECT_EQ(items.via.array.ptr[1].via.array.size, 2u);

    // The handle is kept in a variable because the object from get() points into it.
    const msgpack::object_handle bytes = throughBytes(object);
    EXPECT_EQ(AttributeDescriptor::fromObject(bytes.get()), descriptor);
    // A record with nothing set must survive too, so its defaults are written and read back
    // unchanged.
    EXPECT_EQ(AttributeDescriptor::fromObject(AttributeDescriptor().toObject(zone)), AttributeDescriptor());

    // A list keeps its order.
    AttributeDescriptor second;
    second.name = "Hit";
    const std::vector<AttributeDescriptor> list{descriptor, second};
    // The temporary handle lives until the end of the whole statement, which is long enough for
    // readList to copy out of it.
    EXPECT_EQ(AttributeDescriptor::readList(throughBytes(AttributeDescriptor::writeList(list, zone)).get()), list);
}

// The reading rules, one case each: what a record reads as, or that it throws the type error.
TEST_F(AttributeDescriptors, ReadingFollowsTheTypeRules)
{
    using Packer = msgpack::packer<msgpack::sbuffer>;
    // The text names the failing case in the output, build fills the record, and check inspects
    // the result. A null check means that reading must throw, so a case that should succeed needs
    // one.
    struct Case {
        const char* what;
        std::function<void(RecordBuilder&)> build;
        std::function<void(const AttributeDescriptor&)> check;  // null: the type error
    };
    const Case cases[] = {
        {"only name and class",
         [](RecordBuilder& r) { r.text("name", "Speed").text("className", "JXAttributeFloat"); },
         [](const AttributeDescriptor& d) {
             EXPECT_EQ(d.name, "Speed");
             EXPECT_EQ(d.className, "JXAttributeFloat");
             // Keys that are absent leave the defaults: 0 and false.
             EXPECT_EQ(d.connectionType, 0);
             EXPECT_FALSE(d.hasVariance);
             EXPECT_FALSE(d.hasEmpty);
         }},
        {"integer slider minimum", [](RecordBuilder& r) { r.add("sliderMin", [](Packer& p) { p.pack(3); }); },
         [](const AttributeDescriptor& d) { EXPECT_EQ(d.sliderMin, 3.0f); }},
        {"negative integer and double floats",
         [](RecordBuilder& r) {
             // A float field accepts integers of either sign and doubles. 0.75 is exact in both
             // widths, so narrowing to float loses nothing.
             r.add("stepSize", [](Packer& p) { p.pack(-2); }).add("sliderMax", [](Packer& p) { p.pack_double(0.75); });
         },
         [](const AttributeDescriptor& d) {
             EXPECT_EQ(d.stepSize, -2.0f);
             EXPECT_EQ(d.sliderMax, 0.75f);
         }},
        {"text slider minimum", [](RecordBuilder& r) { r.text("sliderMin", "3"); }, nullptr},
        {"list item of three texts",
         [](RecordBuilder& r) {
             // One item, but with three texts: extra entries are an error and not cut off.
             r.add("listItems", [](Packer& p) { p.pack_array(1).pack_array(3).pack("a").pack("b").pack("c"); });
         },
         nullptr},
        {"list item of a number", [](RecordBuilder& r) {
             // The item has the right length, but its second entry is a number, and numbers are
             // not turned into text.
             r.add("listItems", [](Packer& p) { p.pack_array(1).pack_array(2).pack("a").pack(1); });
         }, nullptr},
        {"list items not an array", [](RecordBuilder& r) { r.text("listItems", "a"); }, nullptr},
        {"repeated key keeps its first value",
         [](RecordBuilder& r) { r.text("name", "First").text("name", "Second"); },
         [](const AttributeDescriptor& d) { EXPECT_EQ(d.name, "First"); }},
        {"repeated key: a bad second value is never read",
         [](RecordBuilder& r) { r.text("name", "First").add("name", [](Packer& p) { p.pack(5); }); },
         [](const AttributeDescriptor& d) { EXPECT_EQ(d.name, "First"); }},
        {"text as bin",
         [](RecordBuilder& r) {
             // The length must match the body: "JXAttributeInt" has 14 characters. Binary data is
             // accepted for a text field.
             r.add("className", [](Packer& p) { p.pack_bin(14).pack_bin_body("JXAttributeInt", 14); });
         },
         [](const AttributeDescriptor& d) { EXPECT_EQ(d.className, "JXAttributeInt"); }},
        {"unknown keys are ignored",
         [](RecordBuilder& r) {
             // The unknown key comes first, so this also shows that reading goes on after it.
             r.text("colour", "red").add("hasEmpty", [](Packer& p) { p.pack(true); });
         },
         [](const AttributeDescriptor& d) { EXPECT_TRUE(d.hasEmpty); }},
        {"boolean from an integer", [](RecordBuilder& r) { r.add("hasVariance", [](Packer& p) { p.pack(1); }); },
         nullptr},
        {"connection type out of 32 bits",
         [](RecordBuilder& r) { r.add("connectionType", [](Packer& p) { p.pack(std::int64_t{1} << 31); }); }, nullptr},
        {"connection type lowest", [](RecordBuilder& r) {
             // Together with the case above this marks the range: -2147483648 still fits into 32
             // signed bits, while 1 << 31 = 2147483648 is one more than the largest value and
             // throws.
             r.add("connectionType", [](Packer& p) { p.pack(std::numeric_limits<std::int32_t>::min()); });
         },
         [](const AttributeDescriptor& d) { EXPECT_EQ(d.connectionType, std::numeric_limits<std::int32_t>::min()); }},
        {"connection type as a float", [](RecordBuilder& r) {
             // The conversion works one way only: float fields take integers, but this integer
             // field refuses a float.
             r.add("connectionType", [](Packer& p) { p.pack_double(1.5); });
         }, nullptr},
        {"name as a number", [](RecordBuilder& r) { r.add("name", [](Packer& p) { p.pack(7); }); }, nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // Declared inside the loop so that it outlives the object read from it and starts empty
        // for each case.
        RecordBuilder builder;
        item.build(builder);
        const msgpack::object object = builder.object();
        if (item.check) {
            item.check(AttributeDescriptor::fromObject(object));
        } else {
            EXPECT_THROW(AttributeDescriptor::fromObject(object), msgpack::type_error);
        }
    }

    // Not a map, and a list that is not an array or holds a non-map.
    const msgpack::object_handle number = throughBytes(msgpack::object(4));
    EXPECT_THROW(AttributeDescriptor::fromObject(number.get()), msgpack::type_error);
    EXPECT_THROW(AttributeDescriptor::readList(number.get()), msgpack::type_error);
    // The outer type is right here and the element is wrong, so the error has to come from reading
    // the element.
    const std::vector<int> numbers{1};
    const msgpack::object_handle array = throughBytes(msgpack::object(numbers, zone));
    EXPECT_THROW(AttributeDescriptor::readList(array.get()), msgpack::type_error);
}

// Re-creation: the class by name, the may-be-empty flag of float, point and 3D vector only, kind
// 1 for a variance, the port kind and the overridable mark; an owned name or an unknown class
// makes nothing.
TEST_F(AttributeDescriptors, RecreationMakesTheAttributeByClassName)
{
    auto model = JXModelComponentRemove::create();
    // All calls add to the same model, so names taken by earlier calls stay taken. The rejected
    // "Speed" further down depends on this.
    auto make = [&model](const std::string& name, const std::string& className, bool hasEmpty, bool hasVariance,
                         int connectionType = 0) {
        AttributeDescriptor descriptor;
        descriptor.name = name;
        descriptor.className = className;
        descriptor.hasEmpty = hasEmpty;
        descriptor.hasVariance = hasVariance;
        descriptor.connectionType = connectionType;
        return descriptor.recreate(*model);
    };

    JXBaseAttribute* flag = make("Flag", "JXAttributeBool", true, false, 2);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->typeId(), JXAttributeBool::staticTypeId());
    // The record asked for may-be-empty, but a bool does not carry it, so the request is dropped
    // without failing the re-creation.
    EXPECT_FALSE(static_cast<JXAttributeBool*>(flag)->canBeEmpty());
    EXPECT_EQ(flag->getConnectionType(), 2);
    EXPECT_TRUE(flag->isOverridable());
    // A new attribute goes to the end of the model's list.
    EXPECT_EQ(model->getAttributes().back(), flag);

    auto* speed = static_cast<JXAttributeFloat*>(make("Speed", "JXAttributeFloat", true, true));
    EXPECT_TRUE(speed->canBeEmpty());
    // The variance flag becomes kind 1; without it the kind is 0, as for the direction below.
    EXPECT_EQ(speed->getKind(), 1);
    EXPECT_TRUE(static_cast<JXAttributePoint*>(make("Where", "JXAttributePoint", true, false))->canBeEmpty());
    auto* direction = static_cast<JXAttributeVector3D*>(make("Direction", "JXAttributeVector3D", true, false));
    EXPECT_TRUE(direction->canBeEmpty());
    EXPECT_EQ(direction->getKind(), 0);

    // Taken after the four successful calls. The four rejected ones that follow must leave both
    // the count and the existing attributes as they are.
    const std::size_t count = model->attributeCount();
    model->setName("kept");
    // The model already has a "Name" of its own. Its value is checked again below to show that it
    // was neither replaced nor reset.
    EXPECT_EQ(make("Name", "JXAttributeFloat", false, true), nullptr);
    // A taken name is refused even when the class differs, and the first "Speed" stays the one
    // found by name.
    EXPECT_EQ(make("Speed", "JXAttributeBool", false, false), nullptr);
    EXPECT_EQ(make("Odd", "JXAttributeNothing", false, false), nullptr);
    EXPECT_EQ(make("Empty", "", false, false), nullptr);
    EXPECT_EQ(model->attributeCount(), count);
    EXPECT_EQ(model->getName(), "kept");
    EXPECT_EQ(model->getAttribute("Speed"), speed);

    // The override form stops before the port step.
    AttributeDescriptor::Override record;
    record.name = "Override";
    record.className = "JXAttributeBool";
    JXBaseAttribute* override = record.recreate(*model);
    ASSERT_NE(override, nullptr);
    // The override record carries no connection type, so the attribute keeps 0 and is not marked
    // overridable, unlike the flag above.
    EXPECT_EQ(override->getConnectionType(), 0);
    EXPECT_FALSE(override->isOverridable());
}

// Describing: may-be-empty only for the three classes that carry it; kind 1 as the variance flag.
TEST_F(AttributeDescriptors, DescribingAnExistingAttribute)
{
    auto model = JXModelComponentRemove::create();
    auto* text = new JXAttributeString("Text", model.get());
    // The last argument is the kind; 1 is what describe reports as a variance.
    auto* speed = new JXAttributeFloat("Speed", model.get(), 1);
    speed->setCanBeEmpty(true);
    auto* plain = new JXAttributeFloat("Plain", model.get());

    const AttributeDescriptor described = AttributeDescriptor::describe(*text);
    EXPECT_EQ(described.name, "Text");
    EXPECT_EQ(described.className, "JXAttributeString");
    EXPECT_FALSE(described.hasEmpty);
    EXPECT_FALSE(described.hasVariance);
    const AttributeDescriptor floating = AttributeDescriptor::describe(*speed);
    EXPECT_TRUE(floating.hasEmpty);
    EXPECT_TRUE(floating.hasVariance);
    // Being a float is not enough: the flag is read from the attribute, and here it was not set.
    EXPECT_FALSE(AttributeDescriptor::describe(*plain).hasEmpty);
    // An attribute the model brings along itself; its connection type of 1 must reach the record.
    const AttributeDescriptor port = AttributeDescriptor::describe(*model->getEnabled());
    EXPECT_EQ(port.connectionType, 1);
    EXPECT_EQ(port.className, "JXAttributeBool");
    EXPECT_FALSE(port.editable);
    EXPECT_EQ(port.sliderMax, 0.0f);

    const AttributeDescriptor::Override record = AttributeDescriptor::Override::describe(*speed);
    // An override record made from an attribute starts out visible and editable, while the full
    // record above reports editable as false.
    EXPECT_TRUE(record.hasEmpty && record.hasVariance && record.visibility && record.editableState);
}

// The twelve-key form: keys in order, a new record's values, the same reading rules.
TEST_F(AttributeDescriptors, OverrideFormHasTwelveKeys)
{
    AttributeDescriptor::Override record;
    record.name = "Speed";
    record.className = "JXAttributeFloat";
    record.hasEmpty = true;
    const msgpack::object object = record.toObject(zone);
    // Compared with the fifteen keys, connectionType, editable, overidden, essential and listItems
    // are gone and visibility and editableState are new: 15 - 5 + 2 = 12.
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"name", "className", "hasVariance", "hasEmpty", "visibility", "isSlider",
                                        "sliderMin", "sliderMax", "stepSize", "defaultValue", "ticksEnabled",
                                        "editableState"}));
    EXPECT_TRUE(valueOf(object, "visibility").as<bool>());
    EXPECT_TRUE(valueOf(object, "editableState").as<bool>());
    EXPECT_EQ(valueOf(object, "stepSize").type, msgpack::type::FLOAT32);
    EXPECT_EQ(AttributeDescriptor::Override::fromObject(throughBytes(object).get()), record);

    RecordBuilder partial;
    // This key belongs to the longer form, where text would be a type error. Here it is unknown,
    // so its value is skipped unread.
    partial.text("name", "Speed").add("connectionType", [](auto& p) { p.pack("ignored"); });
    const AttributeDescriptor::Override read = AttributeDescriptor::Override::fromObject(partial.object());
    EXPECT_EQ(read.name, "Speed");
    // The record had neither key, and both flags default to true, so an older or shorter record
    // reads as visible and editable.
    EXPECT_TRUE(read.visibility);
    EXPECT_TRUE(read.editableState);

    RecordBuilder bad;
    // As in the longer form, the integer 1 is not accepted for a boolean.
    bad.add("hasEmpty", [](auto& p) { p.pack(1); });
    EXPECT_THROW(AttributeDescriptor::Override::fromObject(bad.object()), msgpack::type_error);
}
