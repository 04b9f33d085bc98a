#include "JXScriptComponentScript.h"

#include "JXComponentScript.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"

#include <js/Object.h>
#include <jsapi.h>

namespace {

bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The component first: its construction may run the collector, which must find no unrooted
    // object. From the object's making to the adoption nothing can collect.
    auto* component = new JXComponentScript();
    JSObject* object = call.constructedObject(componentScriptWrapperClass());
    if (!object) {
        component->release();
        return false;
    }
    JS::SetReservedSlot(object, 0, JS::PrivateValue(static_cast<JXJsObject*>(component)));
    component->adoptJsObject(JS::Handle<JSObject*>::fromMarkedLocation(&object));
    component->autorelease();
    return call.returnObject(object);
}

} // namespace

JXScriptClass& componentScriptWrapperClass()
{
    static JXScriptClass record("ComponentScript", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentScriptClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return componentScriptWrapperClass().install(cx, global, construct, nullptr, nullptr, nullptr);
}
