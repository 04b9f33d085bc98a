#include "JXBaseScriptContext.h"

#include "JXAllModelClasses.h"
#include "JXDebugLog.h"
#include "JXModelAsset.h"
#include "JXModelController.h"
#include "JXModelScene.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptGlobalFunctions.h"
#include "JXScriptRuntime.h"
#include "JXScriptSyntaxTree.h"
#include "fs/FileUtils.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Realm.h>
#include <js/SourceText.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The global object's class: the engine's global flags and default global hooks (its trace hook
// included), no private data.
const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

struct ConstructorName {
    const char* property;
    const char* notFound;
    const char* notAConstructor;
};

// In index order (JXBaseScriptContext::ConstructorIndex).
const ConstructorName kConstructorNames[] = {
    {"JSVec3", "Vec3 constructor not found", "Vec3 is not a constructor"},
    {"JSVec2", "Vec2 constructor not found", "Vec2 is not a constructor"},
    {"JSAABB", "AABB constructor not found", "AABB is not a constructor"},
    {"JSOBB", "OBB constructor not found", "OBB is not a constructor"},
    {"JSRay", "Ray constructor not found", "Ray is not a constructor"},
    {"JSRect", "Rect constructor not found", "Rect is not a constructor"},
};

// The script component model whose id is the file name a script was compiled under, or null.
std::shared_ptr<JXModelComponentScript> scriptModelOfFile(const char* fileName)
{
    if (!fileName || !*fileName) {
        return nullptr;
    }
    const std::string_view name(fileName);
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error != std::errc() || end != name.data() + name.size()) {
        return nullptr;
    }
    return JXModelController::getInstance()->getModel<JXModelComponentScript>(static_cast<std::int32_t>(id));
}

// ", line: 7"; nothing for line 0, a report of the whole script rather than of one of its lines.
std::string linePart(unsigned line)
{
    return line != 0 ? ", line: " + std::to_string(line) : std::string();
}

// "asset: Hero, component: Brain, line: 7" for a line of the script of a script component of an
// asset or a scene ("asset: Hero, component: Brain" for the whole script); empty for any other file.
std::string componentPlace(const char* fileName, unsigned line)
{
    const std::shared_ptr<JXModelComponentScript> script = scriptModelOfFile(fileName);
    const std::shared_ptr<JXModel> parent = script ? script->getParent() : nullptr;
    const char* kind = nullptr;
    if (modelCast<JXModelAsset>(parent)) {
        kind = "asset";
    } else if (modelCastExact<JXModelScene>(parent)) {
        kind = "scene";
    }
    if (!kind) {
        return {};
    }
    // The engine places an error at the script's very end (a comment or a bracket left open) on
    // the player's text after it: that is the script's last line.
    line = std::min(line, scriptLastLine(script->getScript()));
    return std::string(kind) + ": " + parent->getName() + ", component: " + script->getName() + linePart(line);
}

// Whether the file name is a script component's (its model id: component scripts are compiled
// under it); the start-up scripts are compiled under their paths.
bool isComponentFileName(std::string_view fileName)
{
    return !fileName.empty() && fileName.find_first_not_of("0123456789") == std::string_view::npos;
}

// "JS Error [asset: Hero, component: Brain, line: 7] - boom" for a script component of an asset or
// a scene, "JS Error [/game/data/scripts/init.js, line: 3] - boom" for a script file (a start-up
// script), or "E: boom" when the error names neither.
std::string errorLine(const char* message, const char* fileName, unsigned line)
{
    const std::string text = message ? message : "";
    std::string place = componentPlace(fileName, line);
    if (place.empty() && fileName && *fileName && !isComponentFileName(fileName)) {
        place = std::string(fileName) + linePart(line);
    }
    if (place.empty()) {
        return "E: " + text;
    }
    return "JS Error [" + place + "] - " + text;
}

}  // namespace

