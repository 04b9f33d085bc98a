#include "JXScriptSharedNatives.h"

bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    return call.returnBool(call.anyEngineObject<JXJsObject>() == nullptr);
}
