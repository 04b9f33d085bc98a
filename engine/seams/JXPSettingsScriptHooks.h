#pragma once
// The game scripts' part of the saved settings: the script runtime answers three hooks of its
// global object ("SettingsToJSON", "JSONToSettings", "ResetSettings"). Until a context is
// installed the built-in default answers, which has no script to call: no text to save and
// nothing to load or reset. Main thread only.
//
// Implemented by the player's script context (JXScriptContext, script), which derives from this
// class and installs itself while it exists.
#include <optional>
#include <string>

class JXPSettingsScriptHooks {
public:
    virtual ~JXPSettingsScriptHooks() = default;

    // "SettingsToJSON" without arguments: its result when that is a script string, nothing
    // otherwise (no script context, a missing hook, another result type).
    virtual std::optional<std::string> settingsToJson() { return std::nullopt; }
    // "JSONToSettings" with the saved text as one script string. False when the call was stopped
    // before it ended (the player is closing): the scripts then hold what "ResetSettings" and the
    // part of the call that ran left, not the saved values.
    virtual bool jsonToSettings(const std::string& json)
    {
        (void)json;
        return true;
    }
    // "ResetSettings" without arguments, when a script context exists.
    virtual void resetSettings() {}

    // The installed hooks, or the do-nothing default.
    static JXPSettingsScriptHooks& get();
    // Not owned; null goes back to the default. The installed object must uninstall itself
    // (install(nullptr)) before it is destroyed.
    static void install(JXPSettingsScriptHooks* hooks);
};
