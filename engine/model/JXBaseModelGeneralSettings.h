#pragma once
// Generated half of the game-wide settings model: every setting as an attribute, the per-platform
// texts of the SDK integrations, and the fixed 2D gameplay defaults that the 2D gameplay tuning
// copies when it is created (not attributes: never saved or read).
#include "JXBaseAttributeEnum.h"
#include "JXGameplayDefaults.h"
#include "JXModel.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <cstdint>
#include <map>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeFrameEdgeState;
class JXAttributeKey;
class JXAttributeRect;
class JXAttributeSize;
class JXAttributeSprite;
class JXAttributeString;
class JXAttributeUInt;
template <class Model> class JXAttributeRow;

class JXBaseModelGeneralSettings : public JXModel {
public:
    enum Orientation : std::int32_t { kPortrait = 0, kLandscape = 1 };
    // 3 chooses fixed height or fixed width from the window's aspect ratio.
    enum ScreenAdjustment : std::int32_t { kNoBorder = 0, kFixedHeight = 1, kFixedWidth = 2, kFromAspectRatio = 3 };

    class JXAttributeOrientation : public JXBaseAttributeEnum<Orientation> {
        JX_ATTRIBUTE_IDENTITY(JXAttributeOrientation)

    public:
        JXAttributeOrientation(std::string_view name, JXModel* owner) : JXBaseAttributeEnum(name, owner) {}
        JXAttributeOrientation(std::string_view name, JXModel* owner, const JXAttributeOrientation& source)
            : JXBaseAttributeEnum(name, owner, source)
        {
        }
    };

    class JXAttributeScreenAdjustment : public JXBaseAttributeEnum<ScreenAdjustment> {
        JX_ATTRIBUTE_IDENTITY(JXAttributeScreenAdjustment)

    public:
        JXAttributeScreenAdjustment(std::string_view name, JXModel* owner) : JXBaseAttributeEnum(name, owner) {}
        JXAttributeScreenAdjustment(std::string_view name, JXModel* owner, const JXAttributeScreenAdjustment& source)
            : JXBaseAttributeEnum(name, owner, source)
        {
        }
    };

    // Platform name to value name to text; names are key names of the key table.
    using PlatformValues = std::map<std::string, std::map<std::string, std::string>>;

    // The model's keys, then "platformSpecificValues" and every platform and value name.
    void collectKeys() const override;
    // The model's map, then "platformSpecificValues" (written even when empty).
    void pack(JXMessagePackMap& map) const override;
    // The model's map; a non-empty "platformSpecificValues" replaces the per-platform texts;
    // the store's next id moves to "Last ID"; a stored design size of 0 x 0 becomes 640 x 1136.
    void unpack(const JXMessagePackMap& map) override;

    std::string getQvVersion() const;
    std::uint32_t getLastId() const;
    Orientation getOrientation() const;
    ScreenAdjustment getScreenAdjustment() const;
    float getGameAngleDirection() const;
    bool isUseEncryption() const;
    bool isScenesRandomized() const;
    fw::Rect getObjectFrame() const;
    fw::Size getDesignSize() const;
    // Stores and reports (kind 0) only a different size.
    void setDesignSize(float width, float height);
    std::string getScoreType() const;
    std::string getShareScreen() const;
    std::string getVersionNumber() const;
    std::string getApplicationName() const;
    std::string getResetText() const;
    std::string getNotEnoughCurrencyText() const;
    std::string getBuildDate() const;
    std::string getUserId() const;
    JXAttributeSprite* getIconAttribute() const { return m_icon; }
    std::string getNetworkOrder() const;
    bool isFullscreen() const;
    // The key code bound under a key attribute's name ("Jump Key"); 0 for another name.
    std::int32_t getKey(const std::string& name) const;

    const PlatformValues& getPlatformSpecificValues() const { return m_platformValues; }
    // Empty when the platform or the value is missing.
    std::string getPlatformValue(const std::string& platform, const std::string& name) const;
    void setPlatformValue(const std::string& platform, const std::string& name, const std::string& text);

    const JXGameplayDefaults& getGameplayDefaults() const { return m_gameplayDefaults; }

protected:
    explicit JXBaseModelGeneralSettings(const std::string& name);

private:
    static const JXAttributeRow<JXBaseModelGeneralSettings> kAttributes[];

    JXAttributeString* m_qvVersion = nullptr;
    JXAttributeUInt* m_lastId = nullptr;
    JXAttributeOrientation* m_orientation = nullptr;
    JXAttributeFrameEdgeState* m_edges[4] = {};
    JXAttributeScreenAdjustment* m_screenAdjustment = nullptr;
    JXAttributeFloat* m_gameAngleDirection = nullptr;
    JXAttributeBool* m_useEncryption = nullptr;
    JXAttributeBool* m_scenesRandomized = nullptr;
    JXAttributeRect* m_objectFrame = nullptr;
    JXAttributeSize* m_designSize = nullptr;
    JXAttributeString* m_scoreType = nullptr;
    JXAttributeString* m_shareScreen = nullptr;
    JXAttributeString* m_versionNumber = nullptr;
    JXAttributeString* m_applicationName = nullptr;
    JXAttributeString* m_comments = nullptr;
    JXAttributeString* m_resetText = nullptr;
    JXAttributeString* m_notEnoughCurrencyText = nullptr;
    JXAttributeString* m_buildDate = nullptr;
    JXAttributeString* m_userId = nullptr;
    JXAttributeSprite* m_icon = nullptr;
    JXAttributeString* m_networkOrder = nullptr;
    JXAttributeBool* m_fullscreen = nullptr;

    PlatformValues m_platformValues;
    JXGameplayDefaults m_gameplayDefaults;
};
