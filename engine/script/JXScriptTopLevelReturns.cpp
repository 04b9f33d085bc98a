/*
 * Finds the lines of a wrapped script's top-level returns by running a small JavaScript walker
 * over the tree that Reflect.parse makes of the source. The first request builds a private global
 * and compiles the walker there; later requests reuse both. Each request enters that realm, passes
 * the source and the last line of interest, and turns the comma-separated answer into numbers.
 * Engine errors on the way are cleared and end in an empty list, so none stays pending for the
 * caller.
 */
#include "JXScriptTopLevelReturns.h"

#include "JXScriptConversion.h"

#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/GlobalObject.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsapi.h>

#include <charconv>
#include <string_view>

namespace {

// The default class ops let the engine resolve standard classes on this global and trace it during
// collection.
const JSClass kReturnsGlobalClass = {
    "JXScriptTopLevelReturns", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The lines of the returns in the body of the source's first statement, the wrapper function,
// outside the functions in it, up to the last line given: "3,7" (in order, each once); "" for
// none or a source that does not parse.
constexpr const char* kReturnWalker = R"js((function (source, lastLine) {
    var tree;
    try {
        tree = Reflect.parse(source, { loc: true });
    } catch (e) {
        return "";
    }
    var wrapper = tree.body[0];
    if (!wrapper || wrapper.type !== "FunctionDeclaration") {
        return "";
    }
    var lines = [];
    var pending = [wrapper.body];
    while (pending.length > 0) {
        var node = pending.pop();
        if (node.type === "FunctionDeclaration" || node.type === "FunctionExpression" ||
            node.type === "ArrowFunctionExpression") {
            continue;
        }
        if (node.type === "ReturnStatement") {
            var line = node.loc.start.line;
            if (line <= lastLine && lines.indexOf(line) < 0) {
                lines.push(line);
            }
        }
        for (var key in node) {
            var value = node[key];
            if (key === "loc" || value === null || typeof value !== "object") {
                continue;
            }
            var children = Array.isArray(value) ? value : [value];
            for (var i = 0; i < children.length; ++i) {
                if (children[i] !== null && typeof children[i] === "object" && typeof children[i].type === "string") {
                    pending.push(children[i]);
                }
            }
        }
    }
    return lines.sort(function (a, b) { return a - b; }).join(",");
}))js";

// The engine warns of some sources it parses ("unreachable code after return statement"): the
// script's own compilation has said so already.
void ignoreReturnWalkerWarning(JSContext*, JSErrorReport*) {}

}  // namespace

JXScriptTopLevelReturns::JXScriptTopLevelReturns(JSContext* cx) : m_cx(cx) {}

// Destroying the object drops both persistent roots, after which the collector may free the global
// and the walker.
JXScriptTopLevelReturns::~JXScriptTopLevelReturns() = default;

bool JXScriptTopLevelReturns::ready()
{
    // A failed setup is remembered as well as a finished one: it is not tried again for the life
    // of this object.
    if (m_walker || m_failed) {
        return m_walker != nullptr;
    }
    // Set before the work starts so that every early return below leaves the failure recorded;
    // only the last step takes it back.
    m_failed = true;
    JS::RootedObject global(m_cx, JS_NewGlobalObject(m_cx, &kReturnsGlobalClass, nullptr, JS::FireOnNewGlobalHook,
                                                      JS::RealmOptions()));
    if (!global) {
        JS_ClearPendingException(m_cx);
        return false;
    }
    // Initialising the classes and evaluating the walker act on the current realm, so the new
    // global's realm must be entered first.
    JSAutoRealm realm(m_cx, global);
    const std::string_view walkerText(kReturnWalker);
    JS::SourceText<mozilla::Utf8Unit> walkerSource;
    JS::CompileOptions options(m_cx);
    options.setFileAndLine("JXScriptTopLevelReturns", 1);
    JS::RootedValue walker(m_cx);
    // The order matters: JS_InitReflectParse adds parse to the Reflect object that the standard
    // classes provide. The text is a literal that outlives the call, hence Borrowed. Its outer
    // parentheses make it an expression, so evaluating it yields the function itself.
    if (!JS::InitRealmStandardClasses(m_cx) || !JS_InitReflectParse(m_cx, global) ||
        !walkerSource.init(m_cx, walkerText.data(), walkerText.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(m_cx, options, walkerSource, &walker) || !walker.isObject()) {
        JS_ClearPendingException(m_cx);
        return false;
    }
    // The rooted locals end with this scope; persistent roots keep both things alive, and up to
    // date if the collector moves them, between calls.
    m_global = std::make_unique<JS::PersistentRootedObject>(m_cx, global);
    m_walker = std::make_unique<JS::PersistentRootedValue>(m_cx, walker);
    m_failed = false;
    return true;
}

std::vector<unsigned> JXScriptTopLevelReturns::lines(const std::string& source, unsigned lastScriptLine)
{
    std::vector<unsigned> found;
    if (!ready()) {
        return found;
    }
    JSAutoRealm realm(m_cx, *m_global);
    const std::u16string text = widenSourceText(source);
    JS::RootedValueArray<2> arguments(m_cx);
    JSString* sourceString = JS_NewUCStringCopyN(m_cx, text.data(), text.size());
    if (!sourceString) {
        JS_ClearPendingException(m_cx);
        return found;
    }
    arguments[0].setString(sourceString);
    arguments[1].setNumber(lastScriptLine);
    JS::RootedValue result(m_cx);
    const JS::WarningReporter warningReporter = JS::SetWarningReporter(m_cx, ignoreReturnWalkerWarning);
    const bool called = JS::Call(m_cx, JS::UndefinedHandleValue, *m_walker, arguments, &result);
    // Put back before the result is looked at, so that no return path leaves the context with the
    // silent reporter.
    JS::SetWarningReporter(m_cx, warningReporter);
    if (!called || !result.isString()) {
        JS_ClearPendingException(m_cx);
        return found;
    }
    JS::RootedString resultString(m_cx, result.toString());
    const std::string list = scriptStringToEscapedText(m_cx, resultString);
    // For "3,7" the first pass reads 3, stops at offset 1 and resumes at 2, past the comma; the
    // second reads 7, and start becomes 4, beyond the size of 3. An empty answer skips the loop.
    for (std::size_t start = 0; start < list.size();) {
        unsigned line = 0;
        const auto [end, error] = std::from_chars(list.data() + start, list.data() + list.size(), line);
        if (error != std::errc()) {
            break;
        }
        found.push_back(line);
        start = static_cast<std::size_t>(end - list.data()) + 1;
    }
    return found;
}
