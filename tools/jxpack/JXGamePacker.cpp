#include "JXGamePacker.h"

#include <msgpack.hpp>

#include "JXArchiveWriter.h"
#include "JXAtlasPacker.h"
#include "JXAttributeSprite.h"
#include "JXAttributeMesh.h"
#include "JXBaseAttributeColor.h"
#include "JXAttributeDouble.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeStringMap.h"
#include "JXAttributeInt.h"
#include "JXAttributeUInt.h"
#include "JXBaseAttribute.h"
#include "JXNode.h"
#include "JXAttributeChoices.h"
#include "JXClassReference.h"
#include "JXExecutableName.h"
#include "JXKeyTable.h"
#include "JXKeysPackScramble.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackWriter.h"
#include "JXModel.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentScript.h"
#include "JXModelComponentShape.h"
#include "JXAnimation3D.h"
#include "JXModelAtlas.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelController.h"
#include "JXModelEntity.h"
#include "JXModelEntityAsset.h"
#include "JXModelGeneralSettings.h"
#include "JXModelMesh.h"
#include "JXModelSpriteContainer.h"
#include "JXBaseModelObjectButton.h"
#include "JXBaseModelObjectEventObserver.h"
#include "JXAttributeBrainEvent.h"
#include "JXBaseModelSprite.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectEventObserver.h"
#include "JXPackLogicWarnings.h"
#include "JXPackWarnings.h"
#include "JXScriptCallReader.h"
#include "JXScriptConversion.h"
#include "JXPackedMesh.h"
#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"
#include "JXSpriteAtlasExport.h"
#include "JXSpriteSizes.h"
#include "JXStandardShaders.h"
#include "JXStringUtils.h"
#include "3d/ObjReader.h"
#include "renderer/ImageDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Key ids that "Keys.pack" must give these names: the general settings are read before the key
// table exists, with exactly these built-in ids.
const std::pair<int, const char*> kFixedKeyLines[] = {{10, "value"}, {33, "Class Name"}, {42, "id"}, {50, "User ID"}};

[[noreturn]] void packFail(const std::string& what) { throw JXPackError(what); }

// "a", "b", "c" as one text, for error lines that list what is known.
std::string quotedList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
    return list;
}

const std::vector<std::string> kDescriptionKeys = {"models", "files"};
// Keys of every model entry; a resource model also takes its files ("plist" only an atlas).
const std::vector<std::string> kCommonEntryKeys = {"class", "id", "attributes", "links", "children"};
const char* const kResourceEntryKeys[] = {"file", "plist"};

// The known name that the given one writes in another case ("Attributes" for "attributes"), ""
// when none does.
std::string knownNameInOtherCase(const std::string& given, const std::vector<std::string>& known)
{
    const std::string lower = asciiLowerCase(given);
    for (const std::string& name : known) {
        if (name != given && asciiLowerCase(name) == lower) {
            return name;
        }
    }
    return "";
}

// What to write for a name that is a known one in another case.
std::string writeInItsCase(const std::string& name)
{
    return "write \"" + name + "\" (names tell capitals from small letters)";
}

// A misspelt key ("attribute" for "attributes") would otherwise be dropped without a word.
void checkKnownKeys(const json& object, const std::vector<std::string>& known, const std::string& context,
                    const char* listLabel = "known keys")
{
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            const std::string cased = knownNameInOtherCase(key, known);
            packFail(context + ": unknown key \"" + key + "\"" +
                     (cased.empty() ? " (" + std::string(listLabel) + ": " + quotedList(known) + ")"
                                    : ": " + writeInItsCase(cased)));
        }
    }
}

// The entry's key that writes the given one in another case, "" when none does.
std::string entryKeyInOtherCase(const json& entry, const std::string& key)
{
    for (const auto& [given, value] : entry.items()) {
        if (given != key && asciiLowerCase(given) == asciiLowerCase(key)) {
            return given;
        }
    }
    return "";
}

// The store and the key table are process-wide: leave both empty whatever happens.
struct StoreReset {
    StoreReset() { reset(); }
    ~StoreReset() { reset(); }
    static void reset()
    {
        JXKeyTable::setCollectingKeys(false);
        JXModelController::getInstance()->clear();
        JXKeyTable::replace({});
    }
};

// The key names that put operations use, gathered with the key-collecting switch; the names
// collectKeys lists are added by the caller.
void collectPutKeys(const JXModel& model)
{
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    JXKeyTable::setCollectingKeys(true);
    try {
        model.pack(map);
        model.packConnections(map);
        for (const JXBaseAttribute* attribute : model.getAttributes()) {
            JXMessagePackMap attributeMap(zone);
            attribute->pack(attributeMap);
            attribute->packConnections(attributeMap);
        }
    } catch (...) {
        JXKeyTable::setCollectingKeys(false);
        throw;
    }
    JXKeyTable::setCollectingKeys(false);
}

std::set<std::string> probeKeys(const JXBaseAttribute& attribute, int pass) { return JXClassReference::writtenKeys(attribute, pass); }

// A MessagePack map of `size` entries, allocated in the zone, for the caller to fill.
msgpack::object newMapObject(msgpack::zone& zone, std::size_t size)
{
    msgpack::object map;
    map.type = msgpack::type::MAP;
    map.via.map.size = static_cast<std::uint32_t>(size);
    map.via.map.ptr = static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv) * std::max<std::size_t>(size, 1)));
    return map;
}

// JSON to MessagePack. Objects become maps keyed by key ids (every map of the data files is),
// except the value of a text map, whose keys are texts.
class JsonConverter {
public:
    explicit JsonConverter(msgpack::zone& zone) : zone_(zone) {}

    std::int32_t keyId(const std::string& name)
    {
        auto it = names_.find(name);
        if (it != names_.end()) {
            return it->second;
        }
        const auto id = static_cast<std::int32_t>(names_.size());
        names_.emplace(name, id);
        return id;
    }
    const JXKeyTable::NameTable& names() const { return names_; }

    msgpack::object convert(const json& value, bool textKeys)
    {
        switch (value.type()) {
        case json::value_t::null:
            return msgpack::object();
        case json::value_t::boolean:
            return msgpack::object(value.get<bool>());
        case json::value_t::number_integer:
            return msgpack::object(value.get<std::int64_t>());
        case json::value_t::number_unsigned:
            return msgpack::object(value.get<std::uint64_t>());
        case json::value_t::number_float:
            return msgpack::object(value.get<double>());
        case json::value_t::string:
            return msgpack::object(value.get_ref<const std::string&>(), zone_);
        case json::value_t::array: {
            msgpack::object object;
            object.type = msgpack::type::ARRAY;
            object.via.array.size = static_cast<std::uint32_t>(value.size());
            object.via.array.ptr = static_cast<msgpack::object*>(
                zone_.allocate_align(sizeof(msgpack::object) * std::max<std::size_t>(value.size(), 1)));
            std::size_t i = 0;
            // The elements of a list of records keep text keys too.
            for (const json& element : value) {
                object.via.array.ptr[i++] = convert(element, textKeys);
            }
            return object;
        }
        case json::value_t::object: {
            msgpack::object object = newMapObject(zone_, value.size());
            std::size_t i = 0;
            for (const auto& [name, element] : value.items()) {
                msgpack::object_kv& pair = object.via.map.ptr[i++];
                pair.key = textKeys ? msgpack::object(name, zone_)
                                    : msgpack::object(static_cast<std::uint32_t>(keyId(name)));
                pair.val = convert(element, false);
            }
            return object;
        }
        default:
            packFail("unsupported JSON value");
        }
    }

private:
    msgpack::zone& zone_;
    JXKeyTable::NameTable names_;
};

std::vector<std::string> attributeNames(const JXModel& model)
{
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        names.push_back(attribute->getName());
    }
    return names;
}

// Numbers that the data files would store as infinity: every number of a value must be finite,
// and, except in a double attribute (float 64 on the wire), within the range of a float 32.
void checkNumbersFit(const json& value, bool isDouble, const std::string& context)
{
    if (value.is_structured()) {
        for (const json& element : value) {
            checkNumbersFit(element, isDouble, context);
        }
        return;
    }
    if (!value.is_number_float()) {
        return;
    }
    const double number = value.get<double>();
    const double limit = isDouble ? std::numeric_limits<double>::max() : std::numeric_limits<float>::max();
    if (!std::isfinite(number) || std::fabs(number) > limit) {
        std::ostringstream text;
        text << context << ": " << number << " does not fit a " << (isDouble ? "float 64" : "float 32")
             << " (largest " << limit << ")";
        packFail(text.str());
    }
}

// A whole number beyond what a whole-number attribute stores (32 bits, signed or not) would only
// come back from the attribute's unpack as a wrong type: say that it is too large instead.
void checkWholeNumberFits(const json& value, const JXBaseAttribute& attribute, const std::string& context)
{
    const bool isUnsigned = dynamic_cast<const JXAttributeUInt*>(&attribute) != nullptr;
    if (!isUnsigned && !dynamic_cast<const JXAttributeInt*>(&attribute)) {
        return;
    }
    const json& number = value.is_object() && value.contains("value") ? value["value"] : value;
    if (!number.is_number()) {
        return;
    }
    const double given = number.get<double>();
    if (number.is_number_float() && std::floor(given) != given) {
        return;
    }
    const double lowest = isUnsigned ? 0.0 : std::numeric_limits<std::int32_t>::min();
    const double largest = isUnsigned ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<std::int32_t>::max();
    const bool tooLarge = number.is_number_unsigned() ? number.get<std::uint64_t>() > largest : given > largest;
    // A negative number in an attribute that takes none is a wrong type, as the form says.
    if (tooLarge || (!isUnsigned && given < lowest)) {
        std::ostringstream text;
        text << context << ": " << number.dump() << " does not fit a whole number of 32 bits (" << std::fixed
             << std::setprecision(0) << lowest << " to " << largest << ")";
        packFail(text.str());
    }
}

// One attribute's map waiting for the key table, unpacked by the attribute in the given pass.
struct PendingValue {
    JXModel* model;
    JXBaseAttribute* attribute;
    int pass;
    msgpack::object map;
    std::int64_t referenceId;
    // What to write where the value is a habit of other formats (valueHint).
    std::string hint;
};

// A number or true/false given as a text ("12"), a colour as "#ff0000": what to write instead,
// as ": ..." after a refusal of its type; "" for any other value.
std::string valueHint(const json& value)
{
    const auto numberText = [](const json& item) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            return false;
        }
        // A JSON number, and nothing around it ("12", "-0.5"; not "inf", "0x10" or " 12").
        const std::string& text = item.get_ref<const std::string&>();
        return !std::isspace(static_cast<unsigned char>(text.front())) &&
               !std::isspace(static_cast<unsigned char>(text.back())) && json::parse(text, nullptr, false).is_number();
    };
    if (numberText(value)) {
        return ": write the number without quotes, " + value.get<std::string>();
    }
    if (value == "true" || value == "false") {
        return ": write " + value.get<std::string>() + " without quotes";
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (hex) {
            std::string channels;
            for (std::size_t i = 1; i < text.size(); i += 2) {
                channels += (channels.empty() ? "" : ", ") + std::to_string(std::stoi(text.substr(i, 2), nullptr, 16));
            }
            return ": write \"" + text + "\" as [" + channels + (text.size() == 7 ? ", 255" : "") + "]";
        }
    }
    if (value.is_array() && std::any_of(value.begin(), value.end(), numberText)) {
        return ": write the numbers without quotes";
    }
    return "";
}

