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
#include "JXAttributeUInt.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"

#include <limits>

namespace {

const fw::Size kDefaultDesignSize(640.0f, 1136.0f);

// Key codes of the framework's keyboard: the arrow keys, then characters.
struct KeyDefault {
    const char* name;
    std::int32_t code;
};
constexpr KeyDefault kKeyDefaults[] = {
    {"Move Up Key", 16777235},
    {"Move Down Key", 16777237},
    {"Move Left Key", 16777234},
    {"Move Right Key", 16777236},
    {"Motor CW Key", 'X'},
    {"Motor CCW Key", 'Z'},
    {"Rotate Left Key", ','},
    {"Rotate Right Key", '.'},
    {"Shoot Key", ' '},
    {"Jump Key", 'J'},
};

JXAttributeString* makeString(JXModel* owner, const char* name, const char* value)
{
    auto* attribute = new JXAttributeString(name, owner);
    attribute->setValue(value, true);
    return attribute;
}

JXAttributeBool* makeBool(JXModel* owner, const char* name, bool value)
{
    auto* attribute = new JXAttributeBool(name, owner);
    attribute->setValue(value, true);
    return attribute;
}

template <class T>
std::string textOf(const T* attribute)
{
    return attribute ? attribute->getValue() : std::string();
}

}  // namespace

JXBaseModelGeneralSettings::JXBaseModelGeneralSettings(const std::string& name)
    : JXModel(name)
{
    m_qvVersion = makeString(this, "QV Version", "");
    m_lastId = new JXAttributeUInt("Last ID", this);
    m_lastId->setRange(0, std::numeric_limits<std::uint32_t>::max());
    m_orientation = new JXAttributeOrientation("Orientation", this);
    for (int edge = 0; edge < 4; ++edge) {
        m_edges[edge] = new JXAttributeFrameEdgeState("Edge " + std::to_string(edge), this);
    }
    m_screenAdjustment = new JXAttributeScreenAdjustment("Screen Adjustment", this);
    m_screenAdjustment->setValue(kFromAspectRatio, true);
    m_gameAngleDirection = new JXAttributeFloat("Game Angle Direction", this);
    m_gameAngleDirection->setRange(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    m_useEncryption = makeBool(this, "Use Encryption", false);
    m_scenesRandomized = makeBool(this, "Scenes Randomized", true);
    m_objectFrame = new JXAttributeRect("Object Frame", this);
    m_designSize = new JXAttributeSize("Design Size", this);
    m_designSize->setValue(kDefaultDesignSize, true);
    m_scoreType = makeString(this, "Score Type", "Distance");
    m_shareScreen = makeString(this, "Share Screen", "Game Field Screen");
    m_versionNumber = makeString(this, "Version Number", "1.0");
    m_applicationName = makeString(this, "Application Name", "Untitled");
    m_comments = makeString(this, "Comments", "add comments here");
    m_resetText = makeString(this, "Reset text",
                             "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
                             "Are you sure you want to do that?");
    m_notEnoughCurrencyText = makeString(this, "Not Enough Currency Text", "Sorry, you don't have enough currency!");
    m_buildDate = makeString(this, "Build Date", "");
    m_userId = makeString(this, "User ID", "");
    m_icon = new JXAttributeSprite("Icon", this);
    m_icon->setExcludedFromAtlasState(true);
    for (const KeyDefault& key : kKeyDefaults) {
        auto* attribute = new JXAttributeKey(key.name, this);
        attribute->setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        attribute->setValue(key.code, true);
    }
    m_networkOrder = makeString(this, "Network Order", "");
    m_fullscreen = makeBool(this, "Fullscreen", false);
}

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
    JXMessagePackMap platforms(map.getZone());
    for (const auto& [platform, values] : m_platformValues) {
        JXMessagePackMap valueMap(map.getZone());
        for (const auto& [name, text] : values) {
            valueMap.putString(name, text);
        }
        platforms.putMap(platform, valueMap);
    }
    map.putMap("platformSpecificValues", platforms);
}

void JXBaseModelGeneralSettings::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);

    JXMessagePackMap platforms;
    if (map.getMap("platformSpecificValues", platforms) && !platforms.isEmpty()) {
        // Read whole before anything is replaced, so a mistyped entry leaves the texts as they were.
        PlatformValues values;
        for (const auto& [platformId, platformObject] : platforms.getEntries()) {
            const JXMessagePackMap valueMap = JXMessagePackMap::fromObject(platformObject);
            auto& platformValues = values[JXKeyTable::getKeyName(platformId)];
            for (const auto& [nameId, textObject] : valueMap.getEntries()) {
                std::string text;
                if (textObject.type == msgpack::type::STR) {
                    text.assign(textObject.via.str.ptr, textObject.via.str.size);
                } else if (textObject.type == msgpack::type::BIN) {
                    text.assign(textObject.via.bin.ptr, textObject.via.bin.size);
                } else {
                    throw msgpack::type_error();
                }
                platformValues[JXKeyTable::getKeyName(nameId)] = std::move(text);
            }
        }
        m_platformValues = std::move(values);
    }

    JXModelController::getInstance()->setNextId(static_cast<std::int32_t>(getLastId()));

    if (m_designSize && m_designSize->getValue() == fw::Size(0.0f, 0.0f)) {
        m_designSize->setValue(kDefaultDesignSize);
    }
}

std::string JXBaseModelGeneralSettings::getQvVersion() const { return textOf(m_qvVersion); }
std::uint32_t JXBaseModelGeneralSettings::getLastId() const { return m_lastId ? m_lastId->getValue() : 0; }

JXBaseModelGeneralSettings::Orientation JXBaseModelGeneralSettings::getOrientation() const
{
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
bool JXBaseModelGeneralSettings::isScenesRandomized() const { return m_scenesRandomized && m_scenesRandomized->getValue(); }
fw::Rect JXBaseModelGeneralSettings::getObjectFrame() const { return m_objectFrame ? m_objectFrame->getValue() : fw::Rect(); }
fw::Size JXBaseModelGeneralSettings::getDesignSize() const { return m_designSize ? m_designSize->getValue() : kDefaultDesignSize; }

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

std::int32_t JXBaseModelGeneralSettings::getKey(const std::string& name) const
{
    const auto* key = getAttribute<JXAttributeKey>(name);
    return key ? key->getValue() : 0;
}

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
    m_platformValues[platform][name] = text;
}
