// Every registered class through the packer and back: a game with one model of each class, every
// value attribute and every key the class writes beside its attributes set to a non-default
// value, is packed from its description, loaded by the game-data loader and packed again by the
// models' own pack operations. The packer must write what the loaded models write, and must not
// have dropped anything the description gave.
#include "JXAttributeBrainEvent.h"
#include "JXAttributeStringMap.h"
#include "JXBaseAttribute.h"
#include "JXBaseModelObjectButton.h"
#include "JXBaseModelObjectEventObserver.h"
#include "JXAttributeChoices.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModel.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelController.h"
#include "model/fixtures/JXPackedGameFolder.h"
#include "model/fixtures/JXPackedGameLoading.h"

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A MessagePack object in a comparable form: maps become JSON objects whose keys tell text keys
// ("s:") from integer keys ("k:", key ids or model ids); JSON objects keep their keys sorted, so
// the order of a map's entries carries no weight.
json canonical(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::BOOLEAN:
        return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        return object.via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
        return object.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return object.via.f64;
    case msgpack::type::STR:
        return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::ARRAY: {
        json array = json::array();
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            array.push_back(canonical(object.via.array.ptr[i]));
        }
        return array;
    }
    case msgpack::type::MAP: {
        json map = json::object();
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            const msgpack::object& key = object.via.map.ptr[i].key;
            const std::string name = key.type == msgpack::type::STR ? "s:" + key.as<std::string>()
                                                                    : "k:" + std::to_string(key.as<std::int64_t>());
            map[name] = canonical(object.via.map.ptr[i].val);
        }
        return map;
    }
    default:
        return nullptr;
    }
}

// The comparable form with integer keys read as key names where the key table has them: the
// same model packed under two key tables compares equal.
json named(const json& value)
{
    if (value.is_array()) {
        json array = json::array();
        for (const json& element : value) {
            array.push_back(named(element));
        }
        return array;
    }
    if (!value.is_object()) {
        return value;
    }
    json object = json::object();
    for (const auto& [key, element] : value.items()) {
        std::string name = key;
        if (key.rfind("k:", 0) == 0) {
            try {
                name = "n:" + JXKeyTable::getKeyName(std::stoi(key.substr(2)));
            } catch (const std::out_of_range&) {
            }
        }
        object[name] = named(element);
    }
    return object;
}

// A value read from a data map in the description's form: nested maps are keyed by key names.
json describedValue(const msgpack::object& object, bool textKeys)
{
    if (object.type == msgpack::type::ARRAY) {
        json array = json::array();
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            array.push_back(describedValue(object.via.array.ptr[i], textKeys));
        }
        return array;
    }
    if (object.type == msgpack::type::MAP) {
        json map = json::object();
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            const msgpack::object& key = object.via.map.ptr[i].key;
            map[textKeys ? key.as<std::string>() : JXKeyTable::getKeyName(key.as<std::int32_t>())] =
                describedValue(object.via.map.ptr[i].val, false);
        }
        return map;
    }
    return canonical(object);
}

// Another value of the same form: flipped, moved, lengthened; a text map gains an entry.
json changed(const json& value, bool textMap)
{
    switch (value.type()) {
    case json::value_t::boolean:
        return !value.get<bool>();
    case json::value_t::number_unsigned:
        return value.get<std::uint64_t>() + 1;
    case json::value_t::number_integer:
        return value.get<std::int64_t>() + 1;
    case json::value_t::number_float:
        return value.get<double>() + 0.5;
    case json::value_t::string:
        return value.get<std::string>() + "x";
    case json::value_t::array: {
        json array = json::array();
        for (const json& element : value) {
            array.push_back(changed(element, false));
        }
        return array;
    }
    case json::value_t::object: {
        json object = json::object();
        for (const auto& [name, element] : value.items()) {
            object[name] = changed(element, false);
        }
        if (textMap) {
            object["extra"] = "x";
        }
        return object;
    }
    default:
        return value;
    }
}

