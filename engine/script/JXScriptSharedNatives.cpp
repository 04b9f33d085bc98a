#include "JXScriptSharedNatives.h"

#include "JXComponent.h"
#include "JXSceneStandIns.h"

bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    return call.returnBool(call.anyEngineObject<JXJsObject>() == nullptr);
}

bool scriptComponentParentEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponent* component = call.checked(
        kNoArguments, [](const JXNativeCall& checkedCall) { return checkedCall.anyEngineObject<JXComponent>(); });
    return component && call.returnWrapper(component->getEntity());
}
