#pragma once
// What every script of the game sees first: a global object (with its own realm on the runtime's
// engine context, see JXScriptRuntime.h) holding the standard classes and the global functions
// "log", "warning", "error", "bezierPoint" and "HSVtoRGB"; the start-up scripts
// "scripts/init.js" and "scripts/Event.js"; and the six constructors of script math values they
// define. It evaluates source text, calls script functions by name and turns engine errors into
// log lines that name the asset or scene, the script component and the line.
//
// Life: construction (global and functions), then the derived class installs its script
// classes, then init (start-up scripts, constructors, registration with the runtime). Errors
// before the registration reach the runtime's own log line without asset, component and line.
// Main thread only.
#include "JXScriptContextAccess.h"

#include <js/TypeDecls.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class JSErrorReport;
namespace JS {
class HandleValueArray;
}

class JXBaseScriptContext : public JXScriptContextAccess {
public:
    // Indices of the math constructors, in the order init fetches them.
    enum ConstructorIndex : int {
        kConstructorVec3 = 0,   // "JSVec3" (x, y, z)
        kConstructorVec2 = 1,   // "JSVec2" (x, y)
        kConstructorAabb = 2,   // "JSAABB" (min, max)
        kConstructorObb = 3,    // "JSOBB" (center, x axis, y axis, z axis, extents)
        kConstructorRay = 4,    // "JSRay" (origin, direction)
        kConstructorRect = 5,   // "JSRect" (min x, min y, max x, max y)
    };

    // Receives a copy of every line written for scripts and script errors, with the prefixes
    // "W: " and "E: " where the lines have them. Nothing in the player sets it.
    using MessageHook = std::function<void(const std::string&)>;

    // Throws std::runtime_error when there is no engine context ("JXBaseScriptContext - unable to
    // create a JS context") or a global function cannot be defined.
    JXBaseScriptContext();
    virtual ~JXBaseScriptContext();

    JXBaseScriptContext(const JXBaseScriptContext&) = delete;
    JXBaseScriptContext& operator=(const JXBaseScriptContext&) = delete;

    // Runs "scripts/init.js" and "scripts/Event.js" (a missing file is empty text), fetches the
    // six constructors and registers this context with the runtime. A failing start-up script
    // throws std::runtime_error ("JXBaseScriptContext - init.js error" / "... Event.js error")
    // after the runtime's line, which names the script's path, the line and the error.
    void init();

    // Source text (8-bit) evaluated in the global's realm, without a file name unless one is
    // given (errors then name it and their line, and so does a call that ended it without an
    // error); the result is dropped. False when it failed (the error is reported). An error at
    // the text's very end names its last line.
    bool evaluate(const std::string& source, const char* fileName = nullptr);
    // Calls the function property name of object with the arguments, its result in result.
    // Null object: false, nothing logged. No such property: false, and unless quiet the line
    // "W: [JSAPI]: method \"<name>\" not found". A failing call is reported and gives false.
    bool callMethodResult(JS::Handle<JSObject*> object, const char* name, const JS::HandleValueArray& arguments,
                          JS::MutableHandle<JS::Value> result, bool quiet);
    // The same with the result dropped.
    bool callMethod(JS::Handle<JSObject*> object, const char* name, const JS::HandleValueArray& arguments, bool quiet);

    JS::Handle<JSObject*> getGlobalObject() const final;
    // The rooted constructor under the index, null when init did not store one.
    JSObject* getConstructor(int index) const;
    // The engine context this context runs on (the runtime's; not owned).
    JSContext* getJsContext() const final { return m_context; }

    // An engine error or warning of this context, formatted with the asset or scene, component
    // and line when the report names a script component's file, with the file and line when it
    // names a script file (a start-up script); report may be null.
    void reportError(const char* message, JSErrorReport* report);
    // The same for an error of a script in fileName (null when no script is known) at line; line 0
    // names the script without a line.
    void reportError(const char* message, const char* fileName, unsigned line);
    void reportOutOfMemory();
    // Where a line of script is, as the error lines name it: "asset: Hero, component: Brain,
    // line: 7" (or "scene: ...") in a script component's script, else "<file>, line: 7", or
    // "line: 7" without a file name.
    static std::string scriptPlace(const char* fileName, unsigned line);

    // The context whose global object the running code belongs to (the current realm's), from
    // the context's construction to its destruction; null outside every context's realm. Unlike
    // the runtime's registry and the application's context it already answers while the start-up
    // scripts run, so that what they make belongs to the context that runs them.
    static JXBaseScriptContext* ofCurrentRealm(JSContext* cx);

    // The application's one script context, which every JXJsObject takes at construction: the
    // application object sets it, tests set their own. A context being destroyed clears it.
    static JXBaseScriptContext* getApplicationContext();
    static void setApplicationContext(JXBaseScriptContext* context);

    void setMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }
    // Passes text to the message hook when one is set.
    void sendToMessageHook(const std::string& text) const;

protected:
    // Defines the five global functions on the global object; throws when one cannot be defined.
    void defineStandartFunctions();

private:
    // When the pending error of the text that failed to compile under fileName is a } that closes
    // no {, logs it on the brace's line, clears it and says true; else leaves it pending.
    bool reportStrayBrace(std::u16string_view text, const char* fileName);
    // Evaluates one start-up script; throws failureText when it fails.
    void runStartupScript(const char* fileName, const char* failureText);
    // Stores the six constructors in order; the first missing one is reported and ends the fetch.
    void fetchConstructors();

    JSContext* m_context = nullptr;
    std::unique_ptr<JS::PersistentRooted<JSObject*>> m_global;
    MessageHook m_messageHook;
    std::map<int, std::unique_ptr<JS::PersistentRooted<JSObject*>>> m_constructors;
};