JXBaseScriptContext::JXBaseScriptContext()
{
    m_context = JXScriptRuntime::getInstance()->getRuntime();
    if (!m_context) {
        throw std::runtime_error("JXBaseScriptContext - unable to create a JS context");
    }
    JS::RealmOptions options;
    JS::RootedObject global(m_context, JS_NewGlobalObject(m_context, &kGlobalClass, nullptr,
                                                          JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(m_context);
        throw std::runtime_error("JXBaseScriptContext - unable to create a JS context");
    }
    {
        JSAutoRealm realm(m_context, global);
        JS::InitRealmStandardClasses(m_context);
    }
    m_global = std::make_unique<JS::PersistentRootedObject>(m_context, global);
    JS::SetRealmPrivate(JS::GetObjectRealmOrNull(global), this);
    defineStandartFunctions();
}

JXBaseScriptContext::~JXBaseScriptContext()
{
    if (JXScriptContextAccess::getApplicationContext() == this) {
        JXScriptContextAccess::setApplicationContext(nullptr);
    }
    JXScriptRuntime::getInstance()->unregisterContext(this);
    JXScriptClass::releasePrototypes(*m_global);
    // The global may outlive the context until it is collected; code of its realm then finds
    // no context.
    JS::SetRealmPrivate(JS::GetObjectRealmOrNull(*m_global), nullptr);
    m_constructors.clear();
    m_global.reset();
    m_messageHook = nullptr;
}

void JXBaseScriptContext::defineStandartFunctions()
{
    JSAutoRealm realm(m_context, *m_global);
    if (!defineGlobalFunctions(m_context, *m_global)) {
        JS_ClearPendingException(m_context);
        throw std::runtime_error(
            "JXBaseScriptContext::defineStandartFunctions - unable to define a standard function");
    }
}

void JXBaseScriptContext::init()
{
    runStartupScript("scripts/init.js", "JXBaseScriptContext - init.js error");
    runStartupScript("scripts/Event.js", "JXBaseScriptContext - Event.js error");
    fetchConstructors();
    JXScriptRuntime::getInstance()->registerContext(this);
}

void JXBaseScriptContext::runStartupScript(const char* fileName, const char* failureText)
{
    fw::FileUtils* files = fw::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (!evaluate(files->getStringFromFile(fileName), path.empty() ? fileName : path.c_str())) {
        throw std::runtime_error(failureText);
    }
}

void JXBaseScriptContext::fetchConstructors()
{
    JSAutoRealm realm(m_context, *m_global);
    for (int index = 0; index < static_cast<int>(std::size(kConstructorNames)); ++index) {
        const ConstructorName& name = kConstructorNames[index];
        JS::RootedValue value(m_context);
        const bool read = JS_GetProperty(m_context, *m_global, name.property, &value);
        // No script runs here and the context is not registered yet: the texts go straight to
        // the runtime's error line.
        if (!read || value.isUndefined()) {
            JS_ClearPendingException(m_context);
            JXScriptRuntime::errorHandler(m_context, name.notFound, nullptr);
            return;
        }
        if (!value.isObject()) {
            JXScriptRuntime::errorHandler(m_context, name.notAConstructor, nullptr);
            return;
        }
        m_constructors[index] = std::make_unique<JS::PersistentRootedObject>(m_context, &value.toObject());
    }
}

bool JXBaseScriptContext::evaluate(const std::string& source, const char* fileName)
{
    JSAutoRealm realm(m_context, *m_global);
    // An error at the text's very end is on its last line.
    const std::u16string text = widenSourceText(withoutClosingLineEnd(source));
    JS::SourceText<char16_t> sourceText;
    if (!sourceText.init(m_context, text.data(), text.size(), JS::SourceOwnership::Borrowed)) {
        return JXScriptRuntime::reportCallResult(m_context, false);
    }
    JS::CompileOptions options(m_context);
    if (fileName) {
        options.setFileAndLine(fileName, 1);
    }
    JS::RootedValue result(m_context);
    const JXScriptRuntime::ScriptCall call;
    const bool ran = JS::Evaluate(m_context, options, sourceText, &result);
    if (!ran && fileName && reportStrayBrace(text, fileName)) {
        return false;
    }
    std::string stopFile;
    unsigned stopLine = 0;
    if (fileName && !ran && !JS_IsExceptionPending(m_context) && !JXScriptRuntime::wasLastCallStopped() &&
        JXScriptRuntime::lastSilentStop(stopFile, stopLine)) {
        // A call ended the script without an error (JXNativeCall::stop): no error line says where.
        JXScriptRuntime::reportErrorAt(m_context, "the script's top level ended there without an error",
                                       stopFile.c_str(), stopLine);
    }
    return JXScriptRuntime::reportCallResult(m_context, ran);
}

bool JXBaseScriptContext::reportStrayBrace(std::u16string_view text, const char* fileName)
{
    JS::RootedValue error(m_context);
    if (!JS_GetPendingException(m_context, &error) || !error.isObject()) {
        return false;
    }
    JS::RootedObject errorObject(m_context, &error.toObject());
    const JSErrorReport* report = JS_ErrorFromException(m_context, errorObject);
    if (!report || report->errorNumber != JSMSG_UNEXPECTED_TOKEN) {
        return false;
    }
    // The compiler ends a script's statements at a } that closes no { and names it ("expected
    // expression, got '}'") by the token before it, a line or more too early. The syntax tree
    // parser ends them at the same brace and names it on its line; a text it cannot parse has not
    // run, so the compiler's error is that brace.
    JS::ExceptionStack compileError(m_context);
    if (!JS::StealPendingExceptionStack(m_context, &compileError)) {
        return false;
    }
    const std::optional<JXScriptSyntaxTree::Error> treeError = JXScriptSyntaxTree::parseError(m_context, text);
    if (!treeError || treeError->number != JSMSG_GARBAGE_AFTER_INPUT) {
        JS::SetPendingExceptionStack(m_context, compileError);
        return false;
    }
    JXScriptRuntime::reportErrorAt(m_context, treeError->message.c_str(), fileName, treeError->line);
    return true;
}

bool JXBaseScriptContext::callMethodResult(JS::HandleObject object, const char* name,
                                           const JS::HandleValueArray& arguments, JS::MutableHandleValue result,
                                           bool quiet)
{
    if (!object) {
        return false;
    }
    JSAutoRealm realm(m_context, object);
    const JXScriptRuntime::ScriptCall call;
    bool found = false;
    if (!JS_HasProperty(m_context, object, name, &found)) {
        return JXScriptRuntime::reportCallResult(m_context, false);
    }
    if (found) {
        return JXScriptRuntime::reportCallResult(m_context,
                                                 JS_CallFunctionName(m_context, object, name, arguments, result));
    }
    if (!quiet) {
        const std::string line = std::string("W: [JSAPI]: method \"") + name + "\" not found";
        debugLog("%s", line.c_str());
        sendToMessageHook(line);
    }
    return false;
}

bool JXBaseScriptContext::callMethod(JS::HandleObject object, const char* name, const JS::HandleValueArray& arguments,
                                     bool quiet)
{
    JS::RootedValue ignored(m_context);
    return callMethodResult(object, name, arguments, &ignored, quiet);
}

JXBaseScriptContext* JXBaseScriptContext::ofCurrentRealm(JSContext* cx)
{
    JS::Realm* realm = cx ? JS::GetCurrentRealmOrNull(cx) : nullptr;
    return realm ? static_cast<JXBaseScriptContext*>(JS::GetRealmPrivate(realm)) : nullptr;
}

JXBaseScriptContext* JXBaseScriptContext::getApplicationContext()
{
    // Only this class sets the application's context.
    return static_cast<JXBaseScriptContext*>(JXScriptContextAccess::getApplicationContext());
}

void JXBaseScriptContext::setApplicationContext(JXBaseScriptContext* context)
{
    JXScriptContextAccess::setApplicationContext(context);
}

JS::HandleObject JXBaseScriptContext::getGlobalObject() const { return *m_global; }

JSObject* JXBaseScriptContext::getConstructor(int index) const
{
    auto it = m_constructors.find(index);
    return it != m_constructors.end() ? it->second->get() : nullptr;
}

void JXBaseScriptContext::reportError(const char* message, JSErrorReport* report)
{
    reportError(message, report ? report->filename : nullptr, report ? report->lineno : 0);
}

void JXBaseScriptContext::reportError(const char* message, const char* fileName, unsigned line)
{
    const std::string text = errorLine(message, fileName, line);
    debugLog("%s", text.c_str());
    sendToMessageHook(text);
}

std::string JXBaseScriptContext::scriptPlace(const char* fileName, unsigned line)
{
    std::string place = componentPlace(fileName, line);
    if (place.empty()) {
        place = (fileName && *fileName ? std::string(fileName) + ", " : std::string()) + "line: " + std::to_string(line);
    }
    return place;
}

void JXBaseScriptContext::reportOutOfMemory()
{
    debugLog("JS Log Error: %s", "Out of Memory");
    sendToMessageHook("E: Out of Memory");
}

void JXBaseScriptContext::sendToMessageHook(const std::string& text) const
{
    if (m_messageHook) {
        m_messageHook(text);
    }
}
