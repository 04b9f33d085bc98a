/*
 * Checks and reads a shape setter's vector, given as one object or three numbers. The check must
 * pass first, because the read goes by the count alone.
 */
#include "JXScriptShapeNatives.h"

#include "JXScriptConversion.h"

bool checkShapeVectorArguments(const JXNativeCall& call)
{
    if (call.count() != 1 && call.count() != 3) {
        return call.fail("expecting 1 or 3 arguments - Vec3 or x,y,z");
    }
    if (call.count() == 1 ? !call.isObject(0) : !call.areNumbers(0, 3)) {
        return call.fail(call.count() == 1 ? "expecting 1 Vec3 argument" : "expecting 3 number arguments");
    }
    return true;
}

fw::Vec3 shapeVectorArgument(const JXNativeCall& call)
{
    if (call.count() == 3) {
        return fw::Vec3(call.number(0), call.number(1), call.number(2));
    }
    fw::Vec3 vector;  // toVec3 writes it only on success
    if (!toVec3(call.cx(), call.argument(0), vector)) {
        // The setter still succeeds, and a native that returns true must leave no exception
        // pending.
        JS_ClearPendingException(call.cx());
    }
    return vector;
}
