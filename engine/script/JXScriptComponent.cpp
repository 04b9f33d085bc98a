/*
 * Registers the script class "Component" through one shared class record and gives it a single
 * function, the name reader that the more specific component classes use too.
 */
#include "JXScriptComponent.h"

#include "JXComponent.h"
#include "JXModel.h"
#include "JXScriptClass.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

JXScriptClass& componentScriptClass()
{
    // Function-local static: built on the first call, so installing and later lookups meet the
    // same record whatever the start-up order.
    static JXScriptClass record("Component", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    static const JSFunctionSpec functions[] = {
        JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
        JS_FS_END,
    };
    static constexpr JXScriptFunctionDescription kComponentDescriptions[] = {kScriptComponentNameDescription};
    static constexpr JXScriptClassDescription kComponentDescription{
        "A component of a kind without a class of its own. From `entity.component(name)`, "
        "`entity.components()` and the other functions that give components; `new Component()` makes none.",
        kComponentDescriptions};
    return componentScriptClass().install(cx, global, scriptNoConstructor, nullptr, functions, nullptr, kComponentDescription);
}