// Installs a key table of every name the model writes with its defaults.
void installModelKeys(const JXModel& model)
{
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    model.collectKeys();
    {
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        JXKeyTable::setCollectingKeys(true);
        model.pack(map);
        for (const JXBaseAttribute* attribute : model.getAttributes()) {
            JXMessagePackMap attributeMap(zone);
            attribute->pack(attributeMap);
        }
        JXKeyTable::setCollectingKeys(false);
    }
    JXKeyTable::NameTable table;
    for (const std::string& name : names) {
        table.emplace(name, static_cast<std::int32_t>(table.size()));
    }
    names.clear();
    JXKeyTable::replace(table);
}

// A keyframe curve for an attribute that holds none: two key points with their handles.
const json kSampleCurves = json::parse(
    R"([{ "state": 0, "animation": { "points": [[0, 1], [1, 1], [2, 5.5], [5.5, 5.5]], "preset": 3 } }])");

// The port a button, an event observer or a brain-event component renames after the model as the
// game loads: it holds no values a game could give.
const JXBaseAttribute* portNamedAfterModel(const JXModel& model)
{
    if (const auto* button = dynamic_cast<const JXBaseModelObjectButton*>(&model)) {
        return button->getLinkPort();
    }
    if (const auto* observer = dynamic_cast<const JXBaseModelObjectEventObserver*>(&model)) {
        return observer->getEventPort();
    }
    if (const auto* component = dynamic_cast<const JXModelComponentBrainEvent*>(&model)) {
        return component->getEventPort();
    }
    return nullptr;
}

// "attributes" of a description entry: every attribute in full, each key its pack writes with
// another value than the class's default, and a curve under each curve key it lists. A model
// reference's id is a link, left out here.
json changedAttributeValues(const JXModel& model)
{
    installModelKeys(model);
    json values = json::object();
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        if (attribute == portNamedAfterModel(model)) {
            continue;
        }
        const bool textMap = dynamic_cast<const JXAttributeStringMap*>(attribute) != nullptr;
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        attribute->pack(map);
        const msgpack::object packed = JXMessagePackMap::toObject(map, zone);
        json full = json::object();
        for (std::uint32_t i = 0; i < packed.via.map.size; ++i) {
            const std::string key = JXKeyTable::getKeyName(packed.via.map.ptr[i].key.as<std::int32_t>());
            json value = describedValue(packed.via.map.ptr[i].val, textMap && key == "value");
            if (value.is_array() && value.empty() && key == "gradients") {
                value = json::parse(R"([{"pos": 0.25, "color": [0.5, 0.25, 1.0, 1.0]}])");
            }
            full[key] = changed(value, textMap && key == "value");
            // A text of a closed choice list changes to another of its texts.
            const std::optional<JXAttributeChoices::List> choices = JXAttributeChoices::of(model, *attribute);
            if (choices && !choices->open && choices->numbers.empty() && key == "value") {
                full[key] = choices->names[value == choices->names.front() ? 1 : 0];
            }
        }
        std::set<std::string>& listed = JXMessagePackMap::keyNameSet();
        listed.clear();
        attribute->collectKeys();
        for (const char* key : {"animations", "animationsX", "animationsY", "animationsZ"}) {
            if (listed.count(key)) {
                full[key] = kSampleCurves;
            }
        }
        listed.clear();
        values[attribute->getName()] = full;
    }
    JXKeyTable::replace({});
    return values;
}

// Empty flags that an attribute which cannot be empty always packs as false.
const std::set<std::string> kFlagsTheAttributeMasks = {"isEmpty", "isXEmpty", "isYEmpty", "isZEmpty"};

// Attribute values that a class's own unpack sets again after reading: its loaded value is the
// class's, whatever the data held, so the test leaves these at their defaults.
const std::set<std::pair<std::string, std::string>> kValuesTheClassResets = {
    {"JXModelScene", "Speed"},             // a scene always opens at rest
    {"JXModelLevelBorder", "Draw Path"},   // a border always draws its path (and no shape then)
};

// A description value for each key a class writes beside its attributes, by its data key; the
// description key differs only for the script component's declared attributes. The nested keys of
// a skeleton's nodes and a node's count of its own ports are not keys of their own; a random
// node reads "outputNames" but never writes it, so no game can carry it through a pack.
struct OwnKeySample {
    const char* descriptionKey;
    json value;
};

