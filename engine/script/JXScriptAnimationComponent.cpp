/*
 * Gives scripts the functions of "AnimationComponent" objects by turning each call into one on the
 * JXComponentAnimation behind the receiver. The hand-written natives, which take several argument
 * forms or a model, check the arguments, then look up the component, then act, so a bad argument
 * is reported even when the component is gone. Many others are instances of shared templates that
 * use componentOf as their lookup. One class record ties this together: componentOf uses it to
 * find the receiver's engine object, and installation hands it the function table and the
 * descriptions.
 */
#include "JXScriptAnimationComponent.h"

#include "JXAnimationNode.h"
#include "JXBillboardMode.h"
#include "JXComponentAnimation.h"
#include "JXModelAnimation.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <memory>

namespace {

// The engine object is fetched as the base JXJsObject and narrowed by dynamic_cast, so a missing
// object and one of another type both end as null. Callers must test the result.
JXComponentAnimation* componentOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentAnimation*>(call.engineObject<JXJsObject>(AnimationComponentScriptClassRecord()));
}

// The component after the arguments passed their checks; "null reference" when it is gone.
JXComponentAnimation* liveComponent(const JXNativeCall& call)
{
    JXComponentAnimation* component = componentOf(call);
    // The error is reported here, so callers just return false on null and add no message of their
    // own.
    if (!component) {
        call.fail("null reference");
    }
    return component;
}

template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative animationNative = objectNative<componentOf, Expected, Act>;
// Get may be a member function of the component or a free function taking it, as the table entries
// for position and scale show.
template <auto Get>
constexpr JSNative animationGetter = objectGetter<componentOf, Get>;
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative animationSetter = objectSetter<componentOf, Expected, Set>;

constexpr JXExpectedArguments kAnimationFlag = oneFlagArgument("expecting 1 arguments - bool");

// ---- Transform ----

// One vector object or three numbers (setPosition, setRotation).
bool checkVec3Arguments(const JXNativeCall& call)
{
    // A single argument is only tested for being an object. Whether it reads as a vector is found
    // out in readVec3Arguments, after the component lookup, so with a component that is gone "null
    // reference" comes before "parsing arguments error".
    if (call.count() == 1) {
        return call.isObject(0) || call.fail("expecting 1 Vec3 argument");
    }
    if (call.count() == 3) {
        return call.areNumbers(0, 3) || call.fail("expecting 3 number arguments");
    }
    return call.fail("expecting 1 or 3 arguments - Vec3 or x,y,z");
}

// The vector of checked arguments; false (reported) when the object cannot be read.
bool readVec3Arguments(const JXNativeCall& call, fw::Vec3& out)
{
    // Relies on checkVec3Arguments having passed: the count is then 1 or 3, so anything but three
    // numbers is one object.
    if (call.count() == 3) {
        out = fw::Vec3(call.number(0), call.number(1), call.number(2));
        return true;
    }
    return toVec3(call.cx(), call.argument(0), out) || call.fail("parsing arguments error");
}

// setPosition (model units) and setRotation (degrees).
template <void (JXComponentAnimation::*Set)(const fw::Vec3&)>
bool vec3Setter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!checkVec3Arguments(call)) {
        return false;
    }
    JXComponentAnimation* component = liveComponent(call);
    fw::Vec3 value;
    // The test stops at a null component, so the vector is not read and no second error is raised.
    // When the read fails, Set is not reached and the component keeps its old value.
    if (!component || !readVec3Arguments(call, value)) {
        return false;
    }
    (component->*Set)(value);
    return true;
}

// x and y only: from one vector object, or the first two of two or three numbers.
bool animationComponentSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    switch (call.count()) {
    case 1:
        if (!call.isObject(0)) {
            return call.fail("expecting Vec2/Vec3 argument");
        }
        break;
    case 2:
        if (!call.areNumbers(0, 2)) {
            return call.fail("expecting 2 number arguments");
        }
        break;
    case 3:
        // z must be a number although it is dropped: setScale(2, 3, "a") fails, while setScale(2,
        // 3, 9) passes (2, 3) on.
        if (!call.areNumbers(0, 3)) {
            return call.fail("expecting 3 number arguments");
        }
        break;
    default:
        return call.fail("expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z");
    }
    JXComponentAnimation* component = liveComponent(call);
    if (!component) {
        return false;
    }
    fw::Vec2 animationComponentScale(call.number(0), call.number(1));
    // For the object form the scale comes from toVec2; a failed read returns before setScale, so
    // the stored scale stays as it was.
    if (call.count() == 1 && !toVec2(cx, call.argument(0), animationComponentScale)) {
        return call.fail("parsing arguments error");
    }
    component->setScale(animationComponentScale);
    return true;
}

// The component stores x and y only, so z is filled with the neutral factor: a stored (2, 3) reads
// as (2, 3, 1).
fw::Vec3 animationComponentScale(const JXComponentAnimation& component)
{
    const fw::Vec2& stored = component.getScale();
    return fw::Vec3(stored.x, stored.y, 1.0f);
}

