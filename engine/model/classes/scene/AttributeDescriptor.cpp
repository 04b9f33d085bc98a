/*
 * Converts descriptions of attributes between live attributes, plain records and MessagePack
 * objects. describe() takes a record from an attribute and recreate() makes an attribute on an
 * owner from it, while the object and list functions save and load records. The full descriptor
 * and the shorter override each have a field table, and the same templates write and read both by
 * walking it. Written objects keep their memory in the caller's zone and must not outlive it.
 * Input of the wrong shape raises msgpack::type_error.
 */
#include "AttributeDescriptor.h"

#include <msgpack.hpp>

#include "JXAttributeFactory.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeVector3D.h"
#include "JXModel.h"

#include <bitset>
#include <span>
#include <string_view>
#include <variant>

namespace {

using ListItem = AttributeDescriptor::ListItem;
using Override = AttributeDescriptor::Override;

// One key of a record form and the field it fills; the member's type gives the encoding.
template <class Record>
struct Field {
    std::string_view key;
    // A field of a further type needs an alternative here. The catch-all lambdas in writeRecord
    // and readField then handle it if msgpack can convert it without a zone; otherwise it needs a
    // lambda of its own, as text and lists have.
    std::variant<std::string Record::*, std::int32_t Record::*, bool Record::*, float Record::*,
                 std::vector<ListItem> Record::*>
        member;
};

// The keys are the saved spelling, "overidden" included: after a change to one, readRecord would
// skip that value in data already written. Row order is the order of the written keys, but reading
// does not depend on it.
constexpr Field<AttributeDescriptor> kDescriptorFields[] = {
    {"name", &AttributeDescriptor::name},
    {"className", &AttributeDescriptor::className},
    {"connectionType", &AttributeDescriptor::connectionType},
    {"editable", &AttributeDescriptor::editable},
    {"overidden", &AttributeDescriptor::overidden},
    {"essential", &AttributeDescriptor::essential},
    {"listItems", &AttributeDescriptor::listItems},
    {"hasVariance", &AttributeDescriptor::hasVariance},
    {"hasEmpty", &AttributeDescriptor::hasEmpty},
    {"isSlider", &AttributeDescriptor::isSlider},
    {"sliderMin", &AttributeDescriptor::sliderMin},
    {"sliderMax", &AttributeDescriptor::sliderMax},
    {"stepSize", &AttributeDescriptor::stepSize},
    {"defaultValue", &AttributeDescriptor::defaultValue},
    {"ticksEnabled", &AttributeDescriptor::ticksEnabled},
};

// This form has no "connectionType", so an override cannot restore a port's connection type.
// "visibility" and "editableState" occur only here.
constexpr Field<Override> kOverrideFields[] = {
    {"name", &Override::name},
    {"className", &Override::className},
    {"hasVariance", &Override::hasVariance},
    {"hasEmpty", &Override::hasEmpty},
    {"visibility", &Override::visibility},
    {"isSlider", &Override::isSlider},
    {"sliderMin", &Override::sliderMin},
    {"sliderMax", &Override::sliderMax},
    {"stepSize", &Override::stepSize},
    {"defaultValue", &Override::defaultValue},
    {"ticksEnabled", &Override::ticksEnabled},
    {"editableState", &Override::editableState},
};

// Joins several lambdas into one callable for std::visit. Overload resolution prefers a lambda
// naming the exact member type to the generic one, which therefore gets only the remaining types.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, the fuzz build's).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// ---- Writing ----

msgpack::object attributeDescriptorMakeArray(std::size_t count, msgpack::zone& zone)
{
    // The elements are raw zone memory, so the caller must fill every slot before the array is
    // read or packed. A count of zero allocates nothing and leaves a null pointer.
    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    array.via.array.size = static_cast<std::uint32_t>(count);
    array.via.array.ptr = count == 0 ? nullptr
        : static_cast<msgpack::object*>(zone.allocate_align(sizeof(msgpack::object) * count, alignof(msgpack::object)));
    return array;
}

// Each item becomes an array of two texts: the items (a, 1) and (b, 2) are written as [["a", "1"],
// ["b", "2"]].
msgpack::object writeListItems(const std::vector<ListItem>& items, msgpack::zone& zone)
{
    msgpack::object array = attributeDescriptorMakeArray(items.size(), zone);
    for (std::size_t i = 0; i < items.size(); ++i) {
        msgpack::object pair = attributeDescriptorMakeArray(2, zone);
        // Given a zone, msgpack copies the text into it, so the object does not point into the
        // record.
        pair.via.array.ptr[0] = msgpack::object(items[i].first, zone);
        pair.via.array.ptr[1] = msgpack::object(items[i].second, zone);
        array.via.array.ptr[i] = pair;
    }
    return array;
}

// Every key of the form, in field order. Floats stay 32-bit floats and the port kind an integer
// of its sign's form.
template <class Record>
msgpack::object writeRecord(const Record& record, std::span<const Field<Record>> fields, msgpack::zone& zone)
{
    // Fields at their default value are written too: a descriptor always gives 15 pairs and an
    // override 12.
    msgpack::object map;
    map.type = msgpack::type::MAP;
    map.via.map.size = static_cast<std::uint32_t>(fields.size());
    map.via.map.ptr = static_cast<msgpack::object_kv*>(
        zone.allocate_align(sizeof(msgpack::object_kv) * fields.size(), alignof(msgpack::object_kv)));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        msgpack::object_kv& pair = map.via.map.ptr[i];
        // The temporary string dies at the end of this statement; the key stays valid because its
        // bytes are copied into the zone.
        pair.key = msgpack::object(std::string(fields[i].key), zone);
        // Numbers and booleans are stored inside the object itself, so the generic case passes no
        // zone.
        pair.val = std::visit(Overloaded{
                                  [&](std::string Record::*member) { return msgpack::object(record.*member, zone); },
                                  [&](std::vector<ListItem> Record::*member) { return writeListItems(record.*member, zone); },
                                  [&](auto member) { return msgpack::object(record.*member); },
                              },
                              fields[i].member);
    }
    return map;
}