// How a description's JSON object turns into the MessagePack map an own key holds.
enum class KeyForm {
    // Records as the model writes them: object keys stay texts.
    TextKeys,
    // Maps of the data files: object keys are key names, stored as key ids.
    KeyIdKeys,
    // Maps from model ids to values: object keys are decimal model ids, stored as integers.
    ModelIdKeys,
};

// A key that a model class writes beside its attributes and reads back in its own unpack. The
// description gives it under the data key's name, except the declared attributes of a script
// component, whose data key "attributes" is the description's key for attribute values.
struct OwnKey {
    const char* descriptionKey;
    const char* dataKey;
    KeyForm form;
};

const OwnKey kOwnKeys[] = {
    {"script", "script", KeyForm::TextKeys},          // a script component's or particle model's script
    {"declared", "attributes", KeyForm::TextKeys},    // a script component's declared attributes
    {"states", "states", KeyForm::TextKeys},          // a state component's state names
    {"overrides", "overrides", KeyForm::TextKeys},    // an entity asset's override records
    {"points", "points", KeyForm::TextKeys},          // a path's or a collision outline's points
    {"oneWayCollisionVector", "oneWayCollisionVector", KeyForm::TextKeys},  // a collision outline's
    {"navAttrs", "navAttrs", KeyForm::ModelIdKeys},   // a screen's or 3D scene's navigation ports
    {"childrenPosMap", "childrenPosMap", KeyForm::ModelIdKeys},  // a level path's child path parameters
    {"nodes", "nodes", KeyForm::KeyIdKeys},           // a skeleton's node tree
};

// The key names the model's collectKeys lists.
std::set<std::string> collectedKeys(const JXModel& model)
{
    std::set<std::string>& names = JXMessagePackMap::keyNameSet();
    names.clear();
    model.collectKeys();
    std::set<std::string> result;
    result.swap(names);
    return result;
}

// {"12": value, ...} as a map from model ids to values; every id names a described model.
msgpack::object convertModelIdMap(const json& value, JsonConverter& converter, msgpack::zone& zone,
                                  const std::string& context)
{
    if (!value.is_object()) {
        packFail(context + ": wrong value type (an object of model ids is expected)");
    }
    msgpack::object map = newMapObject(zone, value.size());
    std::size_t i = 0;
    for (const auto& [name, element] : value.items()) {
        const bool digits = !name.empty() && name.size() <= 10 &&
                            std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::int64_t id = digits ? std::stoll(name) : 0;
        if (id <= 0 || id > std::numeric_limits<std::int32_t>::max() ||
            !JXModelController::getInstance()->getModel(static_cast<std::int32_t>(id))) {
            packFail(context + ": \"" + name + "\" is the id of no model");
        }
        map.via.map.ptr[i].key = msgpack::object(static_cast<std::uint32_t>(id));
        map.via.map.ptr[i].val = converter.convert(element, true);
        ++i;
    }
    return map;
}

// Runs the model's unpack on a map of its id and the given values by data key, under the
// converter's key table, so that the model reads and checks them itself. The values live in the
// caller's zone; "described" names them in the error of a value of the wrong type.
void unpackKeys(JXModel& model, const std::vector<std::pair<std::string, msgpack::object>>& values,
                const JsonConverter& converter, const std::string& context, const std::string& described)
{
    msgpack::zone zone;
    JXKeyTable::NameTable table = converter.names();
    table.emplace("id", static_cast<std::int32_t>(table.size()));
    msgpack::object map = newMapObject(zone, values.size() + 1);
    map.via.map.ptr[0].key = msgpack::object(static_cast<std::uint32_t>(table.at("id")));
    map.via.map.ptr[0].val = msgpack::object(model.getId());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto id = static_cast<std::uint32_t>(table.emplace(values[i].first, static_cast<std::int32_t>(table.size())).first->second);
        map.via.map.ptr[i + 1].key = msgpack::object(id);
        map.via.map.ptr[i + 1].val = values[i].second;
    }
    // The packer's StoreReset empties the key table again on every way out.
    JXKeyTable::replace(table);
    try {
        model.unpack(JXMessagePackMap::fromObject(map));
    } catch (const std::bad_cast&) {
        packFail(context + ": " + described + ": wrong value type");
    }
    JXKeyTable::replace({});
}

// Hands the description's own keys of a model to the model's unpack, so that declared
// attributes, states, overrides and ports exist (and are checked by the model itself) before the
// attribute values and links are applied.
void unpackOwnKeys(JXModel& model, const json& entry, const std::string& context)
{
    msgpack::zone zone;
    JsonConverter converter(zone);
    std::vector<std::pair<std::string, msgpack::object>> values;
    std::string described;
    for (const OwnKey& key : kOwnKeys) {
        if (!entry.contains(key.descriptionKey)) {
            continue;
        }
        const json& value = entry[key.descriptionKey];
        const std::string keyContext = context + ": \"" + key.descriptionKey + "\"";
        // Every number of an own key is a float 32 of the model.
        checkNumbersFit(value, false, keyContext);
        values.emplace_back(key.dataKey, key.form == KeyForm::ModelIdKeys
                                             ? convertModelIdMap(value, converter, zone, keyContext)
                                             : converter.convert(value, key.form == KeyForm::TextKeys));
        described += std::string(described.empty() ? "" : ", ") + "\"" + key.descriptionKey + "\"";
    }
    if (!values.empty()) {
        unpackKeys(model, values, converter, context, described);
    }
}

std::int32_t readModelId(const json& entry, const std::string& context)
{
    const json* id = entry.contains("id") ? &entry["id"] : nullptr;
    if (!id && !entryKeyInOtherCase(entry, "id").empty()) {
        packFail(context + ": unknown key \"" + entryKeyInOtherCase(entry, "id") + "\": " + writeInItsCase("id"));
    }
    if (!id || !id->is_number_integer() || id->get<std::int64_t>() <= 0 ||
        id->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        packFail(context + ": \"id\" must be a positive integer");
    }
    return static_cast<std::int32_t>(id->get<std::int64_t>());
}

// A brain-event component as the player's load leaves it: its own unpack gives its port (and the
// event model it signals, from "event") the component's name, so that "links" name the port so.
void unpackBrainEvent(JXModelComponentBrainEvent& component, const json& entry, const std::string& context)
{
    msgpack::zone zone;
    JsonConverter converter(zone);
    std::vector<std::pair<std::string, msgpack::object>> values;
    if (entry.contains("event")) {
        values.emplace_back("event", converter.convert(entry["event"], false));
    }
    unpackKeys(component, values, converter, context, "\"event\"");
    if (!values.empty() && !component.getEvent()) {
        packFail(context + ": \"event\": " + entry["event"].dump() + " is the id of no brain-event model");
    }
}

std::string requireString(const json& value, const std::string& context)
{
    if (!value.is_string()) {
        packFail(context + " must be a text");
    }
    return value.get<std::string>();
}

// The file below the base folder that a name written as on Windows means: "\\" between folders,
// capitals and small letters mixed freely. Empty when no file answers to it, or the name holds
// neither (it then means only itself).
std::string windowsStyleMatch(const fs::path& baseFolder, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path relative(name);
    if (relative.is_absolute()) {
        return {};
    }
    fs::path found;
    std::error_code error;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            found /= part;
            continue;
        }
        if (fs::exists(baseFolder / found / part, error)) {
            found /= part;
            continue;
        }
        const std::string wanted = asciiLowerCase(part.string());
        fs::path match;
        for (fs::directory_iterator it(baseFolder / found, error), end; !error && it != end; it.increment(error)) {
            if (asciiLowerCase(it->path().filename().string()) == wanted) {
                match = it->path().filename();
                break;
            }
        }
        if (match.empty()) {
            return {};
        }
        found /= match;
    }
    return fs::is_regular_file(baseFolder / found, error) ? found.generic_string() : std::string();
}

// The source file that an entry's text names below the base folder. A name the system will not
// look up (longer than a file name may be, a link that leads to itself) is refused as one that
// cannot be read, with the system's reason. A missing file that a Windows way of writing its name
// explains ("art\\hero.png", "Hero.PNG" for "hero.png") is refused with the name to write.
fs::path resolveSource(const fs::path& baseFolder, const json& value, const std::string& context)
{
    const std::string name = requireString(value, context);
    const fs::path source = baseFolder / name;
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (status.type() == fs::file_type::none) {
        packFail(context + ": cannot read resource file " + source.string() + ": " + error.message());
    }
    if (!fs::is_regular_file(status)) {
        const bool drive = name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
                           (name[2] == '\\' || name[2] == '/');
        if (drive) {
            packFail(context + ": \"" + name + "\" is a Windows path, which names no file here: give the file's path "
                     "from the description's folder, with \"/\" between folders");
        }
        const std::string match = windowsStyleMatch(baseFolder, name);
        packFail(context + ": missing resource file " + source.string() +
                 (match.empty() ? std::string()
                                : ": write \"" + match +
                                      "\" (names here separate folders with \"/\" and tell capitals from small letters)"));
    }
    return source;
}

// A file name below the data folder that stays inside it, in its plain form ("./a//b" is "a/b").
std::string checkDataName(const std::string& name)
{
    const fs::path path(name);
    if (name.empty() || path.is_absolute()) {
        packFail("file name \"" + name + "\" must be a relative path below the data folder");
    }
    // The player looks files up by names whose folders are separated by "/": a "\\" would be
    // part of one file's name in the data folder, which no look-up reaches.
    if (name.find('\\') != std::string::npos) {
        std::string slashed = name;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        packFail("file name \"" + name + "\" holds a \"\\\": write \"" + slashed +
                 "\" (folders in the data folder are separated by \"/\")");
    }
    for (const fs::path& part : path) {
        if (part == "..") {
            packFail("file name \"" + name + "\" must stay below the data folder");
        }
    }
    const fs::path normal = path.lexically_normal();
    if (!normal.has_filename() || normal == ".") {
        packFail("file name \"" + name + "\" must name a file");
    }
    return normal.generic_string();
}