// ---- The animation ----

bool setAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - animation"})) {
        return false;
    }
    // Anything that is not an object, script null included, becomes a null pointer that isClassOf
    // has to refuse. So setAnimation(null) is an argument error, not a way to take the animation
    // away.
    JSObject* argument = call.isObject(0) ? &call.argument(0).toObject() : nullptr;
    if (!animationModelScriptClass().isClassOf(argument)) {
        return call.fail("expecting Animation argument");
    }
    JXComponentAnimation* component = liveComponent(call);
    if (!component) {
        return false;
    }
    // The cast gives null both when the wrapper yields no model and when the model is of another
    // type; either way the script sees "null reference", the same text as for a component that is
    // gone. The shared pointer keeps the model alive until setAnimation has returned.
    const auto animation = std::dynamic_pointer_cast<JXModelAnimation>(
        wrappedModel(cx, call.argument(0), animationModelScriptClass()));
    if (!animation) {
        return call.fail("null reference");
    }
    component->setAnimation(animation);
    return true;
}

// Takes the call as well as the component because the wrapper object has to be made in the call's
// script context; it therefore goes through animationNative and not animationGetter.
bool animation(const JXNativeCall& call, JXComponentAnimation& component)
{
    call.result().set(modelWrapperValue(call.cx(), animationModelScriptClass(), component.getAnimationModel()));
    return true;
}

// ---- Display ----

// Scripts see the billboard as a flag: switching it on keeps a billboard mode the component
// already has (facing the view point or the view plane), and faces the view point otherwise.
void setBillboardMode(JXComponentAnimation& component, bool on)
{
    // Only a change of the flag is written. With a component facing the view plane, passing true
    // finds wasOn true and leaves the mode alone. Passing false writes kNone and the old mode is
    // not remembered, so a later true gives kPoint, not the view plane.
    const bool wasOn = component.getBillboardMode() != JXBillboardMode::kNone;
    if (on != wasOn) {
        component.setBillboardMode(on ? JXBillboardMode::kPoint : JXBillboardMode::kNone);
    }
}

// Flat display reads false whatever the billboard mode is, whereas setBillboardMode compares the
// mode alone. A component with a mode set but not in 3D mode thus reads false, and switching it on
// again changes nothing.
bool isBillboardMode(const JXComponentAnimation& component)
{
    return component.is3DMode() && component.getBillboardMode() != JXBillboardMode::kNone;
}

// ---- Depth ----

constexpr JXExpectedArguments kSetDepthArguments = oneNumberArgument("expecting 1 - depth");

// The depth is the number truncated as a double, not narrowed to float first.
bool setDepth(const JXNativeCall& call, JXComponentAnimation& component)
{
    // For example, 3.7 gives 3 and -2.5 gives -2, while 16777217 stays exact where a float would
    // round it to 16777216.
    component.setDepth(call.integer(0));
    return true;
}

// Passed as a template argument to the shared natives for visibility and the rotation quaternion,
// telling them how to get from the component to the node they act on.
constexpr auto kAnimationNode = &JXComponentAnimation::getAnimationNode;

