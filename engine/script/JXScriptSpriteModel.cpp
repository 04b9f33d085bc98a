/*
 * Defines a script class whose objects carry a sprite model and can tell its size. Objects are
 * told apart by the record from spriteModelScriptClass, which size uses to find the receiver's
 * model and installSpriteModelClass uses to set up the class.
 */
#include "JXScriptSpriteModel.h"

#include "JXBaseModelSpriteContainer.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>

namespace {

bool size(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto sprite = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        // A model that is no sprite container becomes null in the cast, and checked then reports
        // the failure; size only has to return false.
        return modelCast<JXBaseModelSpriteContainer>(receiverModel(checkedCall, spriteModelScriptClass()));
    });
    if (!sprite) {
        return false;
    }
    // The frame is chosen by time, and time 0 is the first one.
    const fw::Size frameSize = sprite->getFrameSizeAt(0.0f);
    return call.returnObject(createJsVec2(cx, fw::Vec2(frameSize.width, frameSize.height)));
}

const JSFunctionSpec kSpriteModelFunctions[] = {
    JS_FN("size", size, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kSpriteModelDescriptions[] = {
    {"size", "", "", "the size of its first frame, a JSVec2 in points"},
};

constexpr JXScriptClassDescription kSpriteModelDescription{
    "A picture's (texture's) model, to hand to `model3D.setTexture(texture)`. From `component.attribute(name)` of "
    "a texture attribute and `tileSheet.texture()`; `new SpriteModel()` makes none.",
    kSpriteModelDescriptions};

}  // namespace

JXScriptClass& spriteModelScriptClass()
{
    // The owning kind comes with a finalizer, so what an object holds is let go when the object is
    // collected.
    static JXScriptClass record("SpriteModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installSpriteModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return spriteModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kSpriteModelFunctions, nullptr,
                                            kSpriteModelDescription);
}
