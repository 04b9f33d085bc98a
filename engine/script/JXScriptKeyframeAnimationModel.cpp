/*
 * Gives scripts a handle on a keyframe-animation model, from which they can read its name and
 * duration. The `animation` function of "Keyframe Animation" makes such objects from the record
 * defined here, with or without a model inside. The natives take the model back out of the
 * receiver on each call.
 */
#include "JXScriptKeyframeAnimationModel.h"

#include "JXBaseModelKeyframeAnimation.h"
#include "JXNativeCall.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>

#include <memory>

namespace {

bool duration(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The lambda returns a shared pointer, so the model outlives the read even if its other owners
    // let go meanwhile. A receiver without a model, or with one of another type, resolves to null.
    const auto animation = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        return std::dynamic_pointer_cast<JXBaseModelKeyframeAnimation>(
            receiverModel(checkedCall, KeyframeAnimationModelScriptClassRecord()));
    });
    // The left operand tests the pointer and not the number, so a duration of 0 is still returned
    // as a successful result.
    return animation && call.returnNumber(animation->getDuration());
}

const JSFunctionSpec kKeyframeAnimationModelFunctions[] = {
    JS_FN("name", scriptModelName, 0, kScriptFunctionAttributes),
    JS_FN("duration", duration, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kKeyframeAnimationModelDescriptions[] = {
    kScriptModelNameDescription,
    {"duration", "", "", "how long the animation runs, a number in seconds"},
};

constexpr JXScriptClassDescription kKeyframeAnimationModelDescription{
    "A keyframe animation's model, to hand to the animation functions of a Sub Scene. From "
    "`keyframeAnimation.animation()` and `subScene.animations()`; `new Keyframe Animation Model()` makes none.",
    kKeyframeAnimationModelDescriptions};

}  // namespace

JXScriptClass& KeyframeAnimationModelScriptClassRecord()
{
    // The finalizer runs when the garbage collector frees an object of this class. The component
    // class "Keyframe Animation" passes none to its record.
    static JXScriptClass record("Keyframe Animation Model", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installKeyframeAnimationModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return KeyframeAnimationModelScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr,
                                                             kKeyframeAnimationModelFunctions, nullptr,
                                                             kKeyframeAnimationModelDescription);
}
