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
//
// A method taken off its object is called with no object, and the player's functions then look
// nothing up ("null reference"): `var make = scene.create; make("crate")` is no call. A name bound
// to the method with its own object is one, read narrowly so that it is never a guess:
// `var make = scene.create.bind(scene)` (or let, const), declared directly in a function's body or
// at the top of the script, the name bound nowhere else in the source and used only as the callee
// of calls, which count where that declaration is in scope and when their first argument is a
// string literal. A `with` statement or a direct `eval` anywhere makes no alias sure.
constexpr const char* kCallWalker = R"js((function (source, methods) {
    var tree;
    try {
        tree = Reflect.parse(source, { loc: false });
    } catch (e) {
        return null;
    }
    function isCall(node) {
        return node.type === "CallExpression" || node.type === "OptionalCallExpression";
    }
    function isMember(node) {
        return node.type === "MemberExpression" || node.type === "OptionalMemberExpression";
    }
    function isFunction(node) {
        return node.type === "FunctionDeclaration" || node.type === "FunctionExpression" ||
               node.type === "ArrowFunctionExpression";
    }
    // The name a member expression reads: object.name or object["name"]; null for any other.
    function memberName(member) {
        return !member.computed ? member.property.name
            : member.property.type === "Literal" && typeof member.property.value === "string"
                ? member.property.value : null;
    }
    function record(method, object, first) {
        var isText = first !== undefined && first.type === "Literal" && typeof first.value === "string";
        return [method, object, first === undefined ? "none" : isText ? "text" : "other", isText ? first.value : ""];
    }
    // object.method.bind(object) of a method read: { method, object }, or null.
    function boundMethod(init) {
        if (!init || !isCall(init) || !isMember(init.callee) || memberName(init.callee) !== "bind" ||
            init.arguments.length !== 1 || !isMember(init.callee.object)) {
            return null;
        }
        var read = init.callee.object;
        var method = memberName(read);
        var receiver = init.arguments[0];
        if (method === null || methods.indexOf(method) < 0 || read.object.type !== "Identifier" ||
            receiver.type !== "Identifier" || receiver.name !== read.object.name) {
            return null;
        }
        return { method: method, object: read.object.name };
    }
    // The function whose body holds the declaration of this declarator directly, null for one at
    // the script's top, undefined for one anywhere else (a block, a loop's head).
    function declaringScope(declarator) {
        var declaration = declarator.parent;
        var holder = declaration.parent;
        if (holder.node.type === "Program") {
            return null;
        }
        var owner = holder.parent;
        return holder.node.type === "BlockStatement" && holder.key === "body" && owner !== null &&
               isFunction(owner.node) ? owner.node : undefined;
    }
    var found = [];            // records of member calls, and { alias, call, functions } to resolve
    var aliases = new Map();   // name -> { method, object, scope, count }
    var otherUses = new Set(); // names used other than as an alias's declaration or a call's callee
    var sure = true;
    var pending = [{ node: tree, parent: null, key: null, functions: [] }];
    while (pending.length > 0) {
        var entry = pending.pop();
        var node = entry.node;
        var parent = entry.parent !== null ? entry.parent.node : null;
        if (isCall(node) && isMember(node.callee)) {
            var name = memberName(node.callee);
            if (name !== null && methods.indexOf(name) >= 0) {
                found.push(record(name, node.callee.object.type === "Identifier" ? node.callee.object.name : "",
                                  node.arguments[0]));
            }
        } else if (isCall(node) && node.callee.type === "Identifier") {
            if (node.callee.name === "eval") {
                sure = false;
            }
            found.push({ alias: node.callee.name, call: node, functions: entry.functions });
        } else if (node.type === "WithStatement") {
            sure = false;
        } else if (node.type === "Identifier") {
            var bound = parent.type === "VariableDeclarator" && entry.key === "id" ? boundMethod(parent.init) : null;
            var scope = bound !== null ? declaringScope(entry.parent) : undefined;
            if (scope !== undefined) {
                var alias = aliases.get(node.name);
                if (alias === undefined) {
                    aliases.set(node.name, { method: bound.method, object: bound.object, scope: scope, count: 1 });
                } else {
                    alias.count++;
                }
            } else if (!(isCall(parent) && entry.key === "callee") &&
                       !((isMember(parent) || parent.type === "Property") && !parent.computed &&
                         entry.key === (parent.type === "Property" ? "key" : "property"))) {
                otherUses.add(node.name);
            }
        }
        var functions = isFunction(node) ? entry.functions.concat([node]) : entry.functions;
        var children = [];
        for (var key in node) {
            var value = node[key];
            if (value === null || typeof value !== "object") {
                continue;
            }
            var items = Array.isArray(value) ? value : [value];
            for (var i = 0; i < items.length; ++i) {
                if (items[i] !== null && typeof items[i] === "object") {
                    children.push({ node: items[i], parent: entry, key: key, functions: functions });
                }
            }
        }
        while (children.length > 0) {
            pending.push(children.pop());
        }
    }
    var calls = [];
    for (var j = 0; j < found.length; ++j) {
        var item = found[j];
        if (Array.isArray(item)) {
            calls.push.apply(calls, item);
            continue;
        }
        var known = aliases.get(item.alias);
        var first = item.call.arguments[0];
        if (sure && known !== undefined && known.count === 1 && !otherUses.has(item.alias) &&
            (known.scope === null || item.functions.indexOf(known.scope) >= 0) &&
            first !== undefined && first.type === "Literal" && typeof first.value === "string") {
            calls.push.apply(calls, record(known.method, known.object, first));
        }
    }
    return calls;
}))js";

