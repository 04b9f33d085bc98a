#include "JXScriptSharedNatives.h"

bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 0) {
        return call.fail("expecting 0 arguments");
    }
    return call.returnBool(call.anyEngineObject<JXJsObject>() == nullptr);
}
