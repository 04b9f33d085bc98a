#include "JXScriptReference.h"

#include "JXScriptClass.h"
#include "JXScriptContext.h"
#include "JXScriptConversion.h"
#include "JXScriptGlobalFunctions.h"
#include "JXScriptRuntime.h"
#include "os/DebugOutput.h"

#include <js/PropertyDescriptor.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

const char* const kIntroduction =
    "# Script reference\n"
    "\n"
    "What the game's scripts find on the global object: the global functions, then the script classes\n"
    "in the order the player puts them there (before \"scripts/init.js\" runs). For each function, the\n"
    "number of arguments it declares (its \"length\"); some take optional arguments or others than\n"
    "they declare, and a function called with arguments it does not take fails with an error that\n"
    "says what it expects (\"expecting 3 arguments - x,y,z position\"). In 3D scenes positions and\n"
    "distances are in model units (one is 50 scene points); colours are fractions (0-1).\n"
    "\n"
    "Generated from the player's own registrations; do not edit. After changing a script class:\n"
    "\n"
    "    build/tools/jxpack --script-classes > docs/script-reference.md\n";

struct Member {
    std::string name;
    enum class Kind { kFunction, kProperty, kReadOnlyProperty, kWriteOnlyProperty } kind = Kind::kFunction;
    unsigned arguments = 0;
};

std::string keyText(JSContext* cx, JS::Handle<JS::PropertyKey> key)
{
    if (!key.isString()) {
        return {};
    }
    JS::Rooted<JSString*> text(cx, key.toString());
    return scriptStringToText(cx, text);
}

bool isNoConstructor(JSObject* function) { return function && JS_IsNativeFunction(function, scriptNoConstructor); }

// The own properties of the object that are functions or accessors, in definition order; the
// names in skip left out.
std::vector<Member> membersOf(JSContext* cx, JS::Handle<JSObject*> object, std::initializer_list<const char*> skip)
{
    std::vector<Member> members;
    JS::RootedIdVector keys(cx);
    if (!js::GetPropertyKeys(cx, object, JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
        JS_ClearPendingException(cx);
        return members;
    }
    JS::Rooted<JS::PropertyKey> key(cx);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
    for (std::size_t i = 0; i < keys.length(); ++i) {
        key = keys[i];
        const std::string name = keyText(cx, key);
        if (name.empty() || std::find(skip.begin(), skip.end(), name) != skip.end() ||
            !JS_GetOwnPropertyDescriptorById(cx, object, key, &found) || found.get().isNothing()) {
            JS_ClearPendingException(cx);
            continue;
        }
        const JS::PropertyDescriptor& descriptor = *found.get();
        Member member{name};
        if (descriptor.isAccessorDescriptor()) {
            member.kind = isNoConstructor(descriptor.setter())   ? Member::Kind::kReadOnlyProperty
                          : isNoConstructor(descriptor.getter()) ? Member::Kind::kWriteOnlyProperty
                                                                 : Member::Kind::kProperty;
        } else if (descriptor.hasValue() && descriptor.value().isObject() &&
                   JS_ObjectIsFunction(&descriptor.value().toObject())) {
            member.arguments = JS_GetFunctionArity(JS_GetObjectFunction(&descriptor.value().toObject()));
        } else {
            continue;
        }
        members.push_back(member);
    }
    return members;
}

void writeFunctions(std::ostream& out, const std::string& prefix, const std::vector<Member>& members)
{
    bool any = false;
    for (const Member& member : members) {
        if (member.kind != Member::Kind::kFunction) {
            continue;
        }
        if (!any) {
            out << "\n| function | arguments |\n|---|---|\n";
            any = true;
        }
        out << "| `" << prefix << member.name << "` | " << member.arguments << " |\n";
    }
}

void writeProperties(std::ostream& out, const std::vector<Member>& members)
{
    bool any = false;
    for (const Member& member : members) {
        if (member.kind == Member::Kind::kFunction) {
            continue;
        }
        out << (any ? ", `" : "\nProperties: `") << member.name << "`";
        any = true;
        if (member.kind == Member::Kind::kReadOnlyProperty) {
            out << " (read-only)";
        } else if (member.kind == Member::Kind::kWriteOnlyProperty) {
            out << " (write-only)";
        }
    }
    if (any) {
        out << "\n";
    }
}

void writeGlobalFunctions(std::ostream& out, JSContext* cx)
{
    JS::Rooted<JSObject*> holder(cx, JS_NewPlainObject(cx));
    if (!holder || !defineGlobalFunctions(cx, holder)) {
        JS_ClearPendingException(cx);
        return;
    }
    out << "\n## Global functions\n";
    writeFunctions(out, "", membersOf(cx, holder, {}));
}

void writeClass(std::ostream& out, JSContext* cx, const std::string& name, const JXScriptClass& scriptClass)
{
    JS::Rooted<JSObject*> prototype(cx, scriptClass.getPrototype());
    JS::Rooted<JSObject*> constructor(cx, JS_GetConstructor(cx, prototype));
    if (!constructor) {
        JS_ClearPendingException(cx);
        return;
    }
    out << "\n## " << name << "\n\n";
    out << (isNoConstructor(constructor) ? "Objects of this class come from the player and from other functions; `new "
                                         : "Scripts make objects of this class with `new ")
        << name << "()`" << (isNoConstructor(constructor) ? " gives nothing of use." : ".") << "\n";
    const std::vector<Member> statics = membersOf(cx, constructor, {"length", "name", "prototype"});
    if (!statics.empty()) {
        out << "\nFunctions of the class itself (`" << name << ".name(...)`):\n";
        writeFunctions(out, name + ".", statics);
    }
    const std::vector<Member> members = membersOf(cx, prototype, {"constructor"});
    writeProperties(out, members);
    writeFunctions(out, "", members);
}

}  // namespace

std::string JXScriptReference::describe()
{
    // The context's own lines (the missing start-up scripts, the math constructors they define)
    // are no part of the reference.
    fw::setDebugOutputSink([](const std::string&) {});
    std::ostringstream out;
    out << kIntroduction;
    {
        JXScriptRuntime::getInstance();
        JXScriptContext context;
        JSContext* cx = context.getJsContext();
        JSAutoRealm realm(cx, context.getGlobalObject());
        writeGlobalFunctions(out, cx);
        JS::RootedIdVector keys(cx);
        if (js::GetPropertyKeys(cx, context.getGlobalObject(), JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
            JS::Rooted<JS::PropertyKey> key(cx);
            for (std::size_t i = 0; i < keys.length(); ++i) {
                key = keys[i];
                const std::string name = keyText(cx, key);
                const JXScriptClass* scriptClass = JXScriptClass::findByName(name);
                if (scriptClass && scriptClass->getPrototype()) {
                    writeClass(out, cx, name, *scriptClass);
                }
            }
        }
        JS_ClearPendingException(cx);
    }
    fw::setDebugOutputSink(nullptr);
    return out.str();
}