// The texts of the start-up scripts that "files" gives ("scripts/init.js", "scripts/Event.js"):
// the player runs them before any screen, and a script component may call what they define. An
// entry that is not a readable file is left to collectResources, which refuses it.
std::vector<std::string> startupScriptTexts(const json& description, const fs::path& baseFolder)
{
    std::vector<std::string> texts;
    if (!description.contains("files") || !description["files"].is_object()) {
        return texts;
    }
    for (const auto& [name, source] : description["files"].items()) {
        // Named in any case: the player finds them so.
        const std::string dataName = asciiLowerCase(fs::path(name).lexically_normal().generic_string());
        if ((dataName != JXPackWarnings::kInitScriptName && dataName != "scripts/event.js") || !source.is_string()) {
            continue;
        }
        std::ifstream in(baseFolder / source.get<std::string>(), std::ios::binary);
        if (in) {
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return texts;
}

// Every file of the data folder comes from one place: the archive, one model or one "files"
// entry. A second writer of a name would silently replace the first one's file.
// The player, as Windows, finds a file whatever the case of its name, so that two names that
// differ only in case ("art/hero.png", "Art/Hero.png") name one file to it: it would find either.
// Folders that differ only in case ("Art/hero.png" beside "art/tree.png") hide no file from it.
class DataNames {
public:
    DataNames() { add(kArchiveName, "the game's archive"); }
    void add(const std::string& name, const std::string& origin)
    {
        const auto [found, added] = origins_.emplace(name, origin);
        if (!added) {
            packFail(origin + ": file \"" + name + "\" is already written by " + found->second);
        }
        const auto [seen, first] = spellings_.emplace(asciiLowerCase(name), name);
        if (!first) {
            packFail(origin + ": file \"" + name + "\" is \"" + seen->second + "\", written by " + origins_[seen->second] +
                     ", in another case: give one of them another name (the player finds a file whatever the case "
                     "of its name, and would take either for the other)");
        }
    }
    // Whether the name is written, in any case.
    bool contains(const std::string& name) const { return spellings_.count(asciiLowerCase(name)) != 0; }

private:
    static constexpr const char* kArchiveName = "data.pkg";
    std::map<std::string, std::string> origins_;
    // The way each name was written, by its small-letter form.
    std::map<std::string, std::string> spellings_;
};

std::string textAttribute(const JXModel& model, const char* name, const char* fallback)
{
    const auto* attribute = dynamic_cast<const JXAttributeString*>(model.getAttribute(name));
    return attribute && !attribute->getValue().empty() ? attribute->getValue() : std::string(fallback);
}

// The general settings' per-platform texts: { "platform": { "value name": "text", ... }, ... }.
void readPlatformValues(const json* entry, JXModel& settings)
{
    if (!entry || !entry->contains("platformSpecificValues")) {
        return;
    }
    const std::string context = describeModel(settings) + ": \"platformSpecificValues\"";
    const json& platforms = (*entry)["platformSpecificValues"];
    if (!platforms.is_object()) {
        packFail(context + " must be an object of platforms, each an object of texts");
    }
    auto& target = static_cast<JXModelGeneralSettings&>(settings);
    for (const auto& [platform, values] : platforms.items()) {
        if (!values.is_object()) {
            packFail(context + ": platform \"" + platform + "\" must be an object of texts");
        }
        for (const auto& [name, text] : values.items()) {
            target.setPlatformValue(platform, name, requireString(text, context + ": \"" + platform + "\" \"" + name + "\""));
        }
    }
}

// A sprite's "Format" or a mesh's "Extension" becomes the extension of its file name: the player
// takes only plain letters, digits and underscores (anything else could leave the data folder), and falls
// back to its default for an empty one.
std::string fileExtension(const JXModel& model, const char* attributeName, const char* fallback)
{
    const std::string extension = textAttribute(model, attributeName, fallback);
    if (!isSafeFileExtension(extension)) {
        packFail(describeModel(model) + ": attribute \"" + attributeName + "\": \"" + extension +
             "\" is not a file extension of plain letters, digits and underscores");
    }
    return extension;
}

// The file names the player derives for a resource model; the atlas's second name is its frame
// list.
std::vector<std::string> resourceNames(const JXModel& model)
{
    const std::string id = std::to_string(model.getId());
    const std::string cls = model.className();
    if (cls == "JXModelSprite") {
        return {"images/JXModelSprite_ID" + id + "." + fileExtension(model, "Format", "png")};
    }
    if (cls == "JXModelAtlas") {
        return {"atlases/atlas_ID" + id + ".png", "atlases/atlas_ID" + id + ".plist"};
    }
    if (cls == "JXModelFont") {
        return {"fonts/JXModelFont_ID" + id + ".fnt"};
    }
    if (cls == "JXModelSound") {
        return {"sounds/JXModelSound_ID" + id + ".mp3"};
    }
    if (cls == "JXModelMesh") {
        return {"meshes/JXModelMesh_ID" + id + "." + fileExtension(model, "Extension", "obj")};
    }
    if (cls == "JXModelKeyframeAnimation") {
        return {"animations/JXModelKeyframeAnimation_ID" + id + ".pack_animation"};
    }
    if (cls == "JXModelComponentParticles") {
        return {"effects/JXModelComponentParticles_ID" + id + ".pu"};
    }
    return {};
}

std::string packMaps(const std::vector<std::shared_ptr<JXModel>>& models, int pass)
{
    msgpack::sbuffer buffer;
    JXMessagePackWriter writer(buffer);
    for (const auto& model : models) {
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        if (pass == 0) {
            model->pack(map);
        } else {
            model->packConnections(map);
        }
        writer.write(JXMessagePackMap::toObject(map, zone));
    }
    return std::string(buffer.data(), buffer.size());
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        packFail("cannot write " + path.string());
    }
}

// The models of a description, each made by its class's factory and given its described id.
struct DescribedModels {
    DescribedModels(const json& modelEntries, std::vector<std::string>& gameWarnings)
        : entries(modelEntries), entryWarnings(gameWarnings)
    {
    }

    // The model's description entry; null for general settings the packer added itself.
    const json* entryOf(const JXModel& model) const
    {
        const std::size_t index = entryOfId.at(model.getId());
        return index < entries.size() ? &entries[index] : nullptr;
    }

    const json& entries;
    std::vector<std::shared_ptr<JXModel>> models;
    // Index in entries by model id; entries.size() for models the packer added (general settings,
    // atlases).
    std::map<std::int32_t, std::size_t> entryOfId;
    std::shared_ptr<JXModel> settings;
    std::int32_t highestId = 0;
    // Warnings on what the entries give: declarations the player would make nothing of
    // (warnOnDeclaredAttributes), numbers outside their attributes' ranges. They go straight into
    // the packed game's warnings, so that an error raised later still finds them there.
    std::vector<std::string>& entryWarnings;
};

void checkDescription(const json& description)
{
    if (description.is_object() && !description.contains("models")) {
        checkKnownKeys(description, kDescriptionKeys, "the description");
    }
    if (!description.is_object() || !description.contains("models") || !description["models"].is_array()) {
        packFail("the description must be an object with a \"models\" array");
    }
    checkKnownKeys(description, kDescriptionKeys, "the description");
}

// Every entry is checked for an object with an id before any model is made.
std::int32_t highestDescribedId(const json& entries)
{
    std::int32_t highestId = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_object()) {
            packFail("models[" + std::to_string(i) + "] must be an object");
        }
        highestId = std::max(highestId, readModelId(entries[i], "models[" + std::to_string(i) + "]"));
    }
    return highestId;
}

// The description keys an entry of the model's class may hold: the common ones, the resource
// files of its class, and the own keys its class writes.
std::vector<std::string> acceptedEntryKeys(const JXModel& model)
{
    std::vector<std::string> keys = kCommonEntryKeys;
    const std::size_t files = resourceNames(model).size();
    keys.insert(keys.end(), std::begin(kResourceEntryKeys), std::begin(kResourceEntryKeys) + files);
    if (model.className() == std::string(kGeneralSettingsClass)) {
        keys.emplace_back("platformSpecificValues");
    }
    if (model.isKindOf(JXModelComponentBrainEvent::staticTypeId())) {
        keys.emplace_back("event");
    }
    if (model.isKindOf(JXModelEntity::staticTypeId())) {
        keys.emplace_back("keyframes");
    }
    const std::set<std::string> classKeys = collectedKeys(model);
    for (const OwnKey& key : kOwnKeys) {
        if (classKeys.count(key.dataKey)) {
            keys.emplace_back(key.descriptionKey);
        }
    }
    return keys;
}

// A misspelt key, or one the class does not read, would otherwise be dropped without a word.
void checkEntryKeys(const JXModel& model, const json& entry)
{
    checkKnownKeys(entry, acceptedEntryKeys(model), describeModel(model), "the class accepts");
}

// Makes the model of entry i, registers it in the store and in `described`.
void makeModel(DescribedModels& described, std::size_t i)
{
    JXModelController* store = JXModelController::getInstance();
    const json& entry = described.entries[i];
    const std::int32_t id = readModelId(entry, "models[" + std::to_string(i) + "]");
    const std::string context = "model " + std::to_string(id);
    if (!entry.contains("class")) {
        const std::string cased = entryKeyInOtherCase(entry, "class");
        packFail(context + (cased.empty() ? ": \"class\" is missing"
                                          : ": unknown key \"" + cased + "\": " + writeInItsCase("class")));
    }
    const std::string className = requireString(entry["class"], context + ": \"class\"");
    const JXModelController::Factory factory = store->getFactory(className);
    if (!factory) {
        packFail(context + ": unknown class \"" + className + "\" (the closest: " +
                 JXClassReference::closestClassNames(className) + "; jxpack --classes lists them all)");
    }
    if (!described.entryOfId.emplace(id, i).second) {
        packFail(context + ": the id is used twice");
    }
    if (className == kGeneralSettingsClass && described.settings) {
        packFail(context + ": a second " + kGeneralSettingsClass);
    }
    std::shared_ptr<JXModel> model = factory();
    model->setId(id);
    store->addModel(model);
    checkEntryKeys(*model, entry);
    if (className == kGeneralSettingsClass) {
        described.settings = model;
    }
    described.models.push_back(std::move(model));
}

// The description's models, made by the registry's factories, with the general settings first
// when the description has none. Fresh ids start above every described id so that no model made
// here takes one of them.
DescribedModels makeModels(const json& entries, std::vector<std::string>& warnings)
{
    DescribedModels described(entries, warnings);
    described.highestId = highestDescribedId(entries);
    JXModelController::getInstance()->setNextId(described.highestId);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        makeModel(described, i);
    }
    if (!described.settings) {
        // The player reads the general settings first and takes the "User ID" and "Last ID" from
        // them: a game always has them.
        described.settings = JXModelGeneralSettings::getInstance();
        // Above the ids the described models took for models they made themselves.
        described.highestId = JXModelController::getInstance()->takeNextId();
        described.settings->setId(described.highestId);
        described.models.insert(described.models.begin(), described.settings);
        described.entryOfId.emplace(described.highestId, entries.size());
    }
    return described;
}

// A script component's script reads its numbers through component.attribute, which gives only a
// float's value: a whole or double-precision number reads as null.
bool readsAsNullInScripts(const JXModel& model, const JXBaseAttribute& attribute)
{
    const std::string className = attribute.className();
    return dynamic_cast<const JXModelComponentScript*>(&model) && attribute.getConnectionType() == 0 &&
           (className == "JXAttributeInt" || className == "JXAttributeUInt" || className == "JXAttributeDouble");
}

// The player makes nothing of a declared attribute whose class it does not know, nor of a second
// declaration of a name the model already has: its values and links are lost without a word at
// play. The data is valid, so each is a warning naming the declaration.
void warnOnDeclaredAttributes(const JXModel& model, const json& entry, const std::string& context,
                              std::vector<std::string>& warnings)
{
    if (!entry.contains("declared") || !entry["declared"].is_array()) {
        return;
    }
    std::set<std::string> seen;
    for (const json& record : entry["declared"]) {
        if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
            continue;
        }
        const std::string name = record["name"].get<std::string>();
        const bool named = record.contains("className") && record["className"].is_string();
        const std::string className = named ? record["className"].get<std::string>() : std::string();
        const std::string declared = context + ": \"declared\": \"" + name + "\"";
        const JXBaseAttribute* attribute = model.getAttribute(name);
        if (!seen.insert(name).second) {
            warnings.push_back(declared + " is declared twice: the player keeps the first declaration only");
        } else if (!attribute) {
            warnings.push_back(declared + ": \"" + className +
                               "\" is not an attribute class the player makes (such as \"JXAttributeBool\", "
                               "\"JXAttributeFloat\", \"JXAttributeInt\", \"JXAttributeString\"), so the player "
                               "leaves the attribute out");
        } else if (attribute->className() != className) {
            warnings.push_back(declared + ": the class has an attribute of that name, a " + attribute->className() +
                               ", which the player keeps instead");
        } else if (readsAsNullInScripts(model, *attribute)) {
            warnings.push_back(declared + ": a script reads a \"" + className +
                               "\" as null (component.attribute): declare a number as \"JXAttributeFloat\"");
        }
    }
}

