#include "JXScriptComponent.h"

#include "JXComponent.h"
#include "JXModel.h"
#include "JXScriptClass.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

JXScriptClass& componentScriptClass()
{
    static JXScriptClass record("Component", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    static const JSFunctionSpec functions[] = {
        JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
        JS_FS_END,
    };
    return componentScriptClass().install(cx, global, scriptNoConstructor, nullptr, functions, nullptr);
}