std::map<std::string, OwnKeySample> ownKeySamples(std::int32_t anyModelId)
{
    json transform = json::array();
    for (int i = 0; i < 16; ++i) {
        transform.push_back(i % 5 == 0 ? 1.0 : 0.25 * i);
    }
    return {
        {"script", {"script", "function onStart() { return 1; }"}},
        {"attributes", {"declared", json::parse(R"([{ "name": "Speed", "className": "JXAttributeFloat" }])")}},
        {"states", {"states", json::parse(R"(["Idle", "Run"])")}},
        {"overrides", {"overrides", json::parse(R"([{ "name": "Health", "className": "JXAttributeInt" }])")}},
        {"points", {"points", json::parse(R"([[0, 0], [40, 0], [40, 30.5]])")}},
        {"oneWayCollisionVector", {"oneWayCollisionVector", json::parse("[0, 1]")}},
        {"navAttrs", {"navAttrs", {{std::to_string(anyModelId), "Exit"}}}},
        {"childrenPosMap", {"childrenPosMap", {{std::to_string(anyModelId), 1.25}}}},
        {"nodes", {"nodes", {{{"id", "root"}, {"transform", transform},
                              {"children", {{{"id", "leaf"}, {"transform", transform}}}}}}}},
        {"platformSpecificValues", {"platformSpecificValues", json::parse(R"({ "steam": { "appId": "480" } })")}},
    };
}
const std::set<std::string> kNotOwnKeys = {"id", "Class Name", "children", "transform", "attributesCount", "outputNames"};

// The keys the model's class lists beyond its attributes and their keys.
std::set<std::string> ownKeys(const JXModel& model)
{
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    model.collectKeys();
    std::set<std::string> keys = names;
    names.clear();
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        attribute->collectKeys();
        names.insert(attribute->getName());
    }
    for (const std::string& name : names) {
        keys.erase(name);
    }
    names.clear();
    for (const std::string& name : kNotOwnKeys) {
        keys.erase(name);
    }
    return keys;
}

// A gradient's stops are a set by position: the order they pack in carries no meaning.
json sortedGradientStops(json value)
{
    const std::string gradients = "k:" + std::to_string(JXKeyTable::findKeyId("gradients"));
    if (value.is_object()) {
        for (auto& [key, element] : value.items()) {
            element = sortedGradientStops(element);
            if (key == gradients && element.is_array()) {
                std::sort(element.begin(), element.end());
            }
        }
    }
    return value;
}

// Each packed model of the data files by id, in comparable form.
std::map<std::int32_t, json> packedModels(const JXPackedGame& game, const std::string& suffix)
{
    std::map<std::int32_t, json> models;
    for (const auto& [name, bytes] : game.dataFiles) {
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        msgpack::unpacker unpacker;
        unpacker.reserve_buffer(bytes.size());
        std::memcpy(unpacker.buffer(), bytes.data(), bytes.size());
        unpacker.buffer_consumed(bytes.size());
        msgpack::object_handle handle;
        while (unpacker.next(handle)) {
            const json model = canonical(handle.get());
            models[model.at("k:" + std::to_string(JXKeyTable::findKeyId("id"))).get<std::int32_t>()] = model;
        }
    }
    return models;
}

json packedByModel(const JXModel& model, int pass)
{
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    if (pass == 0) {
        model.pack(map);
    } else {
        model.packConnections(map);
    }
    return canonical(JXMessagePackMap::toObject(map, zone));
}

class RegistryRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = makePackedGameFolder("jx_roundtrip_"); }
    void TearDown() override { removePackedGameFolder(root_); }

    fs::path root_;
};

}  // namespace