// Nor does the player make an override of a record whose class it does not make or whose name the
// entity already has (its own "Position", or an earlier record's): the record is dropped without
// a word at play, and the values given under its name go elsewhere or nowhere.
void warnOnOverrideRecords(const JXModel& model, const json& entry, const std::string& context,
                           std::vector<std::string>& warnings)
{
    const auto* entity = dynamic_cast<const JXModelEntityAsset*>(&model);
    if (!entity || !entry.contains("overrides") || !entry["overrides"].is_array()) {
        return;
    }
    std::set<std::string> seen;
    for (const json& record : entry["overrides"]) {
        if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) {
            continue;
        }
        const std::string name = record["name"].get<std::string>();
        const std::string className =
            record.contains("className") && record["className"].is_string() ? record["className"].get<std::string>() : "";
        const std::string overriding = context + ": \"overrides\": \"" + name + "\"";
        const JXBaseAttribute* attribute = model.getAttribute(name);
        const auto& overrides = entity->getOverrides();
        if (!seen.insert(name).second) {
            warnings.push_back(overriding + " is given twice: the player keeps the first record only");
        } else if (!attribute) {
            warnings.push_back(overriding + ": \"" + className +
                               "\" is not an attribute class the player makes (such as \"JXAttributeColor\", "
                               "\"JXAttributeFloat\", \"JXAttributeSprite\"), so the player makes no override of it");
        } else if (std::find(overrides.begin(), overrides.end(), attribute) == overrides.end()) {
            warnings.push_back(overriding + ": the entity has an attribute of that name of its own, so the player makes "
                               "no override of it: an override is named \"jx_\" + the component's id + \"_\" + the "
                               "attribute's name");
        }
    }
}

// A declared attribute is a setting (no "connectionType", or 0), an input port (1) or an output
// port (2): any other number makes neither, and a text does not read; the refusal says so before
// the model reads the records, whose own error could not name the record.
void checkDeclaredConnectionTypes(const json& entry, const std::string& context)
{
    if (!entry.contains("declared") || !entry["declared"].is_array()) {
        return;
    }
    for (const json& record : entry["declared"]) {
        if (!record.is_object() || !record.contains("connectionType")) {
            continue;
        }
        const json& type = record["connectionType"];
        if (type.is_number_integer() && type.get<std::int64_t>() >= 0 && type.get<std::int64_t>() <= 2) {
            continue;
        }
        const std::string name = record.contains("name") && record["name"].is_string() ? record["name"].get<std::string>() : "";
        packFail(context + ": \"declared\": \"" + name + "\": \"connectionType\" " + type.dump() +
                 " is not 1 (an input port) or 2 (an output port), the numbers it takes: leave it out for a setting");
    }
}

// Declared attributes, states and overrides: the values and links applied later may name them.
void unpackAllOwnKeys(DescribedModels& described)
{
    for (const auto& model : described.models) {
        if (const json* entry = described.entryOf(*model)) {
            checkDeclaredConnectionTypes(*entry, describeModel(*model));
            unpackOwnKeys(*model, *entry, describeModel(*model));
            warnOnDeclaredAttributes(*model, *entry, describeModel(*model), described.entryWarnings);
            warnOnOverrideRecords(*model, *entry, describeModel(*model), described.entryWarnings);
        }
    }
}

// The flags that mark an attribute, or one axis of it, as left empty.
const char* const kEmptyFlagKeys[] = {"isEmpty", "isXEmpty", "isYEmpty", "isZEmpty"};

// The keys of an attribute's keyframe curves: written only while the attribute holds a curve.
const char* const kCurveKeys[] = {"animations", "animationsX", "animationsY", "animationsZ"};

// The keys an attribute's full form may give: those its pack writes into its value map, those of
// its keyframe curves, and "value" for a model reference (the id, resolved with the links).
std::vector<std::string> attributeMapKeys(const JXBaseAttribute& attribute, bool reference)
{
    std::set<std::string> keys = probeKeys(attribute, 0);
    std::set<std::string>& listed = JXMessagePackMap::keyNameSet();
    listed.clear();
    attribute.collectKeys();
    for (const char* key : kCurveKeys) {
        if (listed.count(key)) {
            keys.insert(key);
        }
    }
    listed.clear();
    if (reference) {
        keys.insert("value");
    }
    return {keys.begin(), keys.end()};
}

// A curve record of "animations": { "state": key, "animation": { "points": [...], "preset": n } }.
// The attribute skips a record without "state" silently, so a misspelt key is named here.
void checkCurveRecords(const json& attributeMap, const std::string& context)
{
    for (const char* key : kCurveKeys) {
        if (!attributeMap.contains(key) || !attributeMap[key].is_array()) {
            continue;
        }
        const std::string curveContext = context + ": \"" + key + "\"";
        for (const json& record : attributeMap[key]) {
            if (!record.is_object() || !record.contains("state")) {
                packFail(curveContext + ": each curve must be an object with \"state\" and \"animation\"");
            }
            checkKnownKeys(record, {"state", "animation"}, curveContext);
            if (record.contains("animation") && record["animation"].is_object()) {
                checkKnownKeys(record["animation"], {"points", "preset"}, curveContext + ": \"animation\"");
            }
        }
    }
}

// An attribute's value is given either alone (the attribute's main key) or in full: an object of
// the keys the attribute writes ("value", "variableValue", "animations", "overridden", ...). A text
// map's value is itself an object of texts, so its full form is known by an object under "value".
bool isFullForm(const json& value, bool textMap)
{
    return value.is_object() && (!textMap || (value.contains("value") && value["value"].is_object()));
}

// The map of the given keys of a described attribute map, keyed by key ids; a text map's value
// keeps its text keys.
msgpack::object convertAttributeMap(const json& attributeMap, bool textMap, JsonConverter& converter,
                                    msgpack::zone& zone)
{
    msgpack::object map = newMapObject(zone, attributeMap.size());
    std::size_t i = 0;
    for (const auto& [key, element] : attributeMap.items()) {
        map.via.map.ptr[i].key = msgpack::object(static_cast<std::uint32_t>(converter.keyId(key)));
        map.via.map.ptr[i].val = converter.convert(element, textMap && key == "value");
        ++i;
    }
    return map;
}

// The port that a button, an event observer or a brain-event component renames after the model
// as the game loads; null for other models.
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

// A choice given by its name: an enumeration's name becomes its number; a text of a closed list
// must be one of its texts (the empty text, the default, too). Anything else passes as given.
json checkedChoice(const JXModel& model, const JXBaseAttribute& attribute, const json& value, const std::string& context)
{
    const std::optional<JXAttributeChoices::List> choices = JXAttributeChoices::of(model, attribute);
    if (!choices || !value.is_string()) {
        return value;
    }
    const std::string& text = value.get_ref<const std::string&>();
    const auto found = std::find(choices->names.begin(), choices->names.end(), text);
    if (!choices->numbers.empty()) {
        if (found == choices->names.end()) {
            packFail(context + ": \"" + text + "\" is not one of " + JXAttributeChoices::describe(*choices));
        }
        return choices->numbers[static_cast<std::size_t>(found - choices->names.begin())];
    }
    if (!choices->open && !text.empty() && found == choices->names.end()) {
        packFail(context + ": \"" + text + "\" is not one of " + JXAttributeChoices::describe(*choices));
    }
    return value;
}

// A colour given as fractions of 1 ([1, 0.5, 0, 1], as other tools write them), which the player
// reads as 0 to 255: nearly black and nearly see-through.
void warnOnColourOfFractions(const JXModel& model, const std::string& name, const json& value,
                             std::vector<std::string>& warnings)
{
    if (!dynamic_cast<const JXBaseAttributeColor*>(model.getAttribute(name)) || !value.is_array() || value.size() != 4) {
        return;
    }
    bool fraction = false;
    std::string given;
    std::string meant;
    for (const json& channel : value) {
        if (!channel.is_number() || channel.get<double>() < 0 || channel.get<double>() > 1) {
            return;
        }
        fraction = fraction || channel.get<double>() != std::floor(channel.get<double>());
        given += (given.empty() ? "" : ", ") + channel.dump();
        meant += (meant.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::lround(channel.get<double>() * 255)));
    }
    if (fraction) {
        warnings.push_back(describeModel(model) + ": attribute \"" + name + "\": [" + given +
                           "] reads as fractions of 1, while a colour here counts 0 to 255: the player shows it nearly "
                           "black and see-through: give [" + meant + "]");
    }
}

// One described attribute as maps waiting for the key table: its values for the attribute pass
// and, for a model reference, the id for the connection pass. The converter's zone holds them.
void convertAttributeValue(JXModel& model, const std::string& name, const json& value, JsonConverter& converter,
                           msgpack::zone& zone, std::vector<PendingValue>& pending)
{
    JXBaseAttribute* attribute = model.getAttribute(name);
    if (!attribute) {
        const std::vector<std::string> names = attributeNames(model);
        const std::string cased = knownNameInOtherCase(name, names);
        packFail(describeModel(model) + ": unknown attribute \"" + name + "\"" +
                 (cased.empty() ? "; the class has " + quotedList(names) : ": " + writeInItsCase(cased)));
    }
    const std::string context = describeModel(model) + ": attribute \"" + name + "\"";
    if (attribute == portNamedAfterModel(model)) {
        // The player reads the port's map under this name, but the port is written under the
        // model's name: whatever were given here would be lost.
        packFail(context + ": the port takes the model's name as the game loads; it holds no values");
    }
    const bool isDouble = dynamic_cast<const JXAttributeDouble*>(attribute) != nullptr;
    checkNumbersFit(value, isDouble, context);
    checkWholeNumberFits(value, *attribute, context);
    const std::set<std::string> keys = probeKeys(*attribute, 0);
    const char* mainKey = keys.count("enum") ? "enum" : keys.count("gradients") ? "gradients" : "value";
    const bool reference = !keys.count("enum") && !keys.count("gradients") && !keys.count("value");
    const bool textMap = dynamic_cast<JXAttributeStringMap*>(attribute) != nullptr;
    json attributeMap = isFullForm(value, textMap) ? value : json{{mainKey, value}};
    if (attributeMap.contains(mainKey)) {
        attributeMap[mainKey] = checkedChoice(model, *attribute, attributeMap[mainKey], context);
    }
    if (isFullForm(value, textMap)) {
        checkKnownKeys(attributeMap, attributeMapKeys(*attribute, reference), context, "the attribute takes");
        checkCurveRecords(attributeMap, context);
    }
    // A value that is given is given on every axis the entry does not mark empty: an attribute
    // that starts empty (a move's "Linear Velocity") would otherwise keep ignoring it.
    if (attributeMap.contains(mainKey)) {
        for (const char* flag : kEmptyFlagKeys) {
            if (keys.count(flag) && !attributeMap.contains(flag)) {
                attributeMap[flag] = false;
            }
        }
    }
    if (reference && attributeMap.contains("value")) {
        const json& id = attributeMap["value"];
        if (!id.is_number_integer()) {
            packFail(context + ": wrong value type (" + JXClassReference::attributeForm(model, *attribute) + " is expected)" +
                     valueHint(id));
        }
        msgpack::object map = newMapObject(zone, 1);
        map.via.map.ptr[0].key = msgpack::object(static_cast<std::uint32_t>(converter.keyId("value")));
        map.via.map.ptr[0].val = converter.convert(id, false);
        pending.push_back({&model, attribute, 1, map, id.get<std::int64_t>(), ""});
        attributeMap.erase("value");
    }
    if (!attributeMap.empty()) {
        pending.push_back({&model, attribute, 0, convertAttributeMap(attributeMap, textMap, converter, zone), 0,
                           valueHint(attributeMap.contains(mainKey) ? attributeMap[mainKey] : json())});
    }
}

