#pragma once
// SCRIPT CONTEXT STAND-IN (component scripts) — what the script context offers the component
// runtime for script components, before the script context installs its classes itself: the
// script class "ComponentScript" with its constructor only, and the compiled-script cache with
// createComponentScript. The issue that builds the script context's class installation and
// component scripts moves both into the script context and deletes this file.
#include <js/TypeDecls.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JXBaseScriptContext;
class JXComponentScript;
class JXModelComponentScript;
class JXScriptClass;

// The script class "ComponentScript": the wrapper of a script component.
JXScriptClass& componentScriptWrapperClass();

// Compiles component scripts for one script context (installing "ComponentScript" in its global),
// once per model, and runs them to make their components. The last one made is the one
// createComponentScript uses while it lives. Main thread only.
class JXComponentScriptCompiler {
public:
    explicit JXComponentScriptCompiler(JXBaseScriptContext& context);
    ~JXComponentScriptCompiler();

    JXComponentScriptCompiler(const JXComponentScriptCompiler&) = delete;
    JXComponentScriptCompiler& operator=(const JXComponentScriptCompiler&) = delete;

    // The text compiled for a model's script: a function root that makes the component, runs the
    // script text with it in scope as "component", copies the top-level hooks onto it and
    // returns it, followed by its call.
    static std::string wrapperText(const std::string& script);

    // The component the model's script returns, holding one reference for the caller; null
    // (the reason reported) when the script does not compile, fails while running or returns no
    // "ComponentScript" object. The script is compiled under the model's id as its file name, on
    // the first call for the model only.
    JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>& model);
    // Releases every compiled script.
    void clear();
    // How many scripts were compiled (tests).
    int getCompileCount() const { return m_compileCount; }

    // The compiler of the application, or null.
    static JXComponentScriptCompiler* getInstance();

private:
    // The cached script of the model, compiled now when there is none; null when it fails.
    JSScript* compiledScript(const std::shared_ptr<JXModelComponentScript>& model);
    // The component a run returned; the others it made are released.
    JXComponentScript* keepReturnedComponent(JS::Handle<JS::Value> result, std::vector<JXComponentScript*>& made);

    JXBaseScriptContext& m_context;
    std::unordered_map<std::shared_ptr<JXModelComponentScript>, std::unique_ptr<JS::PersistentRooted<JSScript*>>>
        m_scripts;
    int m_compileCount = 0;
};

// The component of a script component model, through the application's compiler (null without).
JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>& model);
