#pragma once
// The part of every engine object that scripts can see (screens, widgets, entity nodes,
// components, the 3D physics world): the script context, and once made, the object's wrapper:
// a script object of the object's script class whose slot 0 leads back to this part
// (JXScriptClass, kind kWrapper).
//
// While the engine object lives its wrapper is rooted. When the object is destroyed (or makes a
// new wrapper) the old wrapper loses its engine object and its root; a script that kept it
// still holds a valid script object whose natives find no engine object ("null reference", or
// true from "isRemoved").
//
// The engine object stored in a wrapper is always this JXJsObject part: a native reads it back
// as JXJsObject* and converts it to its own engine class, so the layout of the engine class's
// bases does not matter.
//
// An object may name its script class by the class's script name: the class the script layer
// installed under that name (JXScriptClass::findByName) makes the wrapper. Main thread only.
//
// Not an interface: every script-visible engine object below the script layer derives from this
// class. The script classes (script) install the classes its wrappers are made of, and the script
// layer's context (JXScriptContextAccess) is the one it takes at construction.
#include <js/TypeDecls.h>

#include <memory>
#include <string_view>

class JXScriptClass;
class JXScriptContextAccess;

class JXJsObject {
public:
    // The application's script context (JXScriptContextAccess::getApplicationContext).
    JXJsObject();
    // context is not owned; null makes an object that never gets a wrapper.
    explicit JXJsObject(JXScriptContextAccess* context);
    virtual ~JXJsObject();

    JXJsObject(const JXJsObject&) = delete;
    JXJsObject& operator=(const JXJsObject&) = delete;

    // The wrapper, or null when there is none.
    virtual JSObject* getJsObject() const;

    // Makes the wrapper: an object of jsClass with prototype whose slot 0 holds engineObject
    // (normally this), rooted. The previous wrapper is dropped first. Without a context nothing
    // happens; without a prototype (the class is not installed) or when the engine cannot make
    // the object, the previous wrapper is dropped and none is made.
    void createJsObject(JS::Handle<JSObject*> prototype, const JSClass* jsClass, JXJsObject* engineObject);
    // The same with the class and prototype of a script class's record, for this object.
    void createJsObject(const JXScriptClass& scriptClass);
    // The same with the installed script class of that name ("Image", "Scene"). A name that no
    // installed class has drops the previous wrapper and makes none, as a class without a
    // prototype does.
    void createJsObject(std::string_view scriptClassName);
    // Makes object, whose slot 0 its constructor already set, the rooted wrapper (objects that
    // scripts construct themselves). Without a context nothing happens.
    void adoptJsObject(JS::Handle<JSObject*> object);
    // Clears the wrapper's slot and drops its root.
    void destroyJsObject();

    JXScriptContextAccess* getScriptContext() const { return m_scriptContext; }

private:
    JXScriptContextAccess* m_scriptContext;
    std::unique_ptr<JS::PersistentRootedObject> m_wrapper;
};