// Hands one value to its attribute's own unpack, which checks it; a model reference must name a
// model of a class the attribute takes.
void unpackPendingValue(const PendingValue& item)
{
    const std::string context = describeModel(*item.model) + ": attribute \"" + item.attribute->getName() + "\"";
    if (item.pass == 1 && !JXModelController::getInstance()->getModel(static_cast<std::int32_t>(item.referenceId))) {
        packFail(context + ": no model has the id " + std::to_string(item.referenceId));
    }
    try {
        const JXMessagePackMap map = JXMessagePackMap::fromObject(item.map);
        if (item.pass == 0) {
            item.attribute->unpack(map);
        } else {
            item.attribute->unpackConnections(map);
        }
    } catch (const std::bad_cast&) {
        packFail(context + ": wrong value type (" + JXClassReference::attributeForm(*item.model, *item.attribute) +
                 " is expected)" + item.hint);
    }
    if (item.pass == 1 && !probeKeys(*item.attribute, 1).count("value")) {
        const std::shared_ptr<JXModel> given = JXModelController::getInstance()->getModel(static_cast<std::int32_t>(item.referenceId));
        packFail(context + ": takes no model " + std::to_string(item.referenceId) + " (a " + given->className() +
                 "): " + JXClassReference::attributeForm(*item.model, *item.attribute) + " is expected");
    }
}

// The class that the entry's "declared" record of that name gives, when the model has no attribute
// of the name: the player made nothing of that class (the warning on it comes before the error,
// but the failing line names the cause itself). Empty otherwise.
std::string unmadeDeclaredClass(const JXModel& model, const json* entry, const std::string& name)
{
    if (!entry || model.getAttribute(name) || !entry->contains("declared") || !(*entry)["declared"].is_array()) {
        return "";
    }
    for (const json& record : (*entry)["declared"]) {
        if (record.is_object() && record.value("name", json()) == json(name) && record.contains("className") &&
            record["className"].is_string()) {
            return record["className"].get<std::string>();
        }
    }
    return "";
}

// Attribute values, checked by the attributes' own unpack operations once every key name they
// use has a key id. A number moved outside its attribute's range is kept as given, with a warning.
void applyAttributeValues(DescribedModels& described)
{
    msgpack::zone valueZone;
    JsonConverter converter(valueZone);
    std::vector<PendingValue> pending;
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (!entry || !entry->contains("attributes")) {
            continue;
        }
        const json& attributes = (*entry)["attributes"];
        if (!attributes.is_object()) {
            packFail(describeModel(*model) + ": \"attributes\" must be an object");
        }
        for (const auto& [name, value] : attributes.items()) {
            if (const std::string unmade = unmadeDeclaredClass(*model, entry, name); !unmade.empty()) {
                packFail(describeModel(*model) + ": unknown attribute \"" + name + "\": its \"declared\" record of \"" +
                         name + "\" names the class \"" + unmade +
                         "\", which the player does not make, so there is no such attribute (the classes are such "
                         "as \"JXAttributeBool\", \"JXAttributeFloat\", \"JXAttributeInt\", \"JXAttributeString\")");
            }
            convertAttributeValue(*model, name, value, converter, valueZone, pending);
            warnOnColourOfFractions(*model, name, value, described.entryWarnings);
        }
    }
    JXKeyTable::replace(converter.names());
    for (const PendingValue& item : pending) {
        const std::vector<JXPackWarnings::RangedNumber> before = JXPackWarnings::rangedNumbers(*item.attribute);
        unpackPendingValue(item);
        JXPackWarnings::warnOnNumbersOutOfRange(*item.model, *item.attribute, before, described.entryWarnings);
        if (item.pass == 0) {
            JXPackWarnings::warnOnUnknownKeyCode(*item.model, *item.attribute, described.entryWarnings);
        }
    }
}

// An entity's "keyframes": { "Position" | "Rotation" | "Scale": [ { "time": seconds, "value":
// [x, y, z] }, ... ] }, each key point added to the entity's curve of that vector in order.
void applyEntityKeyframes(JXModelEntity& entity, const json& keyframes)
{
    const std::string context = describeModel(entity) + ": \"keyframes\"";
    if (!keyframes.is_object()) {
        packFail(context + " must be an object");
    }
    for (const auto& [name, points] : keyframes.items()) {
        if (name != "Position" && name != "Rotation" && name != "Scale") {
            packFail(context + ": \"" + name + "\" is not one of \"Position\", \"Rotation\", \"Scale\"");
        }
        if (!points.is_array()) {
            packFail(context + ": \"" + name + "\" must be an array");
        }
        for (const json& point : points) {
            const json* time = point.is_object() && point.contains("time") ? &point["time"] : nullptr;
            const json* value = point.is_object() && point.contains("value") ? &point["value"] : nullptr;
            const bool valid = time && time->is_number() && std::isfinite(time->get<double>()) && value &&
                               value->is_array() && value->size() == 3 &&
                               std::all_of(value->begin(), value->end(), [](const json& v) {
                                   return v.is_number() && std::isfinite(v.get<double>());
                               });
            if (!valid) {
                packFail(context + ": a key point of \"" + name + "\" must be { \"time\": seconds, \"value\": [x, y, z] }");
            }
            const fw::Vec3 vector((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>());
            const float seconds = time->get<float>();
            if (name == "Position") {
                entity.addPositionKeyframe(vector, seconds);
            } else if (name == "Rotation") {
                entity.addRotationKeyframe(vector, seconds);
            } else {
                entity.addScaleKeyframe(vector, seconds);
            }
        }
    }
}

void applyKeyframes(const DescribedModels& described)
{
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (entry && entry->contains("keyframes")) {
            if (auto entity = modelCast<JXModelEntity>(model)) applyEntityKeyframes(*entity, (*entry)["keyframes"]);
        }
    }
}

// A button's link port and an event observer's port bear the model's name, as the editor saves
// them (and as the player renames them after loading): "links" name the ports so.
void nameModelPorts(const std::vector<std::shared_ptr<JXModel>>& models)
{
    for (const auto& model : models) {
        if (auto button = modelCast<JXModelObjectButton>(model)) {
            button->updateLinkPortName();
        } else if (auto observer = modelCast<JXModelObjectEventObserver>(model)) {
            observer->updateEventPortName();
        }
    }
}

// Brain-event components: "event", and the component's name on its port and event model.
void unpackBrainEvents(const DescribedModels& described)
{
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (!entry) {
            continue;
        }
        if (auto component = modelCast<JXModelComponentBrainEvent>(model)) {
            unpackBrainEvent(*component, *entry, describeModel(*model));
        }
    }
}

// The fix that the refusal of a link into a script component names: the script's input ports are
// the attributes it declares with "connectionType": 1, of the class of the output that sends to
// them. A record of that name whose class the player does not make is named as the cause, so that
// the failing line says it itself. Empty for a class without declared attributes.
std::string declaredInputFix(const JXModel& target, const json* targetEntry, const std::string& name,
                             const JXBaseAttribute& output)
{
    const std::vector<std::string> keys = acceptedEntryKeys(target);
    if (std::find(keys.begin(), keys.end(), "declared") == keys.end()) {
        return "";
    }
    if (const std::string unmade = unmadeDeclaredClass(target, targetEntry, name); !unmade.empty()) {
        return ": its \"declared\" record of \"" + name + "\" names the class \"" + unmade +
               "\", which the player does not make, so there is no such attribute: give \"" + output.className() + "\"";
    }
    return std::string(": a script's input port is an attribute it declares with \"connectionType\": 1, as { "
                       "\"name\": \"") +
           name + "\", \"className\": \"" + output.className() + "\", \"connectionType\": 1 } in its \"declared\"";
}

// The output port a link leaves by. A screen-flow node leads through ports its class lacks, named
// after a pause button or a screen jump, or "End" and "Pause": it is given a plain output port of
// a name it does not have, as the player's load re-creates it. Null when the model has no such
// port and is not a node.
JXBaseAttribute* linkOutput(const std::shared_ptr<JXModel>& model, const std::string& name)
{
    if (JXBaseAttribute* port = model->getAttribute(name)) {
        return port;
    }
    const auto node = modelCast<JXNode>(model);
    if (!node) {
        return nullptr;
    }
    // The load reads these keys of a node's links as the node's own, never as ports.
    if (name.empty() || name == "id" || name == "children" || name == "attributesCount") {
        packFail(describeModel(*model) + ": \"" + name + "\" cannot name a port of a screen-flow node");
    }
    return node->addOutputPort(name);
}

// What the refusal of an unknown output port adds: the model's output ports, so that a misspelt or
// miscased name shows its right form. A button's and an event observer's link port bears the
// model's "Name" (its class's default name until one is given), which is named as the cause.
std::string outputPortsHint(const JXModel& model)
{
    std::vector<std::string> outputs;
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        if (attribute->getConnectionType() == JXBaseAttribute::kConnectionOutput) {
            outputs.push_back(attribute->getName());
        }
    }
    std::string hint = outputs.empty() ? "; the model has none" : "; its output ports are " + quotedList(outputs);
    if (dynamic_cast<const JXBaseModelObjectButton*>(&model) || dynamic_cast<const JXBaseModelObjectEventObserver*>(&model)) {
        hint += " (its link port bears the model's \"Name\", \"" + model.getName() + "\": give its links under that name)";
    }
    return hint;
}

// "links": output port name to a list of { "model": id, "attribute": input port }.
void connectLinks(const DescribedModels& described, const std::shared_ptr<JXModel>& source, const json& links)
{
    const JXModel& model = *source;
    if (!links.is_object()) {
        packFail(describeModel(model) + ": \"links\" must be an object");
    }
    for (const auto& [name, targets] : links.items()) {
        JXBaseAttribute* output = linkOutput(source, name);
        if (!output || output->getConnectionType() != JXBaseAttribute::kConnectionOutput) {
            packFail(describeModel(model) + ": \"" + name + "\" is not an output port" + outputPortsHint(model));
        }
        if (!targets.is_array()) {
            packFail(describeModel(model) + ": links of \"" + name + "\" must be an array");
        }
        for (const json& target : targets) {
            const std::string context = describeModel(model) + ": link of \"" + name + "\"";
            if (!target.is_object() || !target.contains("attribute")) {
                packFail(context + " must be an object with \"model\" and \"attribute\"");
            }
            const std::int32_t targetId = readModelId(json{{"id", target.value("model", json())}}, context);
            const std::string inputName = requireString(target["attribute"], context + ": \"attribute\"");
            const std::shared_ptr<JXModel> targetModel = JXModelController::getInstance()->getModel(targetId);
            if (!targetModel) {
                packFail(context + ": no model has the id " + std::to_string(targetId));
            }
            JXBaseAttribute* input = targetModel->getAttribute(inputName);
            if (!input || input->getConnectionType() != JXBaseAttribute::kConnectionInput) {
                packFail(context + ": \"" + inputName + "\" is not an input port of " + describeModel(*targetModel) +
                         declaredInputFix(*targetModel,
                                          described.entryOfId.count(targetId) ? described.entryOf(*targetModel) : nullptr,
                                          inputName, *output));
            }
            // A port that takes one link drops the one it has for the next: of the links given,
            // the player would follow only the last.
            if (!output->isLinkedWith(input)) {
                if (!output->allowsSeveralLinks() && !output->getLinks().empty()) {
                    packFail(context + ": \"" + name + "\" takes one link, and the player would follow only the last "
                             "given: give one");
                }
                if (!input->allowsSeveralLinks() && !input->getLinks().empty()) {
                    packFail(context + ": \"" + inputName + "\" of " + describeModel(*targetModel) +
                             " takes one link, and has one already: link it once");
                }
            }
            output->connect(input, true);
        }
    }
}

