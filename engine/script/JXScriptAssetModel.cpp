/*
 * Defines the script class "Asset Model" and the native behind its one function, name. The class
 * record is used both to install the class and to recognise receivers in scriptModelName, which
 * also accepts the keyframe animation class.
 */
#include "JXScriptAssetModel.h"

#include "JXModel.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptKeyframeAnimationModel.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>

namespace {

const JSFunctionSpec kAssetModelFunctions[] = {
    JS_FN("name", scriptModelName, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kAssetModelDescriptions[] = {kScriptModelNameDescription};

constexpr JXScriptClassDescription kAssetModelDescription{
    "An asset's model, to hand to `scene.create(asset)` and `setAffectedAsset(asset)`. From "
    "`component.attribute(name)` of an asset attribute and `affectedAsset()`; `new Asset Model()` makes none.",
    kAssetModelDescriptions};

}  // namespace

JXScriptClass& assetModelScriptClass()
{
    static JXScriptClass record("Asset Model", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installAssetModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return assetModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kAssetModelFunctions, nullptr,
                                           kAssetModelDescription);
}

bool scriptModelName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const auto model = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        // The receiver is tried as an "Asset Model" first; only when that gives no model is it
        // tried as a "Keyframe Animation Model".
        std::shared_ptr<JXModel> found = receiverModel(checkedCall, assetModelScriptClass());
        return found ? found : receiverModel(checkedCall, KeyframeAnimationModelScriptClassRecord());
    });
    // No message is added here: reporting a wrong argument count or a receiver without a model is
    // left to checked.
    if (!model) {
        return false;
    }
    return call.returnText(model->getName());
}
