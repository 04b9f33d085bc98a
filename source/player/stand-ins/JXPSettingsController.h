#pragma once
// STAND-IN until the saved-progress controller lands in engine/services: only what start-up and
// shut-down use (the window-mode and mute choices, the slow-device flag, the data-loaded mark and
// its save refusal, "QV_Version"). Scores, inventory, refills, characters and the script block
// belong to the real controller; delete this file when it arrives.
#include <string>

class JXPSettingsController {
public:
    static JXPSettingsController* getInstance();
    static void destroyInstance();

    virtual ~JXPSettingsController() = default;
    virtual void save();
    virtual void load();

    // The process-wide data-loaded mark: saving is refused until it is set.
    static void setDataLoaded(bool loaded);
    static bool isDataLoaded();

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    bool useModelFullscreen() const { return m_useModelFullscreen; }
    void setUseModelFullscreen(bool use) { m_useModelFullscreen = use; }
    bool isSlowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool slow) { m_slowDevice = slow; }
    bool isEffectsMuted() const { return m_effectsMuted; }
    void setEffectsMuted(bool muted) { m_effectsMuted = muted; }
    bool isMusicMuted() const { return m_musicMuted; }
    void setMusicMuted(bool muted) { m_musicMuted = muted; }
    void setLanguage(const std::string& language) { m_language = language; }
    const std::string& getLanguage() const { return m_language; }

private:
    JXPSettingsController();

    bool m_slowDevice = false;
    bool m_fullscreen = false;
    bool m_useModelFullscreen = true;
    bool m_effectsMuted = false;
    bool m_musicMuted = false;
    std::string m_language = "EN";
};
