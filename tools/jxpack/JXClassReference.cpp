#include "JXClassReference.h"

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "JXAttributeChoices.h"
#include "JXBaseAttribute.h"
#include "JXBaseModelObjectButton.h"
#include "JXBaseModelObjectEventObserver.h"
#include "JXModelComponentBrainEvent.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModel.h"
#include "JXModelController.h"
#include "JXSpriteSizes.h"
#include "JXStringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

namespace {

// A label names its font by the font model's id in a text ("4"): a number, or the font's name,
// finds no font.
constexpr const char* kFontIdForm = "a font model's id, written as a text (\"4\")";

// The value forms of the attribute classes that hold a value under "value".
const std::map<std::string, std::string> kValueForms = {
    {"JXAttributeBool", "true or false"},
    {"JXAttributeConnectedComponents", "true or false"},
    {"JXAttributeInt", "a whole number"},
    {"JXAttributeKey", "a whole number (a key code of game data, docs/keys.md: Escape 16777216)"},
    {"JXAttributeUInt", "a whole number, 0 or more"},
    {"JXAttributeFloat", "a number"},
    {"JXAttributeDouble", "a number"},
    {"JXAttributeString", "a text"},
    {"JXAttributeStringList", "a text"},
    {"JXAttributeRichText", "a text"},
    {"JXAttributeFont", kFontIdForm},
    {"JXAttributeAvailableComponents", "a text"},
    {"JXAttributeRect", "[x, y, width, height]"},
    {"JXAttributeSize", "[width, height]"},
    {"JXAttributePoint", "[x, y]"},
    {"JXAttributeVector3D", "[x, y, z]"},
    {"JXAttributeColor", "[r, g, b, a] (0-255)"},
    {"JXAttributeStringMap", "an object of texts"},
    {"JXAttributeGradient", "[{ \"pos\": 0-1, \"color\": [r, g, b, a] }, ...]"},
};

// Text attributes whose text names something: the form says what, by class and attribute.
struct NamedTextForm {
    const char* className;
    const char* attribute;
    const char* form;
};
const NamedTextForm kNamedTextForms[] = {
    {"JXModelObjectLabel", "Font", kFontIdForm},
    {"JXModelComponentLabel", "Font", kFontIdForm},
    {"JXModelComponentUIButton", "UI Buttons",
     "a text: the \"Name\" of the control button (JXModelObjectButtonControl) that presses it, \"kScreen\" for "
     "touches of the screen or \"kNone\""},
    {"JXModelObjectUnlocker", "Object",
     "a text: the \"Name\" of the lock button (JXModelObjectLockButton, \"Unlock Type\" \"kButtonUnlock\") or of "
     "the character asset (\"kCharacterUnlock\") it opens"},
};

// The key table of the caller stays in place around a probe that needs its own.
class KeyTableSwap {
public:
    explicit KeyTableSwap(const JXKeyTable::NameTable& table) : saved_(JXKeyTable::getNameTable()) { JXKeyTable::replace(table); }
    ~KeyTableSwap() { JXKeyTable::replace(saved_); }
    KeyTableSwap(const KeyTableSwap&) = delete;
    KeyTableSwap& operator=(const KeyTableSwap&) = delete;

private:
    JXKeyTable::NameTable saved_;
};

// The words of a class name, lower case: "JXModelObjectLabel" gives "object", "label". The
// "JX" and "Model" that begin the names tell no class from another, and words of fewer than three
// letters ("UI") would be found inside too many texts: both are left out.
std::vector<std::string> nameWords(const std::string& name)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        const std::string lower = asciiLowerCase(word);
        if (lower.size() >= 3 && lower != "model") words.push_back(lower);
        word.clear();
    };
    const auto at = [&](std::size_t i) -> int { return i < name.size() ? static_cast<unsigned char>(name[i]) : 0; };
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A word begins at a capital after a small letter ("ModelLabel") and at the last capital
        // of a run that a small letter follows ("UIButton" is "UI", "Button").
        if (i > 0 && std::isupper(at(i)) &&
            (std::islower(at(i - 1)) || (std::isupper(at(i - 1)) && std::islower(at(i + 1))))) {
            flush();
        }
        word += name[i];
    }
    flush();
    return words;
}

// How many words of the known name the typed text holds, in any case ("JXModelLabel" and
// "jxmodellabel" both hold the "label" of "JXModelObjectLabel").
std::size_t wordsFoundIn(const std::string& typed, const std::string& known)
{
    const std::string text = asciiLowerCase(typed);
    std::size_t found = 0;
    for (const std::string& word : nameWords(known)) found += text.find(word) != std::string::npos;
    return found;
}

