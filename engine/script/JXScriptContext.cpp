#include "JXScriptContext.h"

#include "JXComponentScript.h"
#include "JXDebugLog.h"
#include "JXModelComponentScript.h"
#include "JXScriptAds.h"
#include "JXScriptAnimation.h"
#include "JXScriptAnimationComponent.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptAssetModel.h"
#include "JXScriptBackgroundMusic.h"
#include "JXScriptButton.h"
#include "JXScriptCamera.h"
#include "JXScriptClass.h"
#include "JXScriptComponent.h"
#include "JXScriptComponentCollision.h"
#include "JXScriptComponentLabel.h"
#include "JXScriptComponentPhysics3D.h"
#include "JXScriptComponentScript.h"
#include "JXScriptComponentSound.h"
#include "JXScriptComponentTrail.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"
#include "JXScriptEntityModel.h"
#include "JXScriptImage.h"
#include "JXScriptKeyframeAnimation.h"
#include "JXScriptKeyframeAnimationModel.h"
#include "JXScriptInput.h"
#include "JXScriptLabel.h"
#include "JXScriptLevelSector.h"
#include "JXScriptLinker.h"
#include "JXScriptMat4.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModel3D.h"
#include "JXScriptNode.h"
#include "JXScriptPerlinNoise.h"
#include "JXScriptPhysicsWorld.h"
#include "JXScriptPointLight.h"
#include "JXScriptQuaternion.h"
#include "JXScriptScene.h"
#include "JXScriptScenePath.h"
#include "JXScriptRuntime.h"
#include "JXScriptSoundModel.h"
#include "JXScriptSpotLight.h"
#include "JXScriptSpriteModel.h"
#include "JXScriptSubScene.h"
#include "JXScriptSun.h"
#include "JXScriptSyntaxTree.h"
#include "JXScriptSystem.h"
#include "JXScriptTileSheetModel.h"
#include "JXScriptUi.h"
#include "JXScriptWrapperReader.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Object.h>
#include <js/SourceText.h>
#include <js/ValueArray.h>
#include <js/Warnings.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kScriptCacheBuckets = 8;
constexpr float kScriptCacheMaxLoad = 1.0f;

// What a hook returned instead of a text, for the log line that says why the save kept nothing.
const char* settingsResultKind(const JS::Value& value)
{
    if (value.isUndefined()) return "nothing (undefined)";
    if (value.isNull()) return "null";
    if (value.isBoolean()) return "a boolean";
    if (value.isNumber()) return "a number";
    if (value.isObject()) return "an object";
    return "a value that is not a text";
}

// The text around a component's script: the script runs as the body of a function that gives it
// its "component" and, once the script's own text has run to its end, hands the hooks it defines
// to that component and returns it in an array of one, which no return in the script gives. The
// tail begins on a line of its own, after the script's last line (which may end in a comment), so
// that the script's lines keep their numbers.
constexpr std::string_view kComponentScriptHead = "function root() { var component = new ComponentScript();";
constexpr std::string_view kComponentScriptTail =
    "\n"
    "if (typeof init === \"function\") { component.init = init; }"
    "if (typeof start === \"function\") { component.start = start; }"
    "if (typeof onRemove === \"function\") { component.onRemove = onRemove; }"
    "if (typeof update === \"function\") { component.update = update; }"
    "if (typeof signal === \"function\") { component.signal = signal; }"
    "return [component]; } root();";
static_assert(kComponentScriptHead.substr(9, 4) == JXScriptContext::kComponentScriptWrapperName &&
              kComponentScriptTail.ends_with(" root();"));

// The lines of the script's own text, the last of them its last line in the compiled text: one
// more than its line terminators (LF, CR LF, a lone CR, U+2028, U+2029). A CR that ends the
// script makes one terminator with the tail's LF.
unsigned scriptLineCount(std::u16string_view script)
{
    unsigned line = 1;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char16_t c = script[i];
        if (c == u'\n' || c == u'\u2028' || c == u'\u2029' ||
            (c == u'\r' && i + 1 < script.size() && script[i + 1] != u'\n')) {
            ++line;
        }
    }
    return line;
}

// While a component's script compiles: the engine's warnings, but for those about the text the
// player appends (a return that ends the script leaves the tail "unreachable").
struct ComponentCompileWarnings {
    JS::WarningReporter next = nullptr;
    unsigned lastScriptLine = 0;
};
ComponentCompileWarnings* s_compileWarnings = nullptr;

