/*
 * Runs a kept script value so that the callback may release or destroy its holder in mid-call:
 * what the call needs is first copied into local roots and no member is read after that. Each path
 * that gets as far as making arguments ends in one report to the runtime.
 */
#include "JXScriptCallback.h"

#include "JXScriptRuntime.h"

#include <js/CallAndConstruct.h>
#include <js/GlobalObject.h>
#include <js/Realm.h>
#include <jsapi.h>

JXScriptCallback::JXScriptCallback(JSContext* cx, JS::HandleValue callback, Lifetime lifetime)
    : m_cx(cx),
      m_lifetime(lifetime),
      // Natives run in their own realm: the current global is the native's.
      m_global(std::make_unique<JS::PersistentRootedObject>(cx, JS::CurrentGlobalOrNull(cx))),
      m_callback(std::make_unique<JS::PersistentRootedValue>(cx, callback))
{
}

// Defaulted here, where the rooted types held by the unique_ptr members are complete.
JXScriptCallback::~JXScriptCallback() = default;

void JXScriptCallback::release()
{
    m_global.reset();
    m_callback.reset();
}

void JXScriptCallback::call(const ArgumentMaker& makeArguments, const ResultReader& readResult)
{
    // The inner test covers a callback made with no realm entered, when the current global was
    // null.
    if (!m_global || !m_global->get()) {
        return;
    }
    JSContext* cx = m_cx;
    JS::RootedObject global(cx, m_global->get());
    JS::RootedValue callback(cx, m_callback->get());
    if (m_lifetime == Lifetime::kOneShot) {
        release();
    }
    // From here on this object may be destroyed by what the callback does.
    JSAutoRealm realm(cx, global);
    const JXScriptRuntime::ScriptCall call;
    JS::RootedValueVector arguments(cx);
    if (makeArguments && !makeArguments(cx, arguments)) {
        JXScriptRuntime::reportCallResult(cx, false);
        return;
    }
    JS::RootedValue result(cx);
    const bool called = JS_CallFunctionValue(cx, global, callback, arguments, &result);
    if (called && readResult) {
        readResult(result);
    }
    JXScriptRuntime::reportCallResult(cx, called);
}
