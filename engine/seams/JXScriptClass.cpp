/*
 * Ties script class records to the engine and keeps a process-wide list of them for lookup. A
 * successful install makes the prototype, roots it and enters the record in the list; newObject
 * depends on that prototype. Releasing prototypes for a global leaves the records listed, so both
 * lookups still find a class that can make no objects until it is installed again.
 */
#include "JXScriptClass.h"

#include <js/GlobalObject.h>
#include <js/Object.h>
#include <jsapi.h>

#include <algorithm>
#include <vector>

namespace {

void finalizeNothing(JS::GCContext*, JSObject*) {}

// Every class that was installed at least once, in the order of their first install. Never
// destroyed: the class records are statics too, destroyed at exit in no set order.
std::vector<JXScriptClass*>& installedClasses()
{
    static auto* classes = new std::vector<JXScriptClass*>();
    return *classes;
}

}  // namespace

// m_class keeps the address of m_ops, so a record must stay where it was built; that is why
// copying is deleted.
JXScriptClass::JXScriptClass(const char* name, Kind kind, JSFinalizeOp finalize)
    : m_ops{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalize ? finalize : finalizeNothing,
            nullptr, nullptr, nullptr},
      m_class{name, JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &m_ops, nullptr, nullptr, nullptr},
      m_kind(kind)
{
}

// Leaves the list so that later lookups don't follow a dangling pointer; harmless for a record
// never installed.
JXScriptClass::~JXScriptClass()
{
    auto& classes = installedClasses();
    classes.erase(std::remove(classes.begin(), classes.end(), this), classes.end());
}

JSObject* JXScriptClass::getPrototype() const { return m_prototype ? m_prototype->get() : nullptr; }

JS::HandleObject JXScriptClass::getPrototypeHandle() const
{
    if (!m_prototype) {
        return nullptr;
    }
    return *m_prototype;
}

bool JXScriptClass::isClassOf(JSObject* object) const { return object && JS::GetClass(object) == &m_class; }

bool JXScriptClass::install(JSContext* cx, JS::HandleObject global, JSNative constructor,
                            const JSPropertySpec* properties, const JSFunctionSpec* functions,
                            const JSFunctionSpec* staticFunctions, const JXScriptClassDescription& description)
{
    JSObject* prototype = JS_InitClass(cx, global, nullptr, &m_class, constructor, 0, properties, functions,
                                       nullptr, staticFunctions);
    // A failed install returns before any member changes, so an earlier prototype and description
    // stay in force.
    if (!prototype) {
        return false;
    }
    m_prototype = std::make_unique<JS::PersistentRootedObject>(cx, prototype);
    m_description = &description;
    auto& classes = installedClasses();
    // A second install, such as for a new context, must not list the record twice.
    if (std::find(classes.begin(), classes.end(), this) == classes.end()) {
        classes.push_back(this);
    }
    return true;
}

JSObject* JXScriptClass::newObject(JSContext* cx) const
{
    // Guards the dereference of m_prototype below, which is null before install and after release.
    if (!getPrototype()) {
        return nullptr;
    }
    JSObject* object = JS_NewObjectWithGivenProto(cx, &m_class, *m_prototype);
    if (!object) {
        JS_ClearPendingException(cx);
    }
    return object;
}

JXScriptClass* JXScriptClass::find(const JSClass* clasp)
{
    for (JXScriptClass* scriptClass : installedClasses()) {
        if (&scriptClass->m_class == clasp) {
            return scriptClass;
        }
    }
    return nullptr;
}

JXScriptClass* JXScriptClass::findByName(std::string_view name)
{
    for (JXScriptClass* scriptClass : installedClasses()) {
        if (name == scriptClass->getName()) {
            return scriptClass;
        }
    }
    return nullptr;
}

void JXScriptClass::releasePrototypes(JSObject* global)
{
    for (JXScriptClass* scriptClass : installedClasses()) {
        JSObject* prototype = scriptClass->getPrototype();
        // The global is compared because a class installed again in a second context holds that
        // one's prototype, which must survive the first context's end.
        if (prototype && JS::GetNonCCWObjectGlobal(prototype) == global) {
            scriptClass->m_prototype.reset();
        }
    }
}

bool scriptNoConstructor(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}