// One map per record, in list order. An empty list is still written as an array, which readRecords
// turns back into an empty list.
template <class Record>
msgpack::object writeRecords(const std::vector<Record>& records, std::span<const Field<Record>> fields,
                             msgpack::zone& zone)
{
    msgpack::object array = attributeDescriptorMakeArray(records.size(), zone);
    for (std::size_t i = 0; i < records.size(); ++i) {
        array.via.array.ptr[i] = writeRecord(records[i], fields, zone);
    }
    return array;
}

// ---- Reading ----

std::string readText(const msgpack::object& object)
{
    // Text is accepted in string or binary form. Its length comes from the object, so zero bytes
    // inside it are kept, and the copy outlives the zone.
    if (object.type == msgpack::type::STR) {
        return std::string(object.via.str.ptr, object.via.str.size);
    }
    if (object.type == msgpack::type::BIN) {
        return std::string(object.via.bin.ptr, object.via.bin.size);
    }
    throw msgpack::type_error();
}

// The result refers into the given object and is valid only as long as that is. Nil does not count
// as an empty array: it raises the type error.
const msgpack::object_array& readArray(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    return object.via.array;
}

std::vector<ListItem> readListItems(const msgpack::object& object)
{
    const msgpack::object_array& array = readArray(object);
    std::vector<ListItem> items;
    items.reserve(array.size);
    for (std::uint32_t i = 0; i < array.size; ++i) {
        const msgpack::object_array& pair = readArray(array.ptr[i]);
        // A single pair with one or three elements rejects the whole list.
        if (pair.size != 2) {
            throw msgpack::type_error();
        }
        items.emplace_back(readText(pair.ptr[0]), readText(pair.ptr[1]));
    }
    return items;
}

