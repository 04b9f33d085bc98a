/*
 * Ties an engine object to its script wrapper by a raw pointer in slot 0 and a persistent root
 * held here. The creating overloads end in the first one, and each way of replacing a wrapper goes
 * through destroyJsObject, so an old wrapper never keeps a pointer to this object.
 */
#include "JXJsObject.h"

#include "JXScriptClass.h"
#include "JXScriptContextAccess.h"

#include <js/Object.h>
#include <js/Realm.h>
#include <jsapi.h>

JXJsObject::JXJsObject() : JXJsObject(JXScriptContextAccess::getApplicationContext()) {}

JXJsObject::JXJsObject(JXScriptContextAccess* context) : m_scriptContext(context) {}

JXJsObject::~JXJsObject() { destroyJsObject(); }

JSObject* JXJsObject::getJsObject() const { return m_wrapper ? m_wrapper->get() : nullptr; }

void JXJsObject::createJsObject(JS::HandleObject prototype, const JSClass* jsClass, JXJsObject* engineObject)
{
    if (!m_scriptContext) {
        return;
    }
    destroyJsObject();
    if (!prototype) {
        return;
    }
    JSContext* cx = m_scriptContext->getJsContext();
    // A new script object belongs to the realm current at its creation, so the global's realm is
    // entered first.
    JSAutoRealm realm(cx, m_scriptContext->getGlobalObject());
    JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, jsClass, prototype));
    if (!object) {
        // The failure is handled here by having no wrapper; an exception left pending would
        // surface in later, unrelated script calls.
        JS_ClearPendingException(cx);
        return;
    }
    // The slot holds a bare address that the garbage collector does not follow, so it keeps no
    // engine object alive.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(engineObject));
    m_wrapper = std::make_unique<JS::PersistentRootedObject>(cx, object);
}

void JXJsObject::createJsObject(const JXScriptClass& scriptClass)
{
    createJsObject(scriptClass.getPrototypeHandle(), scriptClass.getJsClass(), this);
}

void JXJsObject::createJsObject(std::string_view scriptClassName)
{
    if (!m_scriptContext) {
        return;
    }
    if (const JXScriptClass* scriptClass = JXScriptClass::findByName(scriptClassName)) {
        createJsObject(*scriptClass);
    } else {
        destroyJsObject();
    }
}

void JXJsObject::adoptJsObject(JS::HandleObject object)
{
    if (!m_scriptContext) {
        return;
    }
    destroyJsObject();
    if (object) {
        m_wrapper = std::make_unique<JS::PersistentRootedObject>(m_scriptContext->getJsContext(), object);
    }
}

void JXJsObject::destroyJsObject()
{
    if (!m_wrapper) {
        return;
    }
    // A root the engine already dropped (its context destroyed at exit) holds null.
    if (JSObject* wrapper = m_wrapper->get()) {
        // Must precede the reset: scripts may still hold the object, and after the reset it can no
        // longer be reached from here.
        JS::SetReservedSlot(wrapper, 0, JS::PrivateValue(nullptr));
    }
    m_wrapper.reset();
}