std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A float of the data as a description writes it: a whole number without a fraction, a float 32
// at the precision it holds ("0.1", not "0.100000001").
nlohmann::json shortNumber(double value, bool float32)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return static_cast<std::int64_t>(value);
    }
    if (!float32) {
        return value;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return std::strtod(text, nullptr);
}

nlohmann::json toJson(const msgpack::object& object, const std::map<std::int32_t, std::string>& names)
{
    switch (object.type) {
    case msgpack::type::BOOLEAN:
        return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        return object.via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
        return object.via.i64;
    case msgpack::type::FLOAT32:
        return shortNumber(object.via.f64, true);
    case msgpack::type::FLOAT64:
        return shortNumber(object.via.f64, false);
    case msgpack::type::STR:
        return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::ARRAY: {
        nlohmann::json array = nlohmann::json::array();
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) array.push_back(toJson(object.via.array.ptr[i], names));
        return array;
    }
    case msgpack::type::MAP: {
        nlohmann::json map = nlohmann::json::object();
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            const msgpack::object& key = object.via.map.ptr[i].key;
            const std::string name = key.type == msgpack::type::STR
                                         ? std::string(key.via.str.ptr, key.via.str.size)
                                         : names.count(static_cast<std::int32_t>(key.via.u64)) ? names.at(static_cast<std::int32_t>(key.via.u64)) : "?";
            map[name] = toJson(object.via.map.ptr[i].val, names);
        }
        return map;
    }
    default:
        return nullptr;
    }
}

// The attribute's value as it packs it (its main key), in the JSON form a description gives.
nlohmann::json defaultValue(const JXBaseAttribute& attribute)
{
    const std::set<std::string> keys = JXClassReference::writtenKeys(attribute, 0);
    JXKeyTable::NameTable table;
    std::map<std::int32_t, std::string> names;
    for (const std::string& key : keys) {
        const auto id = static_cast<std::int32_t>(table.size());
        table.emplace(key, id);
        names.emplace(id, key);
    }
    KeyTableSwap swap(table);
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    attribute.pack(map);
    for (const auto& [id, value] : map.getEntries()) {
        const std::string& name = names.at(id);
        if (name == "value" || name == "enum" || name == "gradients") {
            return toJson(value, names);
        }
    }
    return nullptr;
}

std::string quoted(const std::vector<std::string>& names, const char* separator = ", ")
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
    return text;
}

// Every model the store holds after `before`, made by a probe, leaves it again.
void dropModelsAbove(std::int32_t before)
{
    JXModelController* store = JXModelController::getInstance();
    for (std::int32_t id = before + 1; id <= store->getNextId(); ++id) {
        if (std::shared_ptr<JXModel> model = store->getModel(id)) store->removeModel(model);
    }
}

}  // namespace

std::set<std::string> JXClassReference::writtenKeys(const JXBaseAttribute& attribute, int pass)
{
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    JXKeyTable::setCollectingKeys(true);
    if (pass == 0) {
        attribute.pack(map);
    } else {
        attribute.packConnections(map);
    }
    JXKeyTable::setCollectingKeys(false);
    std::set<std::string> result;
    result.swap(names);
    return result;
}

std::vector<std::string> JXClassReference::referenceTargets(const JXBaseAttribute& attribute)
{
    static std::map<std::string, std::vector<std::string>> known;
    const auto found = known.find(attribute.className());
    if (found != known.end()) {
        return found->second;
    }
    std::vector<std::string> targets;
    if (!writtenKeys(attribute, 0).count("value") && !writtenKeys(attribute, 0).count("enum")) {
        JXModelController* store = JXModelController::getInstance();
        const std::int32_t before = store->getNextId();
        KeyTableSwap swap({{"value", 0}});
        for (const std::string& className : store->getRegistrationOrder()) {
            if (className == kGeneralSettingsClass) continue;
            std::shared_ptr<JXModel> target = store->getFactory(className)();
            store->addModel(target);
            // A copy without an owner and without a target takes the id as the attribute would.
            std::unique_ptr<JXBaseAttribute> probe(attribute.clone(attribute.getName(), nullptr));
            msgpack::zone zone;
            msgpack::object map;
            map.type = msgpack::type::MAP;
            map.via.map.size = 1;
            map.via.map.ptr = static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv)));
            map.via.map.ptr[0].key = msgpack::object(0u);
            map.via.map.ptr[0].val = msgpack::object(static_cast<std::uint32_t>(target->getId()));
            probe->unpackConnections(JXMessagePackMap::fromObject(map));
            if (writtenKeys(*probe, 1).count("value")) targets.push_back(className);
        }
        dropModelsAbove(before);
    }
    known.emplace(attribute.className(), targets);
    return targets;
}