// msgpack's own conversions apply the rules of the other fields: an int32 only from an integer
// in range, a bool only from a boolean, a float from any float or integer.
template <class Record>
void readField(Record& record, const Field<Record>& field, const msgpack::object& value)
{
    // decltype of record.*member is a reference, which has to be stripped to name the type as()
    // converts to. A float member given the integer 3 becomes 3.0.
    std::visit(Overloaded{
                   [&](std::string Record::*member) { record.*member = readText(value); },
                   [&](std::vector<ListItem> Record::*member) { record.*member = readListItems(value); },
                   [&](auto member) { record.*member = value.as<std::remove_reference_t<decltype(record.*member)>>(); },
               },
               field.member);
}

// A field whose key is absent stays as a default-made Record has it, and unknown keys are ignored,
// so records with fewer or more keys than the table can still be read.
template <class Record>
Record readRecord(const msgpack::object& object, std::span<const Field<Record>> fields)
{
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    Record record;
    // One bit per table row. The longer table has 15 rows; with a seventeenth, test() would throw
    // std::out_of_range, so the size must grow with the tables.
    std::bitset<16> seen;
    for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack::object_kv& pair = object.via.map.ptr[i];
        // Unlike a text value, a key in binary form is not accepted; its pair is skipped without
        // an error.
        if (pair.key.type != msgpack::type::STR) {
            continue;
        }
        const std::string_view key(pair.key.via.str.ptr, pair.key.via.str.size);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].key == key) {
                // The first of several equal keys wins: "name" given as "A" and then "B" yields
                // "A". The later value is not even converted, so a wrong type there raises
                // nothing.
                if (!seen.test(f)) {
                    seen.set(f);
                    readField(record, fields[f], pair.val);
                }
                break;
            }
        }
    }
    return record;
}

// The list is read whole or not at all: an error in one record leaves by exception, before the
// caller receives any of them.
template <class Record>
std::vector<Record> readRecords(const msgpack::object& object, std::span<const Field<Record>> fields)
{
    const msgpack::object_array& array = readArray(object);
    std::vector<Record> records;
    records.reserve(array.size);
    for (std::uint32_t i = 0; i < array.size; ++i) {
        records.push_back(readRecord(array.ptr[i], fields));
    }
    return records;
}

// ---- Attributes ----

// The may-be-empty flag of the three classes that have one in the records (exact classes).
bool mayBeEmpty(const JXBaseAttribute& attribute)
{
    // The exact type id is what makes the static casts below valid; an attribute of another class
    // reports false.
    const std::uint32_t type = attribute.typeId();
    if (type == JXAttributeFloat::staticTypeId()) {
        return static_cast<const JXAttributeFloat&>(attribute).canBeEmpty();
    }
    if (type == JXAttributePoint::staticTypeId()) {
        return static_cast<const JXAttributePoint&>(attribute).canBeEmpty();
    }
    if (type == JXAttributeVector3D::staticTypeId()) {
        return static_cast<const JXAttributeVector3D&>(attribute).canBeEmpty();
    }
    return false;
}

// The re-creation both forms share: skipped for a name the owner has or a class the factory
// cannot make; the new attribute then takes the may-be-empty flag (where its class has one) and
// its kind.
JXBaseAttribute* recreateAttribute(JXModel& owner, const std::string& name, const std::string& className,
                                   bool hasEmpty, bool hasVariance)
{
    // The name alone decides, so an existing attribute blocks the re-creation whatever class the
    // record asks for.
    if (owner.hasAttribute(name)) {
        return nullptr;
    }
    JXBaseAttribute* attribute = createAttributeByType(className, name, &owner);
    if (!attribute) {
        return nullptr;
    }
    // For a class outside these three, hasEmpty is dropped without an error.
    const std::uint32_t type = attribute->typeId();
    if (type == JXAttributeVector3D::staticTypeId()) {
        static_cast<JXAttributeVector3D*>(attribute)->setCanBeEmpty(hasEmpty, true);
    } else if (type == JXAttributePoint::staticTypeId()) {
        static_cast<JXAttributePoint*>(attribute)->setCanBeEmpty(hasEmpty, true);
    } else if (type == JXAttributeFloat::staticTypeId()) {
        static_cast<JXAttributeFloat*>(attribute)->setCanBeEmpty(hasEmpty, true);
    }
    // Mirrors describe(), which reads hasVariance as kind 1. A kind other than 0 or 1 is therefore
    // not kept: it is described as false and comes back as 0.
    attribute->setKind(hasVariance ? 1 : 0);
    return attribute;
}

}  // namespace

