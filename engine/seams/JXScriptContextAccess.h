#pragma once
// What a script-visible object (JXJsObject) needs of the script context it was made with: the
// engine context and the global object its wrappers are made in. The application's one context
// is kept here, so that objects below the script layer take it at construction. Main thread
// only.
//
// Implemented by the script layer's context (JXBaseScriptContext, script); the application's
// context is set by the application delegate through JXBaseScriptContext::setApplicationContext.
#include <js/TypeDecls.h>

class JXScriptContextAccess {
public:
    virtual ~JXScriptContextAccess();

    // The engine context the context runs on (not owned).
    virtual JSContext* getJsContext() const = 0;
    virtual JS::Handle<JSObject*> getGlobalObject() const = 0;

    // The application's one script context, or null.
    static JXScriptContextAccess* getApplicationContext();

protected:
    JXScriptContextAccess() = default;

    // Set (and cleared when that context is destroyed) by the script layer's context only.
    static void setApplicationContext(JXScriptContextAccess* context);
};
