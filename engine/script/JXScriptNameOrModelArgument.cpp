/*
 * Checks the count before the kind, so argument 0 is read only when present, and tests isObject
 * before toObject, which requires an object.
 */
#include "JXScriptNameOrModelArgument.h"

#include "JXScriptClass.h"

bool checkNameOrModelArgument(const JXNativeCall& call, const JXNameOrModelArgument& expected)
{
    if (!call.check({.count = 1, .countText = expected.countText})) {
        return false;
    }
    JS::HandleValue argument = call.argument(0);
    if (!argument.isString() && !(argument.isObject() && expected.modelClass().isClassOf(&argument.toObject()))) {
        return call.fail(expected.kindText);
    }
    return true;
}