// The parent that listed each child id; the flag tells an atlas's listing from an owner's.
using ParentOfChild = std::map<std::pair<std::int32_t, bool>, std::int32_t>;

// "children": model ids. A model has one owner: the player takes a child's first parent as its
// owner, so a second one would be silently ignored. The one sharing the model classes make is
// the atlas's: it lists the sprites packed into it, which are also the frames of their container.
void adoptChildren(const std::shared_ptr<JXModel>& model, const json& children, const JXModel& settings,
                   ParentOfChild& parentOf)
{
    if (!children.is_array()) {
        packFail(describeModel(*model) + ": \"children\" must be an array of model ids");
    }
    for (const json& childId : children) {
        const std::int32_t id = readModelId(json{{"id", childId}}, describeModel(*model) + ": child");
        const std::shared_ptr<JXModel> child = JXModelController::getInstance()->getModel(id);
        if (!child) {
            packFail(describeModel(*model) + ": no model has the child id " + std::to_string(id));
        }
        if (child == model || child->hasChild(model.get(), true)) {
            packFail(describeModel(*model) + ": child " + std::to_string(id) + " contains the model");
        }
        if (child.get() == &settings) {
            packFail(describeModel(*model) + ": the " + kGeneralSettingsClass + " model cannot be a child");
        }
        const bool atlas = model->className() == std::string("JXModelAtlas");
        const auto [parent, first] = parentOf.emplace(std::make_pair(id, atlas), model->getId());
        if (!first) {
            packFail(parent->second == model->getId()
                     ? describeModel(*model) + ": child " + std::to_string(id) + " is listed twice"
                     : describeModel(*child) + " is a child of both model " + std::to_string(parent->second) +
                           " and model " + std::to_string(model->getId()) +
                           " (only an atlas may share a child with another parent)");
        }
        model->insertChild(child, JXModel::npos, true);
    }
}

// Links from output ports, then the child lists. Every link is made while each brain-event port
// still stands in its own component's list: a physics model takes its brain-event children's
// ports into its own list when they are added.
void linkModels(const DescribedModels& described)
{
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (entry && entry->contains("links")) {
            connectLinks(described, model, (*entry)["links"]);
        }
    }
    ParentOfChild parentOf;
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (entry && entry->contains("children")) {
            adoptChildren(model, (*entry)["children"], *described.settings, parentOf);
        }
    }
}

// Models that the described ones made for themselves and still refer to (the own collision
// polygon of a jump or a move) are packed too, so that no packed reference names a model the game
// lacks. They took fresh ids above every described id.
void addSelfMadeModels(DescribedModels& described)
{
    JXModelController* store = JXModelController::getInstance();
    for (std::int32_t id = 1; id <= store->getNextId(); ++id) {
        const std::shared_ptr<JXModel> made = store->getModel(id);
        if (made && !described.entryOfId.count(id) && !made->getReferencingAttributes().empty()) {
            described.entryOfId.emplace(id, described.entries.size());
            described.models.push_back(made);
            described.highestId = std::max(described.highestId, id);
        }
    }
}

// The sprite attributes whose class keeps the sprites they show out of the atlases (textures of
// meshes, trails, particles, the ground, ...), by model id and attribute name, as the models stand
// before any value is applied.
std::set<std::pair<std::int32_t, std::string>> spriteAttributesExcludedByClass(const DescribedModels& described)
{
    std::set<std::pair<std::int32_t, std::string>> excluded;
    for (const auto& model : described.models) {
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            const auto* sprite = dynamic_cast<const JXAttributeSprite*>(attribute);
            if (sprite && sprite->getExcludedFromAtlasState()) {
                excluded.emplace(model->getId(), attribute->getName());
            }
        }
    }
    return excluded;
}

// A sprite attribute that keeps its sprites out of the atlases marks the container it refers to
// "Excluded From Atlas", as the editor does when the container is chosen; the attribute's own
// "excludedFromAtlasState", when the description gives it, decides instead of its class.
void keepReferencedSpritesOutOfAtlases(const DescribedModels& described,
                                       const std::set<std::pair<std::int32_t, std::string>>& excludedByClass)
{
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        const json* values = entry && entry->contains("attributes") ? &(*entry)["attributes"] : nullptr;
        for (JXBaseAttribute* attribute : model->getAttributes()) {
            auto* sprite = dynamic_cast<JXAttributeSprite*>(attribute);
            if (!sprite || !sprite->getValue()) {
                continue;
            }
            bool excluded = excludedByClass.count({model->getId(), attribute->getName()}) != 0;
            const json* given = values && values->contains(attribute->getName()) ? &(*values)[attribute->getName()] : nullptr;
            if (given && given->is_object() && given->contains("excludedFromAtlasState")) {
                excluded = sprite->getExcludedFromAtlasState();
            }
            if (excluded) {
                sprite->setExcludedFromAtlasState(true);
            }
        }
    }
}

using SpritePictures = std::vector<std::pair<std::shared_ptr<JXModel>, fs::path>>;

// The sprites with a picture file of their own, each with its source file.
SpritePictures spritePictures(const DescribedModels& described, const fs::path& baseFolder)
{
    SpritePictures pictures;
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (entry && entry->contains("file") && model->className() == std::string("JXModelSprite")) {
            pictures.emplace_back(model, resolveSource(baseFolder, (*entry)["file"], describeModel(*model) + ": \"file\""));
        }
    }
    return pictures;
}

// The sizes a sprite's entry leaves out, from its picture, as the tool's export writes them.
void fillSpriteSizes(const DescribedModels& described, const SpritePictures& pictures)
{
    for (const auto& [sprite, picture] : pictures) {
        const json* entry = described.entryOf(*sprite);
        std::set<std::string> given;
        if (entry->contains("attributes")) {
            for (const auto& [name, value] : (*entry)["attributes"].items()) given.insert(name);
        }
        JXSpriteSizes::fillFromPicture(*sprite, picture, given);
    }
}

// The sprites with a picture of their own that screens show as frames: packed into sheets of new
// atlas models, which join the described models.
JXSpriteAtlasExport packSpriteAtlases(DescribedModels& described, const SpritePictures& spriteFiles)
{
    JXSpriteAtlasExport atlases = exportSpriteAtlases(spriteFiles, described.models);
    for (const auto& atlas : atlases.atlases) {
        described.entryOfId.emplace(atlas->getId(), described.entries.size());
        described.models.push_back(atlas);
        described.highestId = std::max(described.highestId, atlas->getId());
    }
    return atlases;
}

// The player's id counter continues from "Last ID": never below a loaded id.
void raiseLastId(JXModel& settings, std::int32_t highestId)
{
    if (auto* lastId = settings.getAttribute<JXAttributeUInt>("Last ID")) {
        const auto highest = static_cast<std::uint32_t>(highestId);
        if (lastId->getValue() < highest) {
            lastId->setValue(highest, true);
        }
    }
}

// An atlas's own frame list that names its picture by the source's name is stored with the
// exported name in its place: the player looks for the picture the list names.
void addAtlasFrameList(const JXModel& atlas, const fs::path& source, const std::string& dataName, JXPackedGame& game)
{
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string picture = fs::path(resourceNames(atlas)[0]).filename().string();
    if (std::optional<std::string> renamed = JXAtlasPacker::withTextureName(text, picture)) {
        game.generatedFiles.emplace_back(dataName, std::move(*renamed));
    } else {
        game.resources.emplace_back(dataName, source);
    }
}

// The models' resource files ("file", "plist") under the names the player looks for, the atlas
// files the packer made, the description's "files", and the standard shaders it does not replace.
// A mesh the player cannot read draws nothing, and its log names only the exported file: the
// packer reads it as the player does and says which model's file it is. The player reads a mesh
// whose "Extension" is exactly "pack_mesh" with the packed-mesh reader, and gives any other to the
// framework's loader, which reads Wavefront OBJ text from a file whose extension is ".obj" in any
// case and nothing else (no ".c3b", no ".fbx"). A mesh that only collision shapes use
// (`collisionOnly`) is never drawn: their triangles come from the OBJ reader whatever the
// "Extension" but "pack_mesh". Neither reader needs the GL context that drawing the mesh does.
// `shadedBy` is the first mesh component that shades the mesh by the lights ("Material" "kDefault"),
// null when none does: an OBJ mesh whose faces name no normals is drawn in its ambient light alone.
void requirePlayerMesh(const JXModel& model, const fs::path& source, const std::string& context, bool collisionOnly,
                       const JXModel* shadedBy, std::vector<std::string>& warnings)
{
    const auto* mesh = dynamic_cast<const JXModelMesh*>(&model);
    if (!mesh) {
        return;
    }
    const std::string extension = fileExtension(model, "Extension", "obj");
    const std::string lowerExtension = asciiLowerCase(extension);
    if (extension != "pack_mesh" && lowerExtension != "obj" && !collisionOnly) {
        packFail(context + ": " + source.string() + " is not a mesh the player reads: it reads a mesh whose "
                 "\"Extension\" is \"pack_mesh\" (a packed mesh) or \"obj\" (Wavefront OBJ text), not \"" + extension +
                 "\" (a mesh that only a \"Collision Mesh\" names is read as OBJ text under any \"Extension\")");
    }
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (extension == "pack_mesh") {
        JXPackedMeshRecords records;
        if (readPackedMeshBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "mesh", records,
                                &error)) {
            return;
        }
    } else {
        fw::ObjReader reader;
        if (reader.parse(bytes)) {
            if (shadedBy && !reader.hasNormals()) {
                warnings.push_back(context + ": " + source.string() + " names no normal at its faces' corners, and " +
                                   describeModel(*shadedBy) + " shades it by the lights (\"Material\" \"kDefault\"): "
                                   "the player draws it by the ambient light alone, dark: give each corner its "
                                   "normal (\"vn\" lines, and faces written \"f 1//1 2//1 3//1\")");
            }
            return;
        }
        error = reader.error();
        if (collisionOnly && lowerExtension != "obj") {
            error = "only a \"Collision Mesh\" names it, and the player reads it as Wavefront OBJ text: " + error;
        }
    }
    packFail(context + ": " + source.string() + " is not a mesh the player reads (" + error + ")");
}

// The rows of a decode, one at a time: a picture is read through without holding its pixels.
class DiscardedImageRows : public fw::ImageRows {
public:
    bool start(const fw::ImageHeader& header) override
    {
        row_.assign(static_cast<std::size_t>(header.width) * 4, 0);
        return true;
    }
    int bandRows() const override { return 1; }
    unsigned char* row(int) override { return row_.data(); }
    void done(int, int) override {}
    void keep(int) override {}
    void restore(int) override {}

private:
    std::vector<unsigned char> row_;
};

// Why the player's decoder refuses a picture file; empty when it loads it. With `anyKind` false, a
// file that is neither PNG nor JPEG is left to a check of its own (empty).
std::string playerPictureRefusal(const fs::path& source, bool anyKind)
{
    // Read in one piece of the file's size: a texture's file is often many megabytes, which a
    // character-by-character read would take longer to gather than the decode to read.
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    std::string bytes;
    if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!anyKind && fw::ImageDecoder::formatOf(data, bytes.size()) == fw::ImageHeader::Format::UNKNOWN) {
        return {};
    }
    DiscardedImageRows rows;
    std::string why;
    return fw::ImageDecoder::decode(data, bytes.size(), rows, &why) ? std::string() : why;
}

