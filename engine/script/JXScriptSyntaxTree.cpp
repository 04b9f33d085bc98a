/*
 * Finds a text's syntax error by running Reflect.parse on it and reading the exception it throws.
 * parseError makes a fresh global, enters its realm, fetches parse there, calls it with warnings
 * silenced and copies number, line and message out of the error's report. Engine failures on the
 * way are cleared and give the same empty result as a text that parses.
 */
#include "JXScriptSyntaxTree.h"

#include "JXScriptConversion.h"

#include <js/CallAndConstruct.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Warnings.h>
#include <jsapi.h>

namespace {

const JSClass kSyntaxTreeGlobalClass = {
    "JXScriptSyntaxTree", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// The engine warns of some texts it parses ("unreachable code after return statement"): the
// script's own compilation has said so already.
void ignoreSyntaxTreeWarning(JSContext*, JSErrorReport*) {}

}  // namespace

std::optional<JXScriptSyntaxTree::Error> JXScriptSyntaxTree::parseError(JSContext* cx, std::u16string_view text)
{
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kSyntaxTreeGlobalClass, nullptr, JS::FireOnNewGlobalHook,
                                                    JS::RealmOptions()));
    if (!global) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    JSAutoRealm realm(cx, global);
    JS::RootedValue reflect(cx);
    JS::RootedValue parse(cx);
    JS::RootedString source(cx);
    // The standard classes come first because JS_InitReflectParse adds parse to the Reflect object
    // they define.
    if (!JS::InitRealmStandardClasses(cx) || !JS_InitReflectParse(cx, global) ||
        !JS_GetProperty(cx, global, "Reflect", &reflect) || !reflect.isObject()) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    JS::RootedObject reflectObject(cx, &reflect.toObject());
    source = JS_NewUCStringCopyN(cx, text.data(), text.size());
    if (!source || !JS_GetProperty(cx, reflectObject, "parse", &parse)) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    JS::RootedValueArray<1> arguments(cx);
    arguments[0].setString(source);
    JS::RootedValue tree(cx);
    // The reporter belongs to the whole context, so the old one goes back right after the call,
    // before any return.
    const JS::WarningReporter warningReporter = JS::SetWarningReporter(cx, ignoreSyntaxTreeWarning);
    const bool parsed = JS::Call(cx, reflect, parse, arguments, &tree);
    JS::SetWarningReporter(cx, warningReporter);
    if (parsed) {
        return std::nullopt;
    }
    JS::RootedValue exception(cx);
    if (!JS_GetPendingException(cx, &exception) || !exception.isObject()) {
        JS_ClearPendingException(cx);
        return std::nullopt;
    }
    JS_ClearPendingException(cx);
    JS::RootedObject exceptionObject(cx, &exception.toObject());
    // The report belongs to the error object, which stays rooted until the fields are copied.
    const JSErrorReport* report = JS_ErrorFromException(cx, exceptionObject);
    // Other exceptions, such as too much recursion on deeply nested text, say nothing about the
    // syntax and count as no error found.
    if (!report || report->exnType != JSEXN_SYNTAXERR || !report->message()) {
        return std::nullopt;
    }
    return Error{report->errorNumber, report->lineno, utf8ToLatin1(report->message().c_str())};
}
