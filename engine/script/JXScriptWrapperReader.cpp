/*
 * Answers two questions about a script's wrapper function from one parse tree: which lines hold
 * its top-level returns, and which line holds its closing brace. Both public methods go through
 * walk, which has ready build the private global and the compiled JavaScript walker on first use,
 * then calls the walker and hands back its text. A flag selects the question, and each method
 * converts the text to numbers itself. Failures come back as empty text, which the methods turn
 * into an empty list or 0.
 */
#include "JXScriptWrapperReader.h"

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

// JSCLASS_GLOBAL_FLAGS reserves the slots the engine needs in a global object; a class without
// them cannot serve as one.
const JSClass kWrapperReaderGlobalClass = {
    "JXScriptWrapperReader", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// Of the source's first statement, the wrapper function: the line of its closing brace ("12")
// when endLine is true, else the lines of the returns in its body outside the functions in it, up
// to the last line given ("3,7": in order, each once). "" for none or a source that does not parse.
constexpr const char* kWrapperWalker = R"js((function (source, lastLine, endLine) {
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
    if (endLine) {
        return String(wrapper.loc.end.line);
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
void ignoreWrapperWalkerWarning(JSContext*, JSErrorReport*) {}

}  // namespace

// Only stores the context; a reader that is never asked anything costs no global and no
// compilation.
JXScriptWrapperReader::JXScriptWrapperReader(JSContext* cx) : m_cx(cx) {}

JXScriptWrapperReader::~JXScriptWrapperReader() = default;

bool JXScriptWrapperReader::ready()
{
    // Once m_walker or m_failed is set the answer is fixed, so a failed setup makes every later
    // question come back empty without another attempt.
    if (m_walker || m_failed) {
        return m_walker != nullptr;
    }
    // Assumes failure until the last step, so the early returns need not record it.
    m_failed = true;
    JS::RootedObject global(m_cx, JS_NewGlobalObject(m_cx, &kWrapperReaderGlobalClass, nullptr, JS::FireOnNewGlobalHook,
                                                      JS::RealmOptions()));
    if (!global) {
        JS_ClearPendingException(m_cx);
        return false;
    }
    JSAutoRealm realm(m_cx, global);
    const std::string_view walkerText(kWrapperWalker);
    JS::SourceText<mozilla::Utf8Unit> walkerSource;
    JS::CompileOptions options(m_cx);
    options.setFileAndLine("JXScriptWrapperReader", 1);
    JS::RootedValue walker(m_cx);
    // Each step needs the ones before it: the standard classes supply Reflect, JS_InitReflectParse
    // adds the parse function to it, and only then is the walker's source prepared and evaluated.
    // The result must be an object because it is the function that walk calls later.
    if (!JS::InitRealmStandardClasses(m_cx) || !JS_InitReflectParse(m_cx, global) ||
        !walkerSource.init(m_cx, walkerText.data(), walkerText.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(m_cx, options, walkerSource, &walker) || !walker.isObject()) {
        JS_ClearPendingException(m_cx);
        return false;
    }
    // Both are stored only after every step has worked, so a non-null m_walker implies that
    // m_global is there for walk to enter.
    m_global = std::make_unique<JS::PersistentRootedObject>(m_cx, global);
    m_walker = std::make_unique<JS::PersistentRootedValue>(m_cx, walker);
    m_failed = false;
    return true;
}

// Empty text may mean an engine failure, a source that does not parse, a first statement that is
// no function declaration, or simply no returns; callers cannot tell these apart.
std::string JXScriptWrapperReader::walk(const std::string& source, unsigned lastScriptLine, bool endLine)
{
    if (!ready()) {
        return {};
    }
    // The walker belongs to the private global, so its realm has to be current for the call; the
    // caller's realm returns when this scope ends.
    JSAutoRealm realm(m_cx, *m_global);
    const std::u16string text = widenSourceText(source);
    JS::RootedValueArray<3> arguments(m_cx);
    JSString* sourceString = JS_NewUCStringCopyN(m_cx, text.data(), text.size());
    if (!sourceString) {
        JS_ClearPendingException(m_cx);
        return {};
    }
    // The positions match the walker's parameters: source, lastLine, endLine. When endLine is true
    // the walker answers before it reads lastLine.
    arguments[0].setString(sourceString);
    arguments[1].setNumber(lastScriptLine);
    arguments[2].setBoolean(endLine);
    JS::RootedValue result(m_cx);
    // Silences warnings for this one call only; the previous reporter returns straight after it,
    // on success and failure alike.
    const JS::WarningReporter warningReporter = JS::SetWarningReporter(m_cx, ignoreWrapperWalkerWarning);
    const bool called = JS::Call(m_cx, JS::UndefinedHandleValue, *m_walker, arguments, &result);
    JS::SetWarningReporter(m_cx, warningReporter);
    if (!called || !result.isString()) {
        JS_ClearPendingException(m_cx);
        return {};
    }
    // Rooted because the conversion takes a handle, and a collection during it could otherwise
    // move or free the string.
    JS::RootedString resultString(m_cx, result.toString());
    return scriptStringToEscapedText(m_cx, resultString);
}

std::vector<unsigned> JXScriptWrapperReader::topLevelReturnLines(const std::string& source, unsigned lastScriptLine)
{
    std::vector<unsigned> found;
    const std::string list = walk(source, lastScriptLine, false);
    // Each pass reads one number and steps over the character after it. With "12,40" it reads 12
    // up to offset 2, resumes at 3, reads 40 up to 5 and ends with start at 6.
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

unsigned JXScriptWrapperReader::wrapperEndLine(const std::string& source)
{
    // The 0 is a filler, as the last line plays no part in this question.
    const std::string text = walk(source, 0, true);
    unsigned line = 0;
    // Empty text leaves line untouched, so its initial 0 becomes the failure value; it cannot be
    // mistaken for a real line, since those count from 1.
    std::from_chars(text.data(), text.data() + text.size(), line);
    return line;
}
