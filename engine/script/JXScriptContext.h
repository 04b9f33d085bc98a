#pragma once
// The script context of the player: the base context with every script class of the game
// installed before the start-up scripts run, and the component scripts. A component script is
// the script text of a script component model wrapped into a function that makes the
// component's "ComponentScript" object, runs the text with that object in scope as "component",
// copies the top-level hooks "init", "start", "onRemove", "update" and "signal" onto it and
// returns it. The wrapped text is compiled once per model (the model's id is its file name, so
// errors name the model's asset or scene and the script's own lines) and run once per
// component, so every component has its own top-level variables.
//
// While it exists it also answers the saved settings' script hooks through the global object's
// "SettingsToJSON", "JSONToSettings" and "ResetSettings". Main thread only.
#include "JXBaseScriptContext.h"
#include "JXPSettingsScriptHooks.h"

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>

#include <optional>
#include <memory>
#include <string>
#include <unordered_map>

namespace JS {
class ReadOnlyCompileOptions;
}

class JXComponentScript;
class JXScriptWrapperReader;
class JXModelComponentScript;

class JXScriptContext : public JXBaseScriptContext, public JXPSettingsScriptHooks {
public:
    // Base construction, installClasses, then init (throws as JXBaseScriptContext does).
    JXScriptContext();
    ~JXScriptContext() override;

    // The script classes of the game on the global object, in their fixed order; the result of
    // each install is not examined.
    void installClasses();

    // The component the model's script returns, holding one reference for the caller; null
    // (the reason logged) when the script does not compile, fails while running or its top level
    // returns before its end. A script that does not compile is tried again for the next
    // component of its model.
    JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>& model);
    // Releases every compiled script (the application does so at launch).
    void clear();

    // The text compiled for a model's script text: the script in the body of a function of this name,
    // which gives the script its "component" and hands the hooks it defines to it.
    static constexpr const char* kComponentScriptWrapperName = "root";
    static std::string componentScriptSource(const std::string& script);
    // The same without the text after the script: the source then ends where the script does, and
    // an error at the script's end is named as the script's own (the script compiled alone).
    static std::string componentScriptOpenSource(const std::string& script);
    // How many component scripts were compiled so far (tests).
    int getCompileCount() const { return m_compileCount; }

    std::optional<std::string> settingsToJson() override;
    bool jsonToSettings(const std::string& json) override;
    void resetSettings() override;

private:
    // A compiled script, and whether a run of it has returned early at its top level since it
    // was compiled (the line says so once for all the components made from it).
    struct CompiledScript {
        std::unique_ptr<JS::PersistentRooted<JSScript*>> script;
        bool earlyReturnLogged = false;
    };
    // A model in the cache is kept alive by it; shared pointers hash and compare by address.
    using ScriptCache = std::unordered_map<std::shared_ptr<JXModelComponentScript>, CompiledScript>;

    // The cached script of the model, compiled and cached now when there is none; null when it
    // does not compile.
    JSScript* compiledScript(const std::shared_ptr<JXModelComponentScript>& model);
    // The compile error pending for the script, put in the terms of the script's own text: one the
    // engine found in the text the player appends is left pending in its place, that of the
    // script compiled without that text; one the script's own text would give alone stays
    // pending; and when a brace of the script before the error closed the wrapper's function,
    // that brace is logged here (true). A second such brace, at the top level after the wrapper's
    // function, is read on its own line, not on the token before it where the engine names it.
    bool reportErrorOfTheWrapper(JSContext* cx, const JS::ReadOnlyCompileOptions& options, const std::string& script,
                                 const char* fileName);

    // The line of a run of the model's script that returned at its top level before its end: once
    // per compiled script, naming the return's line when the script has only one there, or the
    // brace of the script that closed the wrapper when one did.
    void reportEarlyReturn(const std::shared_ptr<JXModelComponentScript>& model);

    ScriptCache m_scripts;
    // The reader of wrapped sources, made on its first use (wrapperReader).
    JXScriptWrapperReader& wrapperReader();
    std::unique_ptr<JXScriptWrapperReader> m_wrapperReader;
    int m_compileCount = 0;
};