void filterComponentCompileWarning(JSContext* cx, JSErrorReport* report)
{
    ComponentCompileWarnings& warnings = *s_compileWarnings;
    if (report->lineno > warnings.lastScriptLine) {
        return;
    }
    if (warnings.next) {
        warnings.next(cx, report);
    }
}

using InstallClass = bool (*)(JSContext* cx, JS::Handle<JSObject*> global);

// Every script class, in the order the global object receives them.
constexpr InstallClass kClassInstallers[] = {
    installComponentClass,
    installEntityClass,
    installSceneClass,
    installComponentScriptClass,
    installMat4Class,
    installQuaternionClass,
    installComponentPhysics3DClass,
    installModel3DClass,
    installComponentLabelClass,
    installComponentTrailClass,
    installComponentCollisionClass,
    installNodeClass,
    installCameraClass,
    installScenePathClass,
    installAnimationClass,
    installAnimationModelClass,
    installSystemClass,
    installAdsClass,
    installButtonClass,
    installImageClass,
    installUiClass,
    installLinkerClass,
    installPhysicsWorldClass,
    installMeshModelClass,
    installAnimationComponentClass,
    installAssetModelClass,
    installLabelClass,
    installSunClass,
    installPointLightClass,
    installSpotLightClass,
    installInputClass,
    installKeyframeAnimationModelClass,
    installKeyframeAnimationClass,
    installSubSceneClass,
    installComponentSoundClass,
    installLevelSectorClass,
    installSpriteModelClass,
    installTileSheetModelClass,
    installPerlinNoiseClass,
    installSoundModelClass,
    installBackgroundMusicClass,
    installEntityModelClass,
};
static_assert(std::size(kClassInstallers) == 42);

} // namespace

JXScriptContext::JXScriptContext() : m_scripts(kScriptCacheBuckets)
{
    m_scripts.max_load_factor(kScriptCacheMaxLoad);
    installClasses();
    init();
    JXPSettingsScriptHooks::install(this);
}

JXScriptContext::~JXScriptContext()
{
    if (&JXPSettingsScriptHooks::get() == this) {
        JXPSettingsScriptHooks::install(nullptr);
    }
    clear();
}

void JXScriptContext::installClasses()
{
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    for (InstallClass install : kClassInstallers) {
        install(cx, getGlobalObject());
    }
}

std::string JXScriptContext::componentScriptSource(const std::string& script)
{
    // A byte-order mark before the script (a file saved with one) would land inside the wrapper.
    std::string source(kComponentScriptHead);
    source += withoutByteOrderMark(script);
    source += kComponentScriptTail;
    return source;
}

std::string JXScriptContext::componentScriptOpenSource(const std::string& script)
{
    std::string source(kComponentScriptHead);
    source += withoutByteOrderMark(script);
    return source;
}

void JXScriptContext::clear()
{
    m_scripts.clear();
    m_scripts.rehash(kScriptCacheBuckets);
}

bool JXScriptContext::reportErrorOfTheWrapper(JSContext* cx, const JS::ReadOnlyCompileOptions& options,
                                              const std::string& script, const char* fileName)
{
    JS::RootedValue error(cx);
    if (!JS_GetPendingException(cx, &error) || !error.isObject()) {
        return false;
    }
    JS::RootedObject errorObject(cx, &error.toObject());
    const JSErrorReport* report = JS_ErrorFromException(cx, errorObject);
    if (!report) {
        return false;
    }
    const bool unexpectedToken = report->errorNumber == JSMSG_UNEXPECTED_TOKEN;
    unsigned line = report->lineno;
    JS::ExceptionStack first(cx);
    if (!JS::StealPendingExceptionStack(cx, &first)) {
        return false;
    }
    // A } that closes no { at the top level, after one of the script's that closed the wrapper's
    // function, is named by the compiler on the token before it: the syntax tree parser names it
    // on its own line (JXScriptSyntaxTree), from where the lines before it are read below.
    if (unexpectedToken) {
        const std::optional<JXScriptSyntaxTree::Error> treeError =
            JXScriptSyntaxTree::parseError(cx, widenSourceText(componentScriptSource(script)));
        if (treeError && treeError->number == JSMSG_GARBAGE_AFTER_INPUT) {
            line = treeError->line;
        }
    }
    if (line < 2) {
        JS::SetPendingExceptionStack(cx, first);
        return false;
    }
    // An error in the text after the script: the script ended inside something it left open (a
    // comment, a template, a bracket, an expression), which the engine closed on the player's text
    // and named it ("expected expression, got keyword 'if'"). Without that text the source ends
    // where the script does, and the engine names what the script left open ("got end of
    // script"). An error in the script's own text may follow a brace of the script that closed
    // the wrapper's function ("return not in function" for a return after it): the script's lines
    // before the error then compile alone. Either source that compiles has such a brace, on the
    // line where the engine's syntax tree ends the wrapper's function.
    const bool past = line > scriptLastLine(script);
    const std::string openSource =
        componentScriptOpenSource(past ? script : std::string(scriptTextBeforeLine(script, line)));
    const std::u16string text = widenSourceText(openSource);
    JS::SourceText<char16_t> source;
    ComponentCompileWarnings warnings;  // none of its warnings: the first compile gave them
    warnings.next = JS::SetWarningReporter(cx, filterComponentCompileWarning);
    s_compileWarnings = &warnings;
    const bool compiled = source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed) &&
                          JS::Compile(cx, options, source);
    s_compileWarnings = nullptr;
    JS::SetWarningReporter(cx, warnings.next);
    if (compiled) {
        JS_ClearPendingException(cx);
        reportError("the script has a } that closes no { of its own", fileName, wrapperReader().wrapperEndLine(openSource));
        return true;
    }
    if (!past) {
        JS_ClearPendingException(cx);
    }
    if (!JS_IsExceptionPending(cx)) {
        JS::SetPendingExceptionStack(cx, first);
    }
    return false;
}

