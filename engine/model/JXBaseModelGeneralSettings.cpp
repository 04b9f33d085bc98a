/*
 * Holds the project-wide settings as a table of named attributes plus a two-level map of texts by
 * platform and name. The constructor builds the attributes from the table, and the getters read
 * them through members that may be null, each with a fallback. Packing writes the platform texts
 * as nested maps beside the base model's data, and collectKeys has to announce the same keys.
 * Unpacking restores the base data first, because the id counter of the model controller and the
 * design size check both depend on the loaded attributes.
 */
#include "JXBaseModelGeneralSettings.h"

#include <msgpack.hpp>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributeKey.h"
#include "JXAttributeRect.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeTable.h"
#include "JXAttributeUInt.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"

namespace {

// Used in three places that have to agree: the table row, the getter's fallback and the
// replacement of a zero size after loading.
constexpr fw::Size kDefaultDesignSize(640.0f, 1136.0f);

// Lets the text getters share one null check; a missing attribute reads as an empty string, the
// same as an attribute holding empty text.
template <class T>
std::string textOf(const T* attribute)
{
    return attribute ? attribute->getValue() : std::string();
}

}  // namespace

using JXBaseModelGeneralSettingsRow = JXAttributeRow<JXBaseModelGeneralSettings>;

// A row ties an attribute name to a member, to one element of m_edges or, for the named rows, to
// no member at all. The named key attributes are reached only by their text in getKey, so renaming
// such a row also means changing the callers that pass the name. The argument after the name is
// the starting value; for character keys it is the character code, for example 'X' gives 88 and '
// ' gives 32.
constinit const JXBaseModelGeneralSettingsRow JXBaseModelGeneralSettings::kAttributes[] = {
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_qvVersion>("QV Version"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_lastId>("Last ID"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_orientation>("Orientation"),
    JXBaseModelGeneralSettingsRow::element<&JXBaseModelGeneralSettings::m_edges, 0>("Edge 0"),
    JXBaseModelGeneralSettingsRow::element<&JXBaseModelGeneralSettings::m_edges, 1>("Edge 1"),
    JXBaseModelGeneralSettingsRow::element<&JXBaseModelGeneralSettings::m_edges, 2>("Edge 2"),
    JXBaseModelGeneralSettingsRow::element<&JXBaseModelGeneralSettings::m_edges, 3>("Edge 3"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_screenAdjustment>("Screen Adjustment", kFromAspectRatio),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_gameAngleDirection>("Game Angle Direction"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_useEncryption>("Use Encryption"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_scenesRandomized>("Scenes Randomized", true),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_objectFrame>("Object Frame"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_designSize>("Design Size", kDefaultDesignSize),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_scoreType>("Score Type", "Distance"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_shareScreen>("Share Screen", "Game Field Screen"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_versionNumber>("Version Number", "1.0"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_applicationName>("Application Name", "Untitled"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_comments>("Comments", "add comments here"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_resetText>("Reset text",
        "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
        "Are you sure you want to do that?"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_notEnoughCurrencyText>("Not Enough Currency Text", "Sorry, you don't have enough currency!"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_buildDate>("Build Date"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_userId>("User ID"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_icon>("Icon"),
    // Key codes of the framework's keyboard: the arrow keys, then characters.
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Move Up Key", 16777235),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Move Down Key", 16777237),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Move Left Key", 16777234),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Move Right Key", 16777236),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Motor CW Key", 'X'),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Motor CCW Key", 'Z'),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Rotate Left Key", ','),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Rotate Right Key", '.'),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Shoot Key", ' '),
    JXBaseModelGeneralSettingsRow::named<JXAttributeKey>("Jump Key", 'J'),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_networkOrder>("Network Order"),
    JXBaseModelGeneralSettingsRow::of<&JXBaseModelGeneralSettings::m_fullscreen>("Fullscreen"),
};

JXBaseModelGeneralSettings::JXBaseModelGeneralSettings(const std::string& name)
    : JXModel(name)
{
    // Must run before the next line, which uses the m_icon member that the table fills in.
    createAttributes(*this, kAttributes);
    m_icon->setExcludedFromAtlasState(true);
}

// Announces the key of each level that pack writes: the outer key, the platforms, and the value
// names inside each platform. A new key in pack needs a matching line here.
void JXBaseModelGeneralSettings::collectKeys() const
{
    JXModel::collectKeys();
    JXMessagePackMap::collectKey("platformSpecificValues");
    for (const auto& [platform, values] : m_platformValues) {
        JXMessagePackMap::collectKey(platform);
        for (const auto& entry : values) {
            JXMessagePackMap::collectKey(entry.first);
        }
    }
}

void JXBaseModelGeneralSettings::pack(JXMessagePackMap& map) const
{
    JXModel::pack(map);
    // The nested maps are built in the zone of the outer map, so their contents share its lifetime
    // and stay valid after these locals are gone.
    JXMessagePackMap platforms(map.getZone());
    for (const auto& [platform, values] : m_platformValues) {
        JXMessagePackMap valueMap(map.getZone());
        for (const auto& [name, text] : values) {
            valueMap.putString(name, text);
        }
        platforms.putMap(platform, valueMap);
    }
    // Written even when there are no platform texts; unpack treats the resulting empty map like an
    // absent one.
    map.putMap("platformSpecificValues", platforms);
}

void JXBaseModelGeneralSettings::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);

    JXMessagePackMap platforms;
    // An absent or empty map keeps the texts already held, so loading such data does not clear
    // them.
    if (map.getMap("platformSpecificValues", platforms) && !platforms.isEmpty()) {
        // Read whole before anything is replaced, so a mistyped entry leaves the texts as they were.
        PlatformValues values;
        // Entries are keyed by numeric ids; JXKeyTable turns them back into names, so the table
        // has to hold the names belonging to this data before unpack runs.
        for (const auto& [platformId, platformObject] : platforms.getEntries()) {
            const JXMessagePackMap valueMap = JXMessagePackMap::fromObject(platformObject);
            // Indexing creates the platform's entry at once, so a platform with no values is still
            // kept, with an empty inner map.
            auto& platformValues = values[JXKeyTable::getKeyName(platformId)];
            for (const auto& [nameId, textObject] : valueMap.getEntries()) {
                std::string text;
                if (textObject.type == msgpack::type::STR) {
                    // MessagePack strings carry a length and no terminator, so the size has to be
                    // passed; embedded zero bytes survive.
                    text.assign(textObject.via.str.ptr, textObject.via.str.size);
                } else if (textObject.type == msgpack::type::BIN) {
                    // Texts stored as binary are accepted and copied byte for byte, just like
                    // strings.
                    text.assign(textObject.via.bin.ptr, textObject.via.bin.size);
                } else {
                    // Leaves unpack early: the base attributes are already loaded by then, but the
                    // id counter and the design size are not touched.
                    throw msgpack::type_error();
                }
                platformValues[JXKeyTable::getKeyName(nameId)] = std::move(text);
            }
        }
        // Replaces the whole map rather than merging: a platform or name that is not in the data
        // disappears.
        m_platformValues = std::move(values);
    }

    // Needs the "Last ID" loaded by JXModel::unpack above. It runs whether or not platform texts
    // were present, and passes 0 if the attribute is missing.
    JXModelController::getInstance()->setNextId(static_cast<std::int32_t>(getLastId()));

    // Only a size of exactly 0 by 0 is replaced, becoming 640 by 1136; a size with one zero side,
    // such as 0 by 1136, stays as loaded.
    if (m_designSize && m_designSize->getValue() == fw::Size(0.0f, 0.0f)) {
        m_designSize->setValue(kDefaultDesignSize);
    }
}

std::string JXBaseModelGeneralSettings::getQvVersion() const { return textOf(m_qvVersion); }
std::uint32_t JXBaseModelGeneralSettings::getLastId() const { return m_lastId ? m_lastId->getValue() : 0; }

JXBaseModelGeneralSettings::Orientation JXBaseModelGeneralSettings::getOrientation() const
{
    // The table gives this attribute no explicit starting value; portrait is only the answer when
    // the attribute itself is missing.
    return m_orientation ? m_orientation->getValue() : kPortrait;
}

JXBaseModelGeneralSettings::ScreenAdjustment JXBaseModelGeneralSettings::getScreenAdjustment() const
{
    return m_screenAdjustment ? m_screenAdjustment->getValue() : kFromAspectRatio;
}

float JXBaseModelGeneralSettings::getGameAngleDirection() const
{
    return m_gameAngleDirection ? m_gameAngleDirection->getValue() : 0.0f;
}

bool JXBaseModelGeneralSettings::isUseEncryption() const { return m_useEncryption && m_useEncryption->getValue(); }
// A missing attribute reads as false here, although the table starts the attribute at true.
bool JXBaseModelGeneralSettings::isScenesRandomized() const { return m_scenesRandomized && m_scenesRandomized->getValue(); }
fw::Rect JXBaseModelGeneralSettings::getObjectFrame() const { return m_objectFrame ? m_objectFrame->getValue() : fw::Rect(); }
fw::Size JXBaseModelGeneralSettings::getDesignSize() const { return m_designSize ? m_designSize->getValue() : kDefaultDesignSize; }

// Does nothing when the attribute is missing; the getter then goes on returning the default size.
void JXBaseModelGeneralSettings::setDesignSize(float width, float height)
{
    if (m_designSize) {
        m_designSize->setValue(fw::Size(width, height));
    }
}

std::string JXBaseModelGeneralSettings::getScoreType() const { return textOf(m_scoreType); }
std::string JXBaseModelGeneralSettings::getShareScreen() const { return textOf(m_shareScreen); }
std::string JXBaseModelGeneralSettings::getVersionNumber() const { return textOf(m_versionNumber); }
std::string JXBaseModelGeneralSettings::getApplicationName() const { return textOf(m_applicationName); }
std::string JXBaseModelGeneralSettings::getResetText() const { return textOf(m_resetText); }
std::string JXBaseModelGeneralSettings::getNotEnoughCurrencyText() const { return textOf(m_notEnoughCurrencyText); }
std::string JXBaseModelGeneralSettings::getBuildDate() const { return textOf(m_buildDate); }
std::string JXBaseModelGeneralSettings::getUserId() const { return textOf(m_userId); }
std::string JXBaseModelGeneralSettings::getNetworkOrder() const { return textOf(m_networkOrder); }
bool JXBaseModelGeneralSettings::isFullscreen() const { return m_fullscreen && m_fullscreen->getValue(); }

// Looks the attribute up by its table name on each call, for example "Jump Key" gives 74 ('J')
// until changed. An unknown name gives 0 rather than an error, so a misspelt name goes unnoticed.
std::int32_t JXBaseModelGeneralSettings::getKey(const std::string& name) const
{
    const auto* key = getAttribute<JXAttributeKey>(name);
    return key ? key->getValue() : 0;
}

// Uses find instead of indexing, so asking for an unknown platform or name adds no entry that pack
// would later write. The empty result does not tell a missing text from a stored empty one.
std::string JXBaseModelGeneralSettings::getPlatformValue(const std::string& platform, const std::string& name) const
{
    auto platformIt = m_platformValues.find(platform);
    if (platformIt == m_platformValues.end()) {
        return {};
    }
    auto valueIt = platformIt->second.find(name);
    return valueIt == platformIt->second.end() ? std::string() : valueIt->second;
}

void JXBaseModelGeneralSettings::setPlatformValue(const std::string& platform, const std::string& name,
                                                  const std::string& text)
{
    // Creates the platform and the name as needed and overwrites an earlier text. Setting an empty
    // text keeps the entry, so it is still packed.
    m_platformValues[platform][name] = text;
}