TEST_F(RegistryRoundTripTest, EveryRegisteredClassPacksAsItsLoadedModelPacks)
{
    JXModelController* store = JXModelController::getInstance();
    const std::vector<std::string> classes = store->getRegistrationOrder();
    ASSERT_FALSE(classes.empty());

    // One model of each class; ids in registration order, the brain-event model's id kept for the
    // components that signal it.
    json description = {{"models", json::array()}};
    std::map<std::int32_t, std::set<std::string>> describedKeys;
    // Each key of each described attribute, by model id.
    std::map<std::int32_t, std::vector<std::pair<std::string, std::string>>> describedAttributeKeys;
    // What a model of each class packs with its defaults.
    std::map<std::int32_t, json> defaults;
    std::int32_t brainEventId = 0;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] == "JXModelBrainEvent") {
            brainEventId = static_cast<std::int32_t>(i + 1);
        }
    }
    const std::map<std::string, OwnKeySample> samples = ownKeySamples(1);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const auto id = static_cast<std::int32_t>(i + 1);
        const std::shared_ptr<JXModel> model = store->getFactory(classes[i])();
        json entry = {{"class", classes[i]}, {"id", id}, {"attributes", changedAttributeValues(*model)}};
        installModelKeys(*model);
        defaults[id] = named(packedByModel(*model, 0));
        JXKeyTable::replace({});
        for (auto it = entry["attributes"].begin(); it != entry["attributes"].end();) {
            it = kValuesTheClassResets.count({classes[i], it.key()}) ? entry["attributes"].erase(it) : std::next(it);
        }
        for (const auto& [name, value] : entry["attributes"].items()) {
            describedKeys[id].insert(name);
            for (const auto& [key, keyValue] : value.items()) {
                describedAttributeKeys[id].emplace_back(name, key);
            }
        }
        for (const std::string& key : ownKeys(*model)) {
            const auto sample = samples.find(key);
            if (sample == samples.end()) {
                ADD_FAILURE() << classes[i] << " writes \"" << key << "\": no description value for it";
                continue;
            }
            entry[sample->second.descriptionKey] = sample->second.value;
            describedKeys[id].insert(key);
        }
        if (model->isKindOf(JXModelComponentBrainEvent::staticTypeId()) && brainEventId) {
            entry["event"] = brainEventId;
            describedKeys[id].insert("event");
        }
        description["models"].push_back(entry);
    }

    JXPackedGame game;
    try {
        game = packGame(description, root_);
    } catch (const JXPackError& error) {
        FAIL() << error.what();
    }
    ASSERT_NO_FATAL_FAILURE(loadPackedGame(game, root_, "roundtrip"));

    for (int pass = 0; pass < 2; ++pass) {
        const std::map<std::int32_t, json> packed = packedModels(game, pass == 0 ? ".attributes.pack" : ".connections.pack");
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const auto id = static_cast<std::int32_t>(i + 1);
            SCOPED_TRACE(classes[i]);
            const std::shared_ptr<JXModel> loaded = store->getModel(id);
            ASSERT_TRUE(loaded && packed.count(id));
            EXPECT_EQ(sortedGradientStops(packed.at(id)), sortedGradientStops(packedByModel(*loaded, pass)));
            if (pass == 1) {
                continue;
            }
            // Nothing the description gave was dropped: each described key holds another value
            // than a model of the class packs with its defaults.
            const json loadedMap = named(packed.at(id));
            for (const std::string& key : describedKeys[id]) {
                const std::string entryKey = "n:" + key;
                EXPECT_TRUE(loadedMap.contains(entryKey)) << "\"" << key << "\" was dropped";
                if (defaults[id].contains(entryKey) && loadedMap.contains(entryKey)) {
                    EXPECT_NE(loadedMap[entryKey], defaults[id][entryKey]) << "\"" << key << "\" kept its default";
                }
            }
            for (const auto& [name, key] : describedAttributeKeys[id]) {
                const json* loadedAttribute = loadedMap.contains("n:" + name) ? &loadedMap["n:" + name] : nullptr;
                if (!loadedAttribute || !loadedAttribute->contains("n:" + key)) {
                    ADD_FAILURE() << "\"" << name << "\" \"" << key << "\" was dropped";
                    continue;
                }
                const json defaultAttribute = defaults[id].value("n:" + name, json::object());
                if (defaultAttribute.contains("n:" + key) && !kFlagsTheAttributeMasks.count(key)) {
                    EXPECT_NE((*loadedAttribute)["n:" + key], defaultAttribute["n:" + key])
                        << "\"" << name << "\" \"" << key << "\" kept its default";
                }
            }
        }
    }
}
