/*
 * Hands out the player's mute choices through one pointer: get() answers with the installed
 * object, or with an in-memory pair while that pointer is null. Installing copies no values, so
 * the built-in pair keeps its own flags and shows them again after install(nullptr).
 */
#include "JXSoundMuteSettings.h"

namespace {

class BuiltInMuteSettings final : public JXSoundMuteSettings {
public:
    bool isEffectsMuted() const override { return effectsMuted_; }
    void setEffectsMuted(bool muted) override { effectsMuted_ = muted; }
    bool isMusicMuted() const override { return musicMuted_; }
    void setMusicMuted(bool muted) override { musicMuted_ = muted; }

private:
    bool effectsMuted_ = false;
    bool musicMuted_ = false;
};

BuiltInMuteSettings s_builtIn;
JXSoundMuteSettings* s_soundMuteSettingsInstalled = nullptr;

}  // namespace

JXSoundMuteSettings& JXSoundMuteSettings::get()
{
    return s_soundMuteSettingsInstalled ? *s_soundMuteSettingsInstalled : static_cast<JXSoundMuteSettings&>(s_builtIn);
}

void JXSoundMuteSettings::install(JXSoundMuteSettings* settings)
{
    s_soundMuteSettingsInstalled = settings;
}
