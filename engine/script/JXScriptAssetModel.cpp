#include "JXScriptAssetModel.h"

#include "JXModel.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptClassStandIns.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>

namespace {

const JSFunctionSpec kFunctions[] = {
    JS_FN("name", scriptModelName, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& assetModelScriptClass()
{
    static JXScriptClass record("Asset Model", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installAssetModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return assetModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kFunctions, nullptr);
}

bool scriptModelName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 0) {
        return call.fail("expecting 0 arguments");
    }
    std::shared_ptr<JXModel> model = receiverModel(call, assetModelScriptClass());
    if (!model) {
        model = receiverModel(call, KeyframeAnimationModelScriptClassRecord());
    }
    if (!model) {
        return call.fail("null reference");
    }
    return call.returnText(model->getName());
}