// Gives, for the script `source`, three strings per definition: "declared" and the name and line of
// each function declared directly in the body of the top-level function named `within`, or
// "component" and the name and line of each assignment to a member of `component`; and "end",
// `within` and the line of the brace that closes that function. Null when the source does not
// parse.
constexpr const char* kDefinitionWalker = R"js((function (source, within) {
    var tree;
    try {
        tree = Reflect.parse(source, { loc: true });
    } catch (e) {
        return null;
    }
    var found = [];
    tree.body.forEach(function (top) {
        if (top.type === "FunctionDeclaration" && top.id !== null && top.id.name === within) {
            top.body.body.forEach(function (node) {
                if (node.type === "FunctionDeclaration" && node.id !== null) {
                    found.push("declared", node.id.name, String(node.loc.start.line));
                }
            });
            found.push("end", within, String(top.loc.end.line));
        }
    });
    var pending = [tree];
    while (pending.length > 0) {
        var node = pending.pop();
        if (node.type === "AssignmentExpression" && node.left.type === "MemberExpression" &&
            node.left.object.type === "Identifier" && node.left.object.name === "component") {
            var name = !node.left.computed ? node.left.property.name
                : node.left.property.type === "Literal" && typeof node.left.property.value === "string"
                    ? node.left.property.value : null;
            if (name !== null) {
                found.push("component", name, String(node.loc.start.line));
            }
        }
        for (var key in node) {
            var value = node[key];
            if (key === "loc" || value === null || typeof value !== "object") {
                continue;
            }
            var items = Array.isArray(value) ? value : [value];
            for (var i = items.length - 1; i >= 0; --i) {
                if (items[i] !== null && typeof items[i] === "object") {
                    pending.push(items[i]);
                }
            }
        }
    }
    return found;
}))js";

// Gives, for the script `source`, the line and message of the syntax error that keeps it from
// compiling, as two strings; null when it parses.
constexpr const char* kSyntaxErrorWalker = R"js((function (source) {
    try {
        Reflect.parse(source, { source: "script", line: 1 });
    } catch (e) {
        if (e instanceof SyntaxError) {
            return [String(e.lineNumber), String(e.message)];
        }
    }
    return null;
}))js";