// ---- AttributeDescriptor ----

AttributeDescriptor AttributeDescriptor::describe(const JXBaseAttribute& attribute)
{
    // Five fields are read from the attribute; the others, such as the slider range and the list
    // items, keep their defaults and must be filled by the caller if wanted.
    AttributeDescriptor descriptor;
    descriptor.name = attribute.getName();
    descriptor.className = attribute.className();
    descriptor.connectionType = attribute.getConnectionType();
    descriptor.hasVariance = attribute.getKind() == 1;
    descriptor.hasEmpty = mayBeEmpty(attribute);
    return descriptor;
}

// Returns null when the shared step makes nothing, and the owner's existing attribute is then left
// unchanged. The slider, list and default-value fields are not applied here.
JXBaseAttribute* AttributeDescriptor::recreate(JXModel& owner) const
{
    JXBaseAttribute* attribute = recreateAttribute(owner, name, className, hasEmpty, hasVariance);
    if (attribute) {
        // A new attribute has no links for the type change to drop.
        attribute->setConnectionType(connectionType, true);
        attribute->setOverridable(true);
    }
    return attribute;
}

msgpack::object AttributeDescriptor::toObject(msgpack::zone& zone) const
{
    // The template argument has to be spelled out: an array converts to std::span only when Record
    // is not being deduced from it.
    return writeRecord<AttributeDescriptor>(*this, kDescriptorFields, zone);
}

AttributeDescriptor AttributeDescriptor::fromObject(const msgpack::object& object)
{
    return readRecord<AttributeDescriptor>(object, kDescriptorFields);
}

msgpack::object AttributeDescriptor::writeList(const std::vector<AttributeDescriptor>& records, msgpack::zone& zone)
{
    return writeRecords<AttributeDescriptor>(records, kDescriptorFields, zone);
}

std::vector<AttributeDescriptor> AttributeDescriptor::readList(const msgpack::object& object)
{
    return readRecords<AttributeDescriptor>(object, kDescriptorFields);
}

// ---- AttributeDescriptor::Override ----

Override Override::describe(const JXBaseAttribute& attribute)
{
    // The connection type is left out, as this form has no field for it.
    Override record;
    record.name = attribute.getName();
    record.className = attribute.className();
    record.hasVariance = attribute.getKind() == 1;
    record.hasEmpty = mayBeEmpty(attribute);
    return record;
}

// Unlike the descriptor's version, this neither sets a connection type nor marks the attribute
// overridable.
JXBaseAttribute* Override::recreate(JXModel& owner) const
{
    return recreateAttribute(owner, name, className, hasEmpty, hasVariance);
}

msgpack::object Override::toObject(msgpack::zone& zone) const
{
    return writeRecord<Override>(*this, kOverrideFields, zone);
}

Override Override::fromObject(const msgpack::object& object)
{
    // The object does not say which form it holds. A descriptor's map read here fills the shared
    // keys, such as "name", and loses "connectionType" silently, so the caller must know the form.
    return readRecord<Override>(object, kOverrideFields);
}

msgpack::object Override::writeList(const std::vector<Override>& records, msgpack::zone& zone)
{
    return writeRecords<Override>(records, kOverrideFields, zone);
}

std::vector<Override> Override::readList(const msgpack::object& object)
{
    return readRecords<Override>(object, kOverrideFields);
}