// The number in each entry is the function's script-visible length and enforces nothing:
// setPosition says 1 but also takes three numbers, and the natives check the count themselves.
// Template arguments containing a comma need the extra parentheses, or the JS_FN macro would split
// them. JS_FS_END must stay last, as it ends the table. A function added here needs its own entry
// in the descriptions below, which are a separate list.
const JSFunctionSpec kAnimationComponentFunctions[] = {
    JS_FN("setPosition", vec3Setter<&JXComponentAnimation::setPosition>, 1, kScriptFunctionAttributes),
    JS_FN("position", animationGetter<&JXComponentAnimation::getPosition>, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", vec3Setter<&JXComponentAnimation::setRotation>, 1, kScriptFunctionAttributes),
    JS_FN("rotation", animationGetter<&JXComponentAnimation::getRotation>, 0, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", (animationNative<kScriptQuaternionArgument, scriptSetNodeRotationQuat<kAnimationNode>>), 1,
          kScriptFunctionAttributes),
    JS_FN("rotationQuat", animationGetter<scriptNodeRotationQuat<kAnimationNode>>, 0, kScriptFunctionAttributes),
    JS_FN("setScale", animationComponentSetScale, 1, kScriptFunctionAttributes),
    JS_FN("scale", animationGetter<animationComponentScale>, 0, kScriptFunctionAttributes),
    JS_FN("setAnimation", setAnimation, 1, kScriptFunctionAttributes),
    JS_FN("animation", (animationNative<kNoArguments, animation>), 0, kScriptFunctionAttributes),
    JS_FN("localAABB", animationGetter<&JXComponentAnimation::getLocalAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", animationGetter<&JXComponentAnimation::getTransformedAABB>, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", animationGetter<&JXComponentAnimation::getWorldAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", animationGetter<&JXComponentAnimation::getTransformedOBB>, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", animationGetter<&JXComponentAnimation::getWorldOBB>, 0, kScriptFunctionAttributes),
    JS_FN("dimensions", animationGetter<&JXComponentAnimation::getDimensions>, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", (animationSetter<kAnimationFlag, scriptSetNodeVisible<kAnimationNode>>), 1,
          kScriptFunctionAttributes),
    JS_FN("isVisible", animationGetter<scriptNodeIsVisible<kAnimationNode>>, 0, kScriptFunctionAttributes),
    JS_FN("set3DMode", (animationSetter<kAnimationFlag, &JXComponentAnimation::set3DMode>), 1, kScriptFunctionAttributes),
    JS_FN("is3DMode", animationGetter<&JXComponentAnimation::is3DMode>, 0, kScriptFunctionAttributes),
    JS_FN("setBillboardMode", (animationSetter<kAnimationFlag, setBillboardMode>), 1, kScriptFunctionAttributes),
    JS_FN("isBillboardMode", animationGetter<isBillboardMode>, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("setColor", (animationSetter<kScriptColorArguments, &JXComponentAnimation::setColor>), 3,
          kScriptFunctionAttributes),
    JS_FN("color", animationGetter<scriptColorBytes<JXComponentAnimation>>, 0, kScriptFunctionAttributes),
    JS_FN("setDepth", (animationNative<kSetDepthArguments, setDepth>), 1, kScriptFunctionAttributes),
    JS_FN("depth", animationGetter<&JXComponentAnimation::getDepthOrder>, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// While no animation is shown, what acts on the animation itself does nothing and reads false
// or no rotation.
constexpr JXScriptFunctionDescription kAnimationComponentDescriptions[] = {
    {"setPosition", "x, y, z | position", "numbers or a Vec3, the position in its entity in model units", ""},
    {"position", "", "", "the position, a JSVec3 in model units"},
    {"setRotation", "x, y, z | rotation", "numbers or a Vec3, angles in degrees", ""},
    {"rotation", "", "", "the rotation, a JSVec3 of angles in degrees"},
    kScriptSetRotationQuatDescription,
    {"rotationQuat", "", "", "the rotation of the animation shown, a Quaternion"},
    {"setScale", "x, y, [z] | scale", "numbers or a Vec2, the scale factors (a z is not used)", ""},
    {"scale", "", "", "the scale factors, a JSVec3 (z is 1)"},
    {"setAnimation", "animation", "animation: AnimationModel, shown in place of the one before", ""},
    {"animation", "", "", "the model of the animation shown, an AnimationModel, null without one"},
    {"localAABB", "", "", "the animation's box in its own space, a flat JSAABB in model units"},
    {"transformedAABB", "", "", "that box as it stands in its entity, a JSAABB in model units"},
    {"worldAABB", "", "", "that box in the scene, a JSAABB in model units"},
    {"transformedOBB", "", "", "that box as an oriented box in its entity, a JSOBB"},
    {"worldOBB", "", "", "the oriented box in the scene, a JSOBB"},
    {"dimensions", "", "", "the animation's box with its scale, a JSRect in model units"},
    {"setVisible", "visible", "visible: boolean", ""},
    {"isVisible", "", "", "whether it is shown, a boolean"},
    {"set3DMode", "on", "on: boolean, true to show it in the scene's space, false flat", ""},
    {"is3DMode", "", "", "whether it is shown in 3D, a boolean"},
    {"setBillboardMode", "on", "on: boolean, true to turn it always to the camera (in 3D mode)", ""},
    {"isBillboardMode", "", "", "whether it is in 3D mode and turns to the camera, a boolean"},
    kScriptIsRemovedDescription,
    kScriptComponentGlobalDepthDescription,
    kScriptComponentSetGlobalDepthDescription,
    {"setColor", "r, g, b, [a]", "numbers 0-255, a 255 when left out", ""},
    {"color", "", "", "the colour, {r, g, b, a} 0-255"},
    {"setDepth", "depth", "depth: number, whole, its order among the entity's drawings (larger in front)", ""},
    {"depth", "", "", "that order, a number"},
    kScriptComponentNameDescription,
};

// "Animation" is the type name given to createComponent; the script class of the resulting object
// is "AnimationComponent".
constexpr JXScriptClassDescription kAnimationComponentDescription{
    "A 2D animation component (\"Animation\"): a frame animation shown on an entity. From "
    "`entity.component(name)`, `entity.createComponent(\"Animation\", ...)` and the functions that give "
    "components; `new AnimationComponent()` makes none.",
    kAnimationComponentDescriptions};

}  // namespace

// The static is built on the first call and shared from then on, so installation and componentOf
// work with the same record.
JXScriptClass& AnimationComponentScriptClassRecord()
{
    static JXScriptClass record("AnimationComponent", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installAnimationComponentClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // scriptNoConstructor stands in the constructor's place, and the null after the function table
    // means that the class has no static functions.
    return AnimationComponentScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr,
                                                         kAnimationComponentFunctions, nullptr,
                                                         kAnimationComponentDescription);
}