// A sprite kept out of the atlases (a texture) reaches the player as its own file, which the
// player's decoder loads as the texture is drawn: one it refuses (larger than a texture may be,
// a JPEG of more scans than it reads) draws nothing, and the player's log names only the exported
// file. The packer reads it with the same decoder and names the model's.
void requirePlayerTexture(const JXModel& sprite, const fs::path& source, const std::string& context)
{
    const auto container = sprite.getFirstParent<JXModelSpriteContainer>();
    if (!container || !container->isExcludedFromAtlas()) {
        return;
    }
    // A picture of another kind is named by the export's check of the picture's kind.
    const std::string why = playerPictureRefusal(source, false);
    if (!why.empty()) {
        packFail(context + ": " + source.string() + " is not a picture the player loads as a texture (" + why + ")");
    }
}

// A "files" entry named as a picture (the loading screen's "Default.png", a font's page picture)
// is one the player loads with the same decoder: one it refuses, a ".png" that is a BMP among
// them, shows nothing.
void requirePlayerPictureFile(const std::string& dataName, const fs::path& source, const std::string& context)
{
    const std::string extension = asciiLowerCase(fs::path(dataName).extension().string());
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") {
        return;
    }
    const std::string why = playerPictureRefusal(source, true);
    if (!why.empty()) {
        packFail(context + ": " + source.string() + " is not a picture the player loads (" + why + ")");
    }
}

// Whether a text file is saved as Windows' "Unicode", UTF-16: a byte-order mark of it, or ASCII
// text with a zero byte beside every character.
bool savedAsUtf16(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    in.read(head, sizeof head);
    return in.gcount() == 2 && ((head[0] == '\xff' && head[1] == '\xfe') || (head[0] == '\xfe' && head[1] == '\xff') ||
                                head[0] == '\0' || head[1] == '\0');
}

// A sound whose file is empty or a picture plays nothing, and the player's log names only the
// exported file: the packer names the model's. Other files are left to the player's decoders,
// which read more kinds than the packer could tell apart.
void requirePlayerSound(const JXModel& model, const fs::path& source, const std::string& context)
{
    if (model.className() != std::string("JXModelSound")) {
        return;
    }
    std::ifstream in(source, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (got == 0) {
        packFail(context + ": " + source.string() + " is empty, and the player plays nothing of it");
    }
    const bool png = got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = got >= 3 && std::memcmp(head, "\xff\xd8\xff", 3) == 0;
    if (png || jpeg) {
        packFail(context + ": " + source.string() + " is a picture, not a sound the player reads (WAV, MP3, Ogg "
                 "Vorbis or FLAC)");
    }
}

// A keyframe animation whose file the player cannot read plays nothing, and its log names only
// the exported file: the packer reads it with the player's reader (which needs no GL context)
// and says which model's file it is. The reader's two layouts differ in what the keys mean, not
// in what it accepts, so reading it for a node animation tells for a skeletal one too.
void requirePlayerAnimation(const JXModel& model, const fs::path& source, const std::string& context)
{
    if (!dynamic_cast<const JXModelKeyframeAnimation*>(&model)) {
        return;
    }
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        fw::Animation3DData data;
        JXAnimation3D::readFileBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), false, data);
        return;
    } catch (const std::exception&) {
        // Any damage throws; what the reader met says less than the form it wants.
    }
    packFail(context + ": " + source.string() + " is not a keyframe animation the player reads (a packed animation: "
             "a MessagePack map whose \"nodes\" each hold a \"name\" and \"frames\" of a \"time\" and \"position\", "
             "\"rotation\" or \"scale\")");
}

// The meshes that only collision shapes use: a physics or collision component's "Collision Mesh"
// names each, and no other attribute does (a 3D model's "Mesh", a script component's declared
// mesh, an entity's override). A mesh that nothing names may still be drawn: a script's setMesh
// finds it by its name.
std::set<const JXModel*> collisionOnlyMeshes(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::set<const JXModel*> collision;
    std::set<const JXModel*> other;
    for (const auto& model : models) {
        const bool shape = dynamic_cast<const JXModelComponentShape*>(model.get()) != nullptr;
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            const auto* meshAttribute = dynamic_cast<const JXAttributeMesh*>(attribute);
            if (!meshAttribute || !meshAttribute->getValue()) {
                continue;
            }
            (shape && attribute->getName() == "Collision Mesh" ? collision : other).insert(meshAttribute->getValue().get());
        }
    }
    for (const JXModel* mesh : other) {
        collision.erase(mesh);
    }
    return collision;
}

// The first mesh component that shades each mesh by the lights ("Material" "kDefault"), by mesh.
std::map<const JXModel*, const JXModel*> meshesShadedByLights(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::map<const JXModel*, const JXModel*> shaded;
    for (const auto& model : models) {
        const auto component = modelCastExact<JXModelComponentAnimation3D>(model);
        const auto* material = component ? dynamic_cast<const JXAttributeStringList*>(model->getAttribute("Material"))
                                         : nullptr;
        const auto* mesh = component ? dynamic_cast<const JXAttributeMesh*>(model->getAttribute("Mesh")) : nullptr;
        if (material && material->getValue() == "kDefault" && mesh && mesh->getValue()) {
            shaded.emplace(mesh->getValue().get(), model.get());
        }
    }
    return shaded;
}

// A start-up script ("scripts/init.js", "scripts/Event.js", in any case) that does not compile
// stops the game as it starts: the player runs them before any screen.
void requireStartupScriptCompiles(const std::string& dataName, const fs::path& sourceFile, const std::string& context)
{
    const std::string lower = asciiLowerCase(dataName);
    if (lower != JXPackWarnings::kInitScriptName && lower != "scripts/event.js") {
        return;
    }
    std::ifstream in(sourceFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JXScriptCallReader reader({});
    const std::optional<JXScriptCallReader::SyntaxError> error = reader.syntaxError(withoutClosingLineEnd(withoutByteOrderMark(text)));
    if (error) {
        packFail(context + ": " + sourceFile.string() + " does not compile (line " + std::to_string(error->line) + ": " +
                 error->message + "), and the player stops as the game starts, since it runs this script first: "
                 "mend the script");
    }
}

void collectResources(const json& description, const DescribedModels& described, const fs::path& baseFolder,
                      const std::vector<std::pair<std::string, std::string>>& atlasFiles, JXPackedGame& game)
{
    DataNames dataNames;
    const std::set<const JXModel*> meshesOfCollisionOnly = collisionOnlyMeshes(described.models);
    const std::map<const JXModel*, const JXModel*> shadedMeshes = meshesShadedByLights(described.models);
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (!entry) {
            continue;
        }
        const std::vector<std::string> names = resourceNames(*model);
        const char* fields[] = {"file", "plist"};
        for (std::size_t i = 0; i < 2; ++i) {
            // The entry's keys were checked against the class's resource files.
            if (!entry->contains(fields[i])) {
                continue;
            }
            const std::string context = describeModel(*model) + ": \"" + fields[i] + "\"";
            dataNames.add(names[i], context);
            const fs::path source = resolveSource(baseFolder, (*entry)[fields[i]], context);
            const auto shadedBy = shadedMeshes.find(model.get());
            requirePlayerMesh(*model, source, context, meshesOfCollisionOnly.count(model.get()) != 0,
                              shadedBy == shadedMeshes.end() ? nullptr : shadedBy->second, game.warnings);
            requirePlayerAnimation(*model, source, context);
            requirePlayerSound(*model, source, context);
            if (i == 1) {
                addAtlasFrameList(*model, source, names[i], game);
            } else {
                game.resources.emplace_back(names[i], source);
            }
        }
    }
    for (const auto& [name, bytes] : atlasFiles) {
        dataNames.add(name, "the packed atlases");
        game.generatedFiles.emplace_back(name, bytes);
    }
    if (description.contains("files")) {
        if (!description["files"].is_object()) {
            packFail("\"files\" must be an object of data-folder names to source files");
        }
        for (const auto& [name, source] : description["files"].items()) {
            const std::string context = "\"files\" entry \"" + name + "\"";
            const std::string dataName = checkDataName(name);
            dataNames.add(dataName, context);
            const fs::path sourceFile = resolveSource(baseFolder, source, context);
            // The player compiles a script's bytes as they are: UTF-16 ones do not run.
            if (fs::path(dataName).extension() == ".js" && savedAsUtf16(sourceFile)) {
                packFail(context + ": " + sourceFile.string() +
                         " is saved as UTF-16 (Windows' \"Unicode\"), and the player cannot run it: save it as UTF-8");
            }
            requirePlayerPictureFile(dataName, sourceFile, context);
            requireStartupScriptCompiles(dataName, sourceFile, context);
            game.resources.emplace_back(dataName, sourceFile);
        }
    }
    for (auto& [name, text] : standardShaderFiles()) {
        if (!dataNames.contains(name)) {
            dataNames.add(name, "the standard shaders");
            game.generatedFiles.emplace_back(name, std::move(text));
        }
    }
}

// The frames that the atlases' frame lists of the export name: the player loads every atlas's
// list, so a sprite whose frame an author's list holds has its picture there.
std::vector<std::string> atlasFrameNames(const DescribedModels& described, const JXPackedGame& game)
{
    std::vector<std::string> names;
    const auto addNames = [&names](const std::string& frameList) {
        const std::vector<std::string> listed = JXAtlasPacker::frameNames(frameList);
        names.insert(names.end(), listed.begin(), listed.end());
    };
    for (const auto& model : described.models) {
        if (!modelCastExact<JXModelAtlas>(model)) {
            continue;
        }
        const std::string dataName = resourceNames(*model)[1];
        for (const auto& [name, bytes] : game.generatedFiles) {
            if (name == dataName) {
                addNames(bytes);
            }
        }
        for (const auto& [name, source] : game.resources) {
            if (name == dataName) {
                std::ifstream in(source, std::ios::binary);
                addNames(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            }
        }
    }
    return names;
}

// The key table's lines: every name the models write, in name order, with the four built-in
// names on their lines.
std::vector<std::string> keyTableLines(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::set<std::string>& collected = JXMessagePackMap::keyNameSet();
    collected.clear();
    for (const auto& model : models) {
        model->collectKeys();
        collectPutKeys(*model);
    }
    for (const auto& fixed : kFixedKeyLines) {
        collected.erase(fixed.second);
    }
    std::vector<std::string> lines;
    auto next = collected.begin();
    auto fixed = std::begin(kFixedKeyLines);
    while (next != collected.end() || fixed != std::end(kFixedKeyLines)) {
        if (fixed != std::end(kFixedKeyLines) && static_cast<int>(lines.size()) == fixed->first) {
            lines.emplace_back((fixed++)->second);
        } else if (next != collected.end()) {
            if (next->find('\n') != std::string::npos) {
                packFail("key name \"" + *next + "\" holds a line feed");
            }
            lines.push_back(*next++);
        } else {
            // Filler lines up to the last built-in line; they name the empty text.
            lines.emplace_back();
        }
    }
    collected.clear();
    return lines;
}

void installKeyTable(const std::vector<std::string>& lines)
{
    JXKeyTable::NameTable table;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        table.emplace(lines[i], static_cast<std::int32_t>(i));
    }
    JXKeyTable::replace(table);
}

// "Keys.pack": the lines joined by line feeds, scrambled with the table derived from the
// "User ID".
std::string scrambledKeysPack(const std::vector<std::string>& lines, const std::string& userId)
{
    std::string keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        keys += lines[i];
        if (i + 1 < lines.size()) {
            keys += '\n';
        }
    }
    const std::array<std::uint8_t, 64> scramble = deriveKeysPackTable(userId);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<char>(static_cast<std::uint8_t>(keys[i]) ^ scramble[i % scramble.size()]);
    }
    return keys;
}