JSScript* JXScriptContext::compiledScript(const std::shared_ptr<JXModelComponentScript>& model)
{
    auto cached = m_scripts.find(model);
    if (cached != m_scripts.end()) {
        return cached->second.script->get();
    }
    JSContext* cx = getJsContext();
    const std::u16string text = widenSourceText(componentScriptSource(model->getScript()));
    JS::SourceText<char16_t> source;
    // The file name leads error reports back to the model (JXBaseScriptContext::reportError).
    const std::string fileName = std::to_string(static_cast<std::uint32_t>(model->getId()));
    JS::CompileOptions options(cx);
    options.setFileAndLine(fileName.c_str(), 1);
    // Every function compiled now, so that the engine's warnings about the script come while the
    // filter below knows which lines are the script's (a lazy function warns when first called).
    options.setForceFullParse();
    JS::RootedScript script(cx);
    if (source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed)) {
        const std::size_t head = kComponentScriptHead.size();
        const std::size_t tail = kComponentScriptTail.size();
        ComponentCompileWarnings warnings;
        warnings.lastScriptLine = scriptLineCount(std::u16string_view(text).substr(head, text.size() - head - tail));
        warnings.next = JS::SetWarningReporter(cx, filterComponentCompileWarning);
        s_compileWarnings = &warnings;
        script = JS::Compile(cx, options, source);
        s_compileWarnings = nullptr;
        JS::SetWarningReporter(cx, warnings.next);
    }
    if (!script) {
        // The engine leaves a syntax error pending: it goes to the log as every script error does.
        if (!reportErrorOfTheWrapper(cx, options, model->getScript(), fileName.c_str())) {
            JXScriptRuntime::reportCallResult(cx, false);
        }
        debugLog("[JSAPI] ComponentScript compiling error");
        return nullptr;
    }
    ++m_compileCount;
    m_scripts.emplace(model, CompiledScript{std::make_unique<JS::PersistentRooted<JSScript*>>(cx, script)});
    return script;
}

JXComponentScript* JXScriptContext::createComponentScript(const std::shared_ptr<JXModelComponentScript>& model)
{
    if (!model) {
        return nullptr;
    }
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    JS::RootedScript script(cx, compiledScript(model));
    if (!script) {
        return nullptr;
    }
    JS::RootedValue result(cx);
    const JXScriptRuntime::ScriptCall call;
    if (!JS_ExecuteScript(cx, script, &result)) {
        const bool failed = JS_IsExceptionPending(cx);
        JXScriptRuntime::reportCallResult(cx, false);
        if (!failed && JXScriptRuntime::wasLastCallStopped()) {
            // Stopped because the player is closing: the stop has its own line.
            return nullptr;
        }
        std::string stopFile;
        unsigned stopLine = 0;
        if (!failed && JXScriptRuntime::lastSilentStop(stopFile, stopLine)) {
            // A call at the script's top level ended it without an error (component.entity(),
            // whose component joins its entity only after this run): the author needs the place,
            // and what ended it when the call said.
            const std::string& why = JXScriptRuntime::lastSilentStopReason();
            const std::string text = "the script's top level ended there without an error, and none of its hooks "
                                     "will run" + (why.empty() ? std::string() : " (" + why + ")");
            reportError(text.c_str(), stopFile.c_str(), stopLine);
        }
        debugLog("[JSAPI] ComponentScript execution error");
        return nullptr;
    }
    // A script that returns its own component at its top level has that component, with the
    // hooks it set on it itself, as the wrapper always gave it; only its top-level functions are
    // not taken.
    const bool returnedComponent = result.isObject() && componentScriptWrapperClass().isClassOf(&result.toObject());
    bool reachedEnd = false;
    if (!returnedComponent && (!result.isObject() || !JS::IsArrayObject(cx, result, &reachedEnd) || !reachedEnd)) {
        JS_ClearPendingException(cx);
        reportEarlyReturn(model);
        return nullptr;
    }
    if (!returnedComponent) {
        JS::RootedObject taken(cx, &result.toObject());
        if (!JS_GetElement(cx, taken, 0, &result) || !result.isObject() ||
            !componentScriptWrapperClass().isClassOf(&result.toObject())) {
            // The script gave "component" another value, or replaced the class.
            JS_ClearPendingException(cx);
            return nullptr;
        }
    }
    // The components the run made are in the autorelease pool: the caller's reference is a new one.
    auto* component = dynamic_cast<JXComponentScript*>(
        JS::GetMaybePtrFromReservedSlot<JXJsObject>(&result.toObject(), 0));
    if (component) {
        component->retain();
    }
    return component;
}