const JSClass kCallReaderGlobalClass = {
    "JXScriptCallReader", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The engine warns of some sources it parses ("unreachable code after return statement"): the
// player logs those when it runs the game, the packer has nothing to say of them.
void ignoreScriptWarning(JSContext*, JSErrorReport*) {}

}  // namespace

struct JXScriptCallReader::Engine {
    explicit Engine(JSContext* context)
        : cx(context), global(context), walker(context), definitionWalker(context), syntaxErrorWalker(context),
          methods(context)
    {
    }

    JSContext* cx;
    JS::PersistentRootedObject global;
    JS::PersistentRootedValue walker;
    JS::PersistentRootedValue definitionWalker;
    JS::PersistentRootedValue syntaxErrorWalker;
    JS::PersistentRootedObject methods;
};

JXScriptCallReader::JXScriptCallReader(std::vector<std::string> methods) : m_methods(std::move(methods)) {}

JXScriptCallReader::~JXScriptCallReader()
{
    if (!m_engine) {
        return;
    }
    // The global and its walkers are collected now, so that the readers of one run (a test
    // program packs many games) do not fill the engine's heap.
    JSContext* cx = m_engine->cx;
    m_engine.reset();
    JS_GC(cx);
}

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
    JS::SourceText<mozilla::Utf8Unit> definitionSource;
    const std::string_view definitionText(kDefinitionWalker);
    JS::RootedValue definitionWalker(cx);
    bool made = JS::InitRealmStandardClasses(cx) && JS_InitReflectParse(cx, engine->global) &&
                walkerSource.init(cx, walkerText.data(), walkerText.size(), JS::SourceOwnership::Borrowed) &&
                JS::Evaluate(cx, options, walkerSource, &walker) && walker.isObject() &&
                definitionSource.init(cx, definitionText.data(), definitionText.size(),
                                      JS::SourceOwnership::Borrowed) &&
                JS::Evaluate(cx, options, definitionSource, &definitionWalker) && definitionWalker.isObject();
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
    engine->definitionWalker = definitionWalker;
    engine->methods = methods;
    m_engine = std::move(engine);
    m_engineFailed = false;
    return true;
}

bool JXScriptCallReader::walk(JS::HandleValue walker, std::string_view first, JS::HandleValue second,
                              JS::MutableHandleObject found)
{
    JSContext* cx = m_engine->cx;
    const std::u16string text = widenSourceText(first);
    JS::RootedValueArray<2> arguments(cx);
    JS::RootedString sourceString(cx, JS_NewUCStringCopyN(cx, text.data(), text.size()));
    if (!sourceString) {
        JS_ClearPendingException(cx);
        return false;
    }
    arguments[0].setString(sourceString);
    arguments[1].set(second);
    JS::RootedValue result(cx);
    const JS::WarningReporter warningReporter = JS::SetWarningReporter(cx, ignoreScriptWarning);
    bool called = false;
    {
        const JXScriptRuntime::ScriptCall call;
        called = JS_CallFunctionValue(cx, m_engine->global, walker, arguments, &result);
    }
    JS::SetWarningReporter(cx, warningReporter);
    if (!called || !result.isObject()) {
        JS_ClearPendingException(cx);
        return false;
    }
    found.set(&result.toObject());
    return true;
}

std::string JXScriptCallReader::element(JS::HandleObject found, std::uint32_t index)
{
    JSContext* cx = m_engine->cx;
    JS::RootedValue item(cx);
    if (!JS_GetElement(cx, found, index, &item) || !item.isString()) {
        JS_ClearPendingException(cx);
        return std::string();
    }
    JS::RootedString itemText(cx, item.toString());
    return scriptStringToText(cx, itemText);
}