std::string JXClassReference::attributeForm(const JXModel& owner, const JXBaseAttribute& attribute)
{
    const std::optional<JXAttributeChoices::List> choices = JXAttributeChoices::of(owner, attribute);
    std::string form;
    const auto value = kValueForms.find(attribute.className());
    if (writtenKeys(attribute, 0).count("enum")) {
        form = choices ? "a name or number: " + JXAttributeChoices::describe(*choices) : "a whole number";
    } else if (value != kValueForms.end()) {
        form = value->second;
        for (const NamedTextForm& named : kNamedTextForms) {
            if (owner.className() == std::string(named.className) && attribute.getName() == named.attribute) form = named.form;
        }
        if (choices) form += (choices->open ? ", such as " : ", one of ") + JXAttributeChoices::describe(*choices);
    } else if (const std::vector<std::string> targets = referenceTargets(attribute); !targets.empty()) {
        form = "the id of a " + quoted(targets, " or ") + " model";
    }
    if (attribute.getConnectionType() == JXBaseAttribute::kConnectionInput) {
        form += form.empty() ? "an input port (no value): links arrive here" : ", an input port";
    } else if (attribute.getConnectionType() == JXBaseAttribute::kConnectionOutput) {
        form += form.empty() ? "an output port (no value): its links go under \"links\"" : ", an output port";
    }
    return form.empty() ? "no value (the keys every attribute takes)" : form;
}

std::vector<std::string> JXClassReference::classNames()
{
    std::vector<std::string> names = JXModelController::getInstance()->getRegistrationOrder();
    std::sort(names.begin(), names.end());
    return names;
}

std::string JXClassReference::closestClassNames(const std::string& name)
{
    // Names more of whose words the text holds come first ("JXModelLabel" finds the three labels,
    // which short unrelated names would beat on letters alone), then those with fewer letters
    // changed, then name order.
    struct Candidate {
        std::size_t words;
        std::size_t distance;
        std::string name;
    };
    std::vector<Candidate> ranked;
    for (const std::string& known : classNames()) {
        ranked.push_back({wordsFoundIn(name, known), editDistance(asciiLowerCase(name), asciiLowerCase(known)), known});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(b.words, a.distance, a.name) < std::tie(a.words, b.distance, b.name);
    });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) closest.push_back("\"" + ranked[i].name + "\"");
    return quoted(closest);
}

// The port of a button, an event observer or a brain-event component is renamed after the
// model's "Name" as the game loads: its links are given under that name, not the class's default.
bool JXClassReference::bearsModelName(const JXModel& model, const JXBaseAttribute& attribute)
{
    const bool renamesPort = dynamic_cast<const JXBaseModelObjectButton*>(&model) ||
                             dynamic_cast<const JXBaseModelObjectEventObserver*>(&model) ||
                             dynamic_cast<const JXModelComponentBrainEvent*>(&model);
    return renamesPort && attribute.getConnectionType() == JXBaseAttribute::kConnectionOutput &&
           attribute.getName() == model.getName();
}

std::string JXClassReference::describeClass(const std::string& className)
{
    JXModelController* store = JXModelController::getInstance();
    const JXModelController::Factory factory = store->getFactory(className);
    if (!factory) {
        throw JXPackError("unknown class \"" + className + "\" (the closest: " + closestClassNames(className) +
                          "; jxpack --classes lists them all)");
    }
    const std::int32_t before = store->getNextId();
    const std::shared_ptr<JXModel> model = factory();
    std::string text = className + "\n\nattributes (\"attributes\": { name: value }):\n";
    for (const JXBaseAttribute* attribute : model->getAttributes()) {
        text += "  \"" + attribute->getName() + "\": " + attributeForm(*model, *attribute);
        const nlohmann::json value = defaultValue(*attribute);
        if (!value.is_null()) text += "; default " + value.dump();
        if (JXSpriteSizes::fills(*model, attribute->getName())) text += "; left out, the size of the picture (\"file\") in pixels";
        if (bearsModelName(*model, *attribute)) {
            text += "; it bears the model's \"Name\" as the game loads: give its links under the \"Name\" given (this "
                    "one when none is)";
        }
        text += "\n";
    }
    std::vector<std::string> keys;
    for (const std::string& key : describedEntryKeys(*model)) keys.push_back("\"" + key + "\"");
    text += "\nkeys of an entry: " + quoted(keys) + "\n";
    dropModelsAbove(before);
    return text;
}