JXScriptWrapperReader& JXScriptContext::wrapperReader()
{
    if (!m_wrapperReader) {
        m_wrapperReader = std::make_unique<JXScriptWrapperReader>(getJsContext());
    }
    return *m_wrapperReader;
}

void JXScriptContext::reportEarlyReturn(const std::shared_ptr<JXModelComponentScript>& model)
{
    auto cached = m_scripts.find(model);
    if (cached == m_scripts.end() || std::exchange(cached->second.earlyReturnLogged, true)) {
        return;
    }
    const std::string& script = model->getScript();
    const std::string source = componentScriptSource(script);
    const unsigned lastLine = scriptLastLine(script);
    const std::string fileName = std::to_string(static_cast<std::uint32_t>(model->getId()));
    // A brace of the script that closes the wrapper leaves the tail in a function the script left
    // open: the source compiles, and the wrapper ends without the tail's array, no return of the
    // script's having ended it.
    if (const unsigned end = wrapperReader().wrapperEndLine(source); end != 0 && end <= lastLine) {
        reportError("the script has a } that closes no { of its own, and none of its hooks will run", fileName.c_str(),
                    end);
        return;
    }
    // Else only a return in the script's own text ends the wrapper without the tail's array: the
    // hooks were never taken. Which return it was the engine does not say; the script's returns
    // outside its functions are where it may have been, and one of them is it.
    const std::vector<unsigned> lines = wrapperReader().topLevelReturnLines(source, lastLine);
    std::string where;
    for (std::size_t i = 0; lines.size() > 1 && i < lines.size(); ++i) {
        where += (i == 0 ? ", on line " : i + 1 < lines.size() ? ", " : " or ") + std::to_string(lines[i]);
    }
    const std::string text = "the script's top level returned before its end (a return outside any function" + where +
                             "), and none of its hooks will run";
    reportError(text.c_str(), fileName.c_str(), lines.size() == 1 ? lines[0] : 0);
}

std::optional<std::string> JXScriptContext::settingsToJson()
{
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    JS::RootedValue result(cx);
    if (!callMethodResult(getGlobalObject(), "SettingsToJSON", JS::HandleValueArray::empty(), &result, false)) {
        return std::nullopt;
    }
    if (!result.isString()) {
        debugLog("[JSAPI] \"SettingsToJSON\" returned %s, not a text: return the text of the values to keep "
                 "(JSON.stringify(GameSettings))",
                 settingsResultKind(result));
        return std::nullopt;
    }
    // The store keeps 8-bit characters: a character beyond them, narrowed, would damage the
    // game's saved text (a zero unit cuts it short), so it is kept as its JSON escape.
    JS::RootedString text(cx, result.toString());
    return scriptStringToEscapedText(cx, text);
}

bool JXScriptContext::jsonToSettings(const std::string& json)
{
    JSContext* cx = getJsContext();
    JSAutoRealm realm(cx, getGlobalObject());
    JS::RootedValueArray<1> arguments(cx);
    JSString* text = newScriptString(cx, json);
    if (!text) {
        return true;
    }
    arguments[0].setString(text);
    callMethod(getGlobalObject(), "JSONToSettings", arguments, false);
    return !JXScriptRuntime::wasLastCallStopped();
}

void JXScriptContext::resetSettings()
{
    callMethod(getGlobalObject(), "ResetSettings", JS::HandleValueArray::empty(), false);
}
