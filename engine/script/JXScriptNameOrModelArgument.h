#pragma once
// Natives whose one argument is a name or a plain wrapper of a data model of one class:
// "setMesh" takes a mesh name or a "Mesh Model" object, "setAffectedAsset" a kind name or an
// "Asset Model" object. The receiver is checked after the argument.
#include "JXModel.h"
#include "JXNativeCall.h"
#include "JXScriptModelWrapper.h"

#include <memory>
#include <utility>

struct JXNameOrModelArgument {
    const char* countText;
    // Reported for any value but a string or an object of modelClass, another class's included.
    const char* kindText;
    JXScriptClass& (*modelClass)();
};

// The count and the kind of the argument; false after the reported failure.
bool checkNameOrModelArgument(const JXNativeCall& call, const JXNameOrModelArgument& expected);

// The argument checks, then "null reference" for the receiver (find gives null), then
// byName(receiver, text) for a string, or byModel(receiver, model) with the object's model as
// Model. An object whose model is gone names nothing: "null reference", nothing changed.
template <class Model, class Find, class ByName, class ByModel>
bool scriptSetNameOrModel(JSContext* cx, unsigned argc, JS::Value* vp, const JXNameOrModelArgument& expected,
                          Find find, ByName byName, ByModel byModel)
{
    JXNativeCall call(cx, argc, vp);
    if (!checkNameOrModelArgument(call, expected)) {
        return false;
    }
    auto* receiver = find(call);
    if (!receiver) {
        return call.fail("null reference");
    }
    if (call.isString(0)) {
        byName(*receiver, call.text(0));
        return true;
    }
    std::shared_ptr<Model> model = modelCast<Model>(wrappedModel(cx, call.argument(0), expected.modelClass()));
    if (!model) {
        return call.fail("null reference");
    }
    byModel(*receiver, std::move(model));
    return true;
}