std::optional<std::vector<JXScriptCallReader::Call>> JXScriptCallReader::read(std::string_view source)
{
    if (!ready()) {
        return std::nullopt;
    }
    JSContext* cx = m_engine->cx;
    JSAutoRealm realm(cx, m_engine->global);
    JS::RootedValue methods(cx, JS::ObjectValue(*m_engine->methods));
    JS::RootedObject found(cx);
    std::uint32_t length = 0;
    if (!walk(m_engine->walker, source, methods, &found) || !JS::GetArrayLength(cx, found, &length)) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    std::vector<Call> calls;
    for (std::uint32_t i = 0; i + 3 < length; i += 4) {
        Call call;
        call.method = element(found, i);
        call.object = element(found, i + 1);
        const std::string argument = element(found, i + 2);
        call.argument = argument == "none" ? Call::Argument::kNone
                        : argument == "text" ? Call::Argument::kText
                                             : Call::Argument::kOther;
        call.text = element(found, i + 3);
        calls.push_back(std::move(call));
    }
    return calls;
}

std::optional<std::vector<JXScriptCallReader::Definition>> JXScriptCallReader::readDefinitions(std::string_view source,
                                                                                               std::string_view within,
                                                                                               unsigned* withinEnd)
{
    if (withinEnd) {
        *withinEnd = 0;
    }
    if (!ready()) {
        return std::nullopt;
    }
    JSContext* cx = m_engine->cx;
    JSAutoRealm realm(cx, m_engine->global);
    const std::u16string withinText = widenSourceText(within);
    JS::RootedValue withinName(cx);
    JSString* withinString = JS_NewUCStringCopyN(cx, withinText.data(), withinText.size());
    if (!withinString) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    withinName.setString(withinString);
    JS::RootedObject found(cx);
    std::uint32_t length = 0;
    if (!walk(m_engine->definitionWalker, source, withinName, &found) || !JS::GetArrayLength(cx, found, &length)) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    std::vector<Definition> definitions;
    for (std::uint32_t i = 0; i + 2 < length; i += 3) {
        const std::string kind = element(found, i);
        const auto line = static_cast<unsigned>(std::stoul("0" + element(found, i + 2)));
        if (kind == "end") {
            if (withinEnd) {
                *withinEnd = line;
            }
            continue;
        }
        Definition definition;
        definition.kind = kind == "declared" ? Definition::Kind::kDeclared : Definition::Kind::kOnComponent;
        definition.name = element(found, i + 1);
        definition.line = line;
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

std::optional<JXScriptCallReader::SyntaxError> JXScriptCallReader::syntaxError(std::string_view source)
{
    if (!ready()) {
        return std::nullopt;
    }
    JSContext* cx = m_engine->cx;
    JSAutoRealm realm(cx, m_engine->global);
    // Made on the first use: most games' scripts all compile.
    if (m_engine->syntaxErrorWalker.isUndefined()) {
        JS::SourceText<mozilla::Utf8Unit> walkerSource;
        const std::string_view walkerText(kSyntaxErrorWalker);
        JS::CompileOptions options(cx);
        options.setFileAndLine("JXScriptCallReader", 1);
        JS::RootedValue walker(cx);
        if (!walkerSource.init(cx, walkerText.data(), walkerText.size(), JS::SourceOwnership::Borrowed) ||
            !JS::Evaluate(cx, options, walkerSource, &walker) || !walker.isObject()) {
            JS_ClearPendingException(cx);
            return std::nullopt;
        }
        m_engine->syntaxErrorWalker = walker;
    }
    JS::RootedObject found(cx);
    // The walker gives null (no object) for a source that parses.
    if (!walk(m_engine->syntaxErrorWalker, source, JS::UndefinedHandleValue, &found)) {
        return std::nullopt;
    }
    SyntaxError error;
    error.line = static_cast<unsigned>(std::stoul("0" + element(found, 0)));
    error.message = element(found, 1);
    return error;
}
