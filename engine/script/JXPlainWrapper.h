#pragma once
// Plain wrappers: script objects made anew on each call for engine things that are not
// JXJsObject owners (models, the level path, the camera entity). They are not rooted by the
// engine and own nothing of the target: slot 0 holds a heap weak handle to it, which the
// class's finalizer frees. A wrapper kept past its target's death finds no target, so its
// natives give "null reference" or their quiet result instead of reading freed memory.
//
// Targets: a model through the weak reference of its own shared pointer; any other engine
// object through its JXLivenessToken. The class of such a wrapper is a JXScriptClass of kind
// kOwning with finalize as its finalizer.
#include "JXScriptClass.h"

#include <js/Object.h>
#include <js/RootingAPI.h>
#include <jsapi.h>

#include <memory>

template <class Target>
class JXPlainWrapper {
public:
    // The finalizer of a plain-wrapper class of Target.
    static void finalize(JS::GCContext*, JSObject* object)
    {
        delete JS::GetMaybePtrFromReservedSlot<std::weak_ptr<Target>>(object, 0);
    }

    // A new object of scriptClass (its prototype, the current realm) holding a weak handle to
    // target; null for a target that is already gone, without a prototype, or when the engine
    // cannot make the object.
    static JSObject* create(JSContext* cx, const JXScriptClass& scriptClass, std::weak_ptr<Target> target)
    {
        if (target.expired()) {
            return nullptr;
        }
        JSObject* object = scriptClass.newObject(cx);
        if (object) {
            JS::SetReservedSlot(object, 0, JS::PrivateValue(new std::weak_ptr<Target>(std::move(target))));
        }
        return object;
    }

    // The target of object when it is an object of scriptClass (JS_InstanceOf) and the target
    // still lives; else null.
    static std::shared_ptr<Target> target(JSContext* cx, JS::Handle<JSObject*> object,
                                          const JXScriptClass& scriptClass)
    {
        if (!object || !JS_InstanceOf(cx, object, scriptClass.getJsClass(), nullptr)) {
            return nullptr;
        }
        const auto* handle = JS::GetMaybePtrFromReservedSlot<std::weak_ptr<Target>>(object, 0);
        return handle ? handle->lock() : nullptr;
    }
    static std::shared_ptr<Target> target(JSContext* cx, JS::Handle<JS::Value> value,
                                          const JXScriptClass& scriptClass)
    {
        JS::RootedObject object(cx, value.isObject() ? &value.toObject() : nullptr);
        return target(cx, object, scriptClass);
    }
};
