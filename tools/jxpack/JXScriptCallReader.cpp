#include "JXScriptCallReader.h"

#include "JXScriptConversion.h"
#include "JXScriptRuntime.h"

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsapi.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace {

// Walks the syntax tree that Reflect.parse makes of `source` and gives, for each call of one of
// `methods`, four strings: the method, the name it is called on ("" for anything else), "none",
// "text" or "other" for its first argument, and the literal's text. Null when the source does not
// parse. The calls come in the order of the source; a template literal without a substitution is
// a plain string literal in the tree.
constexpr const char* kCallWalker = R"js((function (source, methods) {
    var tree;
    try {
        tree = Reflect.parse(source, { loc: false });
    } catch (e) {
        return null;
    }
    var found = [];
    var pending = [tree];
    while (pending.length > 0) {
        var node = pending.pop();
        if ((node.type === "CallExpression" || node.type === "OptionalCallExpression") &&
            (node.callee.type === "MemberExpression" || node.callee.type === "OptionalMemberExpression")) {
            var callee = node.callee;
            var name = !callee.computed ? callee.property.name
                : callee.property.type === "Literal" && typeof callee.property.value === "string"
                    ? callee.property.value : null;
            if (name !== null && methods.indexOf(name) >= 0) {
                var first = node.arguments[0];
                var isText = first !== undefined && first.type === "Literal" && typeof first.value === "string";
                found.push(name, callee.object.type === "Identifier" ? callee.object.name : "",
                           first === undefined ? "none" : isText ? "text" : "other", isText ? first.value : "");
            }
        }
        var children = [];
        for (var key in node) {
            var value = node[key];
            if (value !== null && typeof value === "object") {
                children.push(value);
            }
        }
        while (children.length > 0) {
            pending.push(children.pop());
        }
    }
    return found;
}))js";

const JSClass kCallReaderGlobalClass = {
    "JXScriptCallReader", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The engine warns of some sources it parses ("unreachable code after return statement"): the
// player logs those when it runs the game, the packer has nothing to say of them.
void ignoreScriptWarning(JSContext*, JSErrorReport*) {}

}  // namespace

struct JXScriptCallReader::Engine {
    explicit Engine(JSContext* context) : cx(context), global(context), walker(context), methods(context) {}

    JSContext* cx;
    JS::PersistentRootedObject global;
    JS::PersistentRootedValue walker;
    JS::PersistentRootedObject methods;
};

JXScriptCallReader::JXScriptCallReader(std::vector<std::string> methods) : m_methods(std::move(methods)) {}

JXScriptCallReader::~JXScriptCallReader() = default;

bool JXScriptCallReader::ready()
{
    if (m_engine || m_engineFailed) {
        return m_engine != nullptr;
    }
    m_engineFailed = true;
    JSContext* cx = nullptr;
    try {
        cx = JXScriptRuntime::getInstance()->getRuntime();
    } catch (const std::exception&) {
        return false;
    }
    if (!cx) {
        return false;
    }
    auto engine = std::make_unique<Engine>(cx);
    engine->global = JS_NewGlobalObject(cx, &kCallReaderGlobalClass, nullptr, JS::FireOnNewGlobalHook, JS::RealmOptions());
    if (!engine->global) {
        JS_ClearPendingException(cx);
        return false;
    }
    JSAutoRealm realm(cx, engine->global);
    JS::SourceText<mozilla::Utf8Unit> walkerSource;
    const std::string_view walkerText(kCallWalker);
    JS::CompileOptions options(cx);
    options.setFileAndLine("JXScriptCallReader", 1);
    JS::RootedValue walker(cx);
    bool made = JS::InitRealmStandardClasses(cx) && JS_InitReflectParse(cx, engine->global) &&
                walkerSource.init(cx, walkerText.data(), walkerText.size(), JS::SourceOwnership::Borrowed) &&
                JS::Evaluate(cx, options, walkerSource, &walker) && walker.isObject();
    JS::RootedObject methods(cx, made ? JS::NewArrayObject(cx, m_methods.size()) : nullptr);
    made = made && methods;
    for (std::size_t i = 0; made && i < m_methods.size(); ++i) {
        JS::RootedString name(cx, newScriptString(cx, m_methods[i]));
        made = name && JS_SetElement(cx, methods, static_cast<std::uint32_t>(i), name);
    }
    if (!made) {
        JS_ClearPendingException(cx);
        return false;
    }
    engine->walker = walker;
    engine->methods = methods;
    m_engine = std::move(engine);
    m_engineFailed = false;
    return true;
}

std::optional<std::vector<JXScriptCallReader::Call>> JXScriptCallReader::read(std::string_view source)
{
    if (!ready()) {
        return std::nullopt;
    }
    JSContext* cx = m_engine->cx;
    JSAutoRealm realm(cx, m_engine->global);
    const std::u16string text = widenSourceText(source);
    JS::RootedValueArray<2> arguments(cx);
    JS::RootedString sourceString(cx, JS_NewUCStringCopyN(cx, text.data(), text.size()));
    if (!sourceString) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    arguments[0].setString(sourceString);
    arguments[1].setObject(*m_engine->methods);
    JS::RootedValue result(cx);
    const JS::WarningReporter warningReporter = JS::SetWarningReporter(cx, ignoreScriptWarning);
    bool called = false;
    {
        const JXScriptRuntime::ScriptCall call;
        called = JS_CallFunctionValue(cx, m_engine->global, m_engine->walker, arguments, &result);
    }
    JS::SetWarningReporter(cx, warningReporter);
    if (!called || !result.isObject()) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    JS::RootedObject found(cx, &result.toObject());
    std::uint32_t length = 0;
    if (!JS::GetArrayLength(cx, found, &length)) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    std::vector<Call> calls;
    JS::RootedValue item(cx);
    JS::RootedString itemText(cx);
    const auto element = [&](std::uint32_t index) {
        if (!JS_GetElement(cx, found, index, &item) || !item.isString()) {
            JS_ClearPendingException(cx);
            return std::string();
        }
        itemText = item.toString();
        return scriptStringToText(cx, itemText);
    };
    for (std::uint32_t i = 0; i + 3 < length; i += 4) {
        Call call;
        call.method = element(i);
        call.object = element(i + 1);
        const std::string argument = element(i + 2);
        call.argument = argument == "none" ? Call::Argument::kNone
                        : argument == "text" ? Call::Argument::kText
                                             : Call::Argument::kOther;
        call.text = element(i + 3);
        calls.push_back(std::move(call));
    }
    return calls;
}