// One attribute and one connection file per class, in registration order; packed under the
// installed key table.
std::vector<std::pair<std::string, std::string>> packDataFiles(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::map<std::string, std::vector<std::shared_ptr<JXModel>>> byClass;
    for (const auto& model : models) {
        byClass[model->className()].push_back(model);
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& className : JXModelController::getInstance()->getRegistrationOrder()) {
        auto it = byClass.find(className);
        if (it == byClass.end()) {
            continue;
        }
        files.emplace_back(className + ".0.attributes.pack", packMaps(it->second, 0));
        files.emplace_back(className + ".0.connections.pack", packMaps(it->second, 1));
    }
    return files;
}

}  // namespace

std::string describeModel(const JXModel& model)
{
    return std::string("model ") + std::to_string(model.getId()) + " (" + model.className() + ")";
}

namespace {

// packGame's work, into `game`, whose warnings grow as they are found: a failure leaves there the
// ones found before it.
void packInto(const json& description, const fs::path& baseFolder, JXPackedGame& game)
{
    checkDescription(description);
    StoreReset storeReset;
    DescribedModels described = makeModels(description["models"], game.warnings);
    const std::set<std::pair<std::int32_t, std::string>> spriteAttributesOutOfAtlases = spriteAttributesExcludedByClass(described);
    unpackAllOwnKeys(described);
    applyAttributeValues(described);
    keepReferencedSpritesOutOfAtlases(described, spriteAttributesOutOfAtlases);
    applyKeyframes(described);
    readPlatformValues(described.entryOf(*described.settings), *described.settings);
    nameModelPorts(described.models);
    unpackBrainEvents(described);
    linkModels(described);
    addSelfMadeModels(described);
    const SpritePictures pictures = spritePictures(described, baseFolder);
    for (const auto& [sprite, picture] : pictures) {
        requirePlayerTexture(*sprite, picture, describeModel(*sprite) + ": \"file\"");
    }
    fillSpriteSizes(described, pictures);
    const JXSpriteAtlasExport atlases = packSpriteAtlases(described, pictures);
    raiseLastId(*described.settings, described.highestId);

    const std::vector<std::string> modelWarnings = JXPackWarnings::collect(described.models, startupScriptTexts(description, baseFolder));
    game.warnings.insert(game.warnings.end(), modelWarnings.begin(), modelWarnings.end());
    const std::vector<std::string> logicWarnings = JXPackLogicWarnings::collect(described.models);
    game.warnings.insert(game.warnings.end(), logicWarnings.begin(), logicWarnings.end());
    game.highestId = described.highestId;
    game.modelCount = described.models.size();
    game.sourceFolder = fs::absolute(baseFolder.empty() ? fs::path(".") : baseFolder).lexically_normal();
    collectResources(description, described, baseFolder, atlases.files, game);
    std::vector<std::string> dataFileNames;
    for (const auto& [name, source] : game.resources) {
        dataFileNames.push_back(name);
    }
    JXPackWarnings::warnOnScriptsWithoutInitScript(described.models, dataFileNames, game.warnings);
    std::vector<std::pair<const JXModel*, fs::path>> fonts;
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        if (model->className() == std::string("JXModelFont") && entry && entry->contains("file")) {
            fonts.emplace_back(model.get(), resolveSource(baseFolder, (*entry)["file"], describeModel(*model)));
        }
    }
    JXPackWarnings::warnOnFontPagesMissing(fonts, dataFileNames, game.warnings);
    std::vector<const JXModel*> spritesWithPicture;
    for (const auto& [sprite, picture] : pictures) {
        spritesWithPicture.push_back(sprite.get());
    }
    const std::vector<std::string> frameNames = atlasFrameNames(described, game);
    JXPackWarnings::warnOnSpritesWithoutPicture(described.models, spritesWithPicture, frameNames, game.warnings);
    JXPackWarnings::warnOnPicturesKeptOutOfAtlases(described.models, spriteAttributesOutOfAtlases, frameNames,
                                                   game.warnings);
    // A model's file comes from its own "file", or from a "files" entry under the name the player
    // reads it by.
    const std::set<std::string> dataNames(dataFileNames.begin(), dataFileNames.end());
    std::vector<const JXModel*> withFile;
    for (const auto& model : described.models) {
        const json* entry = described.entryOf(*model);
        const std::vector<std::string> names = resourceNames(*model);
        if ((entry && entry->contains("file")) || (!names.empty() && dataNames.count(names.front()))) {
            withFile.push_back(model.get());
        }
    }
    JXPackWarnings::warnOnReferencedResourcesWithoutFile(described.models, withFile, game.warnings);
    game.keyNames = keyTableLines(described.models);
    installKeyTable(game.keyNames);
    const auto settings = JXModelGeneralSettings::getInstance();
    game.applicationName = settings->getApplicationName();
    game.keysPack = scrambledKeysPack(game.keyNames, settings->getUserId());
    game.dataFiles = packDataFiles(described.models);
}

}  // namespace

JXPackedGame packGame(const json& description, const fs::path& baseFolder)
{
    JXPackedGame game;
    try {
        packInto(description, baseFolder, game);
    } catch (JXPackError& error) {
        error.setWarningsBefore(std::move(game.warnings));
        throw;
    } catch (const std::exception& error) {
        // A failure under the packer (a library's, memory running out) ends the pack as a bad
        // input does, its message as it is, and still hands over the warnings found before it.
        JXPackError failure(error.what());
        failure.setWarningsBefore(std::move(game.warnings));
        throw failure;
    }
    return game;
}

namespace {

// A syntax error of the description, by its line and column, and what to do where it is a habit of
// other formats that JSON does not take: a comma after the last item, a comment.
std::string jsonSyntaxError(const std::string& text, const json::parse_error& error)
{
    // The parser stops on the byte it cannot take (counted from 1).
    const std::size_t at = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const std::string where = "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": ";
    const char stop = at < text.size() ? text[at] : '\0';
    if (stop == '/' && at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '*')) {
        return where + "a comment (\"" + text.substr(at, 2) +
               "\"), which JSON does not take: remove it";
    }
    std::size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) {
        --before;
    }
    if ((stop == ']' || stop == '}') && before > 0 && text[before - 1] == ',') {
        return where + "a \",\" before \"" + std::string(1, stop) +
               "\": JSON takes no comma after the last item of a list or an object: remove it";
    }
    const std::string what = error.what();
    const std::size_t detail = what.find("syntax error");
    return where + (detail == std::string::npos ? what : what.substr(detail));
}

}  // namespace

std::vector<std::string> describedEntryKeys(const JXModel& model) { return acceptedEntryKeys(model); }

JXPackedGame packGameFile(const fs::path& descriptionPath)
{
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) {
        packFail("cannot read " + descriptionPath.string());
    }
    if (savedAsUtf16(descriptionPath)) {
        packFail(descriptionPath.string() + ": it is saved as UTF-16 (Windows' \"Unicode\"): save it as UTF-8");
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json description;
    try {
        description = json::parse(text);
    } catch (const json::parse_error& error) {
        packFail(descriptionPath.string() + ": " + jsonSyntaxError(text, error));
    } catch (const json::exception& error) {
        packFail(descriptionPath.string() + ": " + error.what());
    }
    // Every line of the pack names the file as the syntax errors do, so that an editor or grep
    // finds the description it comes from.
    const std::string origin = descriptionPath.string() + ": ";
    auto named = [&origin](std::vector<std::string> lines) {
        for (std::string& line : lines) {
            line.insert(0, origin);
        }
        return lines;
    };
    try {
        JXPackedGame game = packGame(description, descriptionPath.parent_path());
        game.warnings = named(std::move(game.warnings));
        return game;
    } catch (const JXPackError& error) {
        JXPackError namedError(origin + error.what());
        namedError.setWarningsBefore(named(error.warningsBefore()));
        throw namedError;
    }
}

void checkArchivePassword(const std::string& password)
{
    if (password.size() > kMaxArchivePasswordLength) {
        packFail("the password is longer than the " + std::to_string(kMaxArchivePasswordLength) +
             " characters (bytes) the player's password slot holds");
    }
}

namespace {

fs::path exportedPlayerPath(const JXPackedGame& game, const fs::path& outFolder, const std::string& executableName)
{
    const std::string name = safeExecutableName(executableName.empty() ? game.applicationName : executableName);
    if (name == "data") {
        packFail("the player cannot be named \"data\", the name of the data folder beside it: give another with --name");
    }
    return outFolder / name;
}

// The archive "data.pkg" of the key table and the data files.
void writeArchive(const JXPackedGame& game, const fs::path& dataFolder, const std::string& password)
{
    try {
        JXArchiveWriter writer((dataFolder / "data.pkg").string(), password);
        writer.addEntry("Keys.pack", game.keysPack);
        for (const auto& [name, bytes] : game.dataFiles) {
            writer.addEntry(name, bytes);
        }
        writer.close();
    } catch (const std::exception& failure) {
        packFail(failure.what());
    }
}

void copyResources(const JXPackedGame& game, const fs::path& dataFolder)
{
    std::error_code error;
    for (const auto& [name, source] : game.resources) {
        const fs::path target = dataFolder / name;
        fs::create_directories(target.parent_path(), error);
        if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error)) {
            packFail("cannot copy " + source.string() + " to " + target.string() + ": " + error.message());
        }
    }
    for (const auto& [name, bytes] : game.generatedFiles) {
        writeFile(dataFolder / name, bytes);
    }
}

// Writes the patched player; the copy is runnable by whoever may read the build it was made from.
void writePlayerCopy(const fs::path& target, const fs::path& playerExe, const std::string& password)
{
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    try {
        copyPatchedPlayer(playerExe.string(), target.string(), password);
    } catch (const std::exception& failure) {
        packFail(failure.what());
    }
    const fs::perms source = fs::status(playerExe).permissions();
    fs::perms runnable = source | fs::perms::owner_exec;
    if ((source & fs::perms::group_read) != fs::perms::none) runnable |= fs::perms::group_exec;
    if ((source & fs::perms::others_read) != fs::perms::none) runnable |= fs::perms::others_exec;
    fs::permissions(target, runnable, error);
    if (error) {
        packFail("cannot make " + target.string() + " executable: " + error.message());
    }
}

}  // namespace

fs::path writePackedGame(const JXPackedGame& game, const fs::path& outFolder, const std::string& password,
                         const fs::path& playerExe, const std::string& executableName)
{
    checkArchivePassword(password);
    // The player is checked before anything is written: a bad one leaves no half export.
    fs::path playerTarget;
    if (!playerExe.empty()) {
        if (!fs::is_regular_file(playerExe)) {
            packFail("missing player executable " + playerExe.string() + " (it must be a file)");
        }
        playerTarget = exportedPlayerPath(game, outFolder, executableName);
        try {
            checkPasswordSlot(playerExe.string());
        } catch (const std::exception& failure) {
            packFail(failure.what());
        }
    }

    const fs::path dataFolder = outFolder / "data";
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error) {
        packFail("cannot create " + dataFolder.string() + ": " + error.message());
    }
    writeArchive(game, dataFolder, password);
    copyResources(game, dataFolder);
    if (playerExe.empty()) {
        return {};
    }
    writePlayerCopy(playerTarget, playerExe, password);
    return playerTarget;
}

void writeLooseDataFiles(const JXPackedGame& game, const fs::path& dataFolder)
{
    writeFile(dataFolder / "Keys.pack", game.keysPack);
    for (const auto& [name, bytes] : game.dataFiles) {
        writeFile(dataFolder / name, bytes);
    }
}
