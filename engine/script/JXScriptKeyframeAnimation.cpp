/*
 * Lets scripts ask a keyframe-animation component for its name and for the animation it plays. The
 * path of `animation` runs from the receiver to the component, on to the component's model and
 * then to the animation that model names, which is handed out as an object of the separate
 * "Keyframe Animation Model" class. A missing component fails the call, but a missing animation
 * does not.
 */
#include "JXScriptKeyframeAnimation.h"

#include "JXComponentKeyframeAnimation.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXModelKeyframeAnimation.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptKeyframeAnimationModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <memory>

namespace {

// Works in two steps: the record lookup yields a general JXJsObject, and the cast accepts only a
// keyframe-animation component. Null stands for failure at either step; `checked` takes this
// function as its way to resolve the receiver.
JXComponentKeyframeAnimation* keyframeAnimationComponentOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentKeyframeAnimation*>(
        call.engineObject<JXJsObject>(KeyframeAnimationScriptClassRecord()));
}

// A new "Keyframe Animation Model" object of the animation the component's model names; one
// without model (whose functions report "null reference") when it names none.
bool keyframeAnimationAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Combines the argument check with the receiver lookup. The error has been reported by the
    // time null comes back, so returning false is all that is left to do.
    JXComponentKeyframeAnimation* component = call.checked(kNoArguments, keyframeAnimationComponentOf);
    if (!component) {
        return false;
    }
    // The cast pointer shares ownership, so the model stays alive while its animation is read. A
    // component without a model, or with one of another type, gives null here and ends in the
    // object without model below.
    const auto model = std::dynamic_pointer_cast<JXModelComponentKeyframeAnimation>(component->getModel());
    const std::shared_ptr<JXModelKeyframeAnimation> played = model ? model->getAnimation() : nullptr;
    if (played) {
        // Scripts get a new object each time, so two results for the same animation are not equal
        // under `===`.
        return call.returnObject(createModelWrapper(cx, KeyframeAnimationModelScriptClassRecord(), played));
    }
    return call.returnObject(KeyframeAnimationModelScriptClassRecord().newObject(cx));
}

const JSFunctionSpec kKeyframeAnimationFunctions[] = {
    JS_FN("animation", keyframeAnimationAnimation, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kKeyframeAnimationDescriptions[] = {
    {"animation", "", "",
     "the model of the animation it plays, a Keyframe Animation Model (one without a model, whose functions fail, "
     "when it names none)"},
    kScriptComponentNameDescription,
};

constexpr JXScriptClassDescription kKeyframeAnimationDescription{
    "A keyframe animation component. From `entity.component(name)` and the functions that give components; "
    "`new Keyframe Animation()` makes none.",
    kKeyframeAnimationDescriptions};

}  // namespace

JXScriptClass& KeyframeAnimationScriptClassRecord()
{
    static JXScriptClass record("Keyframe Animation", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installKeyframeAnimationClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The null after the function table is the static list: both functions need a component as
    // their receiver.
    return KeyframeAnimationScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr,
                                                        kKeyframeAnimationFunctions, nullptr,
                                                        kKeyframeAnimationDescription);
}
