#pragma once
// The player's two mute choices as the sounds see them. The settings controller keeps, loads and
// saves them; it derives from this class and installs itself when it is created. Until one is
// installed, a plain in-memory pair (both false at start) answers. Main thread only.

class JXSoundMuteSettings {
public:
    virtual ~JXSoundMuteSettings() = default;

    virtual bool isEffectsMuted() const = 0;
    virtual void setEffectsMuted(bool muted) = 0;
    virtual bool isMusicMuted() const = 0;
    virtual void setMusicMuted(bool muted) = 0;

    // The installed settings, or the built-in pair when none is installed.
    static JXSoundMuteSettings& get();
    // Not owned; null goes back to the built-in pair. The installed object must uninstall itself
    // (install(nullptr)) before it is destroyed.
    static void install(JXSoundMuteSettings* settings);
};
