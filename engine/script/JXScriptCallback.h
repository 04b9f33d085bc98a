#pragma once
// A script function the engine keeps to call later ("purchase", "showRewardedVideo", "onClick",
// the brain-event callbacks). Made inside the native that receives it: it roots the global of
// that native and the callback value. A call enters the global's realm, calls the value on the
// global with the arguments given, hands the result to a reader when one is given (else ignores
// it) and ends with the runtime's report step, so a throwing callback is logged and the engine
// goes on.
//
// A one-shot callback releases both roots when it is called (before the call runs, so a
// callback that reaches the engine again cannot run twice); a kept one holds them until it is
// destroyed (replaced by its holder). The engine may hold it in a std::function through a
// shared pointer. Main thread only.
#include <js/TypeDecls.h>

#include <functional>
#include <memory>

class JXScriptCallback {
public:
    enum class Lifetime { kOneShot, kKept };

    // Fills the argument list (the global's realm entered); false when the arguments cannot be
    // made (the call is skipped and a pending error reported).
    using ArgumentMaker = std::function<bool(JSContext* cx, JS::RootedValueVector& arguments)>;
    // Reads the value the callback returned (the global's realm entered); not called when the
    // call threw or did not run.
    using ResultReader = std::function<void(JS::Handle<JS::Value> result)>;

    // cx is the engine context of the running native; callback is kept as it is (a value that
    // is not a function fails when called and is logged).
    JXScriptCallback(JSContext* cx, JS::Handle<JS::Value> callback, Lifetime lifetime);
    ~JXScriptCallback();

    JXScriptCallback(const JXScriptCallback&) = delete;
    JXScriptCallback& operator=(const JXScriptCallback&) = delete;

    // Does nothing once a one-shot callback was called. The callback may destroy this object
    // while it runs.
    void call(const ArgumentMaker& makeArguments = nullptr, const ResultReader& readResult = nullptr);
    // True once the roots are released.
    bool isReleased() const { return !m_global; }

private:
    void release();

    JSContext* m_cx;
    Lifetime m_lifetime;
    std::unique_ptr<JS::PersistentRootedObject> m_global;
    std::unique_ptr<JS::PersistentRootedValue> m_callback;
};
