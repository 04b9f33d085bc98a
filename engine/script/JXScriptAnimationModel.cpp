/*
 * Defines the script class "AnimationModel", whose objects carry an animation model between
 * natives and have no functions, so installation passes null for both function tables.
 */
#include "JXScriptAnimationModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

namespace {

constexpr JXScriptClassDescription kAnimationModelDescription{
    "A 2D frame animation's model, to hand to other functions (`new Animation(model, component)`, "
    "`animationComponent.setAnimation(model)`). From `component.attribute(name)` of an animation attribute and "
    "`animationComponent.animation()`; `new AnimationModel()` makes none.",
    {}};

}  // namespace

JXScriptClass& animationModelScriptClass()
{
    // Objects of this class own what they hold, so the record names JXModelWrapper::finalize to
    // release it when they are collected.
    static JXScriptClass record("AnimationModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installAnimationModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return animationModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr,
                                               kAnimationModelDescription);
}
