/*
 * Lets scripts drive an imported model shown on an entity: its transform, keyframe animations,
 * joints, colour and attached entities. The natives keep one order: argument checks, then the live
 * component, then the engine object behind an animation or entity argument, and last the action.
 * Natives of the same form share a template that keeps this order and takes a lambda for the part
 * that differs. Positions and joint translations change between model units and points here, and
 * the component holds all the state.
 */
#include "JXScriptSubScene.h"

#include "JXComponentAnimation3D.h"
#include "JXComponentSubScene.h"
#include "JXEntityCc.h"
#include "JXMath.h"
#include "JXModelKeyframeAnimation.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"
#include "JXScriptKeyframeAnimationModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"
#include "JXSprite3D.h"

#include "3d/Animate3D.h"

#include <js/PropertySpec.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Scene points in one model unit: a script position of 2 is set on the node as 100 and reads back
// as 2. A getter that divides by it needs a setter that multiplies.
constexpr float kSubScenePointsPerUnit = 50.0f;

// One text serves for a wrong count and a wrong kind, since readVec3 does not tell them apart.
constexpr const char* kVec3Expected = "expecting 1 or 3 arguments - Vec3 or x,y,z";
constexpr const char* kQuatExpected = "expecting 1 argument - Quat";
constexpr const char* kAnimationExpected = "expecting 1 argument - animation";
constexpr const char* kJointExpected = "expecting 1 argument - joint";
constexpr const char* kJointVec3Expected = "expecting 2 arguments - joint, Vec3 or x,y,z";

// Null for a receiver of another class as well as for a component that is gone. It reports nothing
// itself: call.checked does that when given this function, and subSceneLiveComponent does it for
// the natives that check their arguments by hand.
JXComponentSubScene* subSceneComponentOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentSubScene*>(call.engineObject<JXJsObject>(SubSceneScriptClassRecord()));
}

// The component after the arguments passed their checks; "null reference" when it is gone.
JXComponentSubScene* subSceneLiveComponent(const JXNativeCall& call)
{
    JXComponentSubScene* component = subSceneComponentOf(call);
    if (!component) {
        // The error is set here, so a caller that gets null only has to return false and must not
        // report again.
        call.fail("null reference");
    }
    return component;
}

// A vector from the arguments from index first on: one object toVec3 reads, or three numbers.
bool readVec3(const JXNativeCall& call, unsigned first, fw::Vec3& out)
{
    // The count has to fit exactly, counted from first. With first 0 that is three numbers or one
    // object; with first 1, where a joint name leads, four arguments or two. Any other count
    // fails, and out keeps its value.
    if (call.count() == first + 3) {
        if (!call.areNumbers(first, 3)) {
            return false;
        }
        out = fw::Vec3(call.number(first), call.number(first + 1), call.number(first + 2));
        return true;
    }
    return call.count() == first + 1 && call.isObject(first) && toVec3(call.cx(), call.argument(first), out);
}

// ---- The model node ----

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool subSceneComponentResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSubScene* component = call.checked(kNoArguments, subSceneComponentOf);
    // On null the failure is already reported, so result runs only with a live component, and its
    // own return value becomes that of the native.
    return component && result(call, *component);
}

// A vector of the node, (0, 0, 0) without a node.
template <class Read>
bool nodeVector(JSContext* cx, unsigned argc, JS::Value* vp, Read read)
{
    // read is captured by reference, which holds because the lambda runs before nodeVector
    // returns.
    return subSceneComponentResult(cx, argc, vp, [&read](const JXNativeCall& call, JXComponentSubScene& component) {
        const JXSprite3D* node = component.getSprite();
        return call.returnObject(createJsVec3(call.cx(), node ? read(*node) : fw::Vec3()));
    });
}

// One vector object or three numbers; then the node's value when there is a node.
template <class Write>
bool subSceneNodeVectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, Write write)
{
    JXNativeCall call(cx, argc, vp);
    fw::Vec3 value;
    // The vector is read before the component is looked up, so a bad argument is reported even on
    // an object whose component is gone.
    if (!readVec3(call, 0, value)) {
        return call.fail(kVec3Expected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    if (JXSprite3D* node = component->getSprite()) {
        write(*node, value);
    }
    return true;
}

bool subScenePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVector(cx, argc, vp, [](const JXSprite3D& node) { return node.getPosition3D() / kSubScenePointsPerUnit; });
}

bool subSceneSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return subSceneNodeVectorSetter(cx, argc, vp,
                            [](JXSprite3D& node, const fw::Vec3& units) { node.setPosition3D(units * kSubScenePointsPerUnit); });
}

bool subSceneRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVector(cx, argc, vp, [](const JXSprite3D& node) { return node.getRotation3D(); });
}

bool subSceneSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Degrees pass through unchanged in both directions; only positions need the factor.
    return subSceneNodeVectorSetter(cx, argc, vp, [](JXSprite3D& node, const fw::Vec3& degrees) { node.setRotation3D(degrees); });
}

bool subSceneRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return subSceneComponentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component) {
        const JXSprite3D* node = component.getSprite();
        // Without a node the script gets the identity, x, y, z 0 and w 1, which is still a usable
        // rotation; four zeros would not be.
        return call.returnObject(
            createJsQuaternion(call.cx(), node ? node->getRotationQuat() : fw::Quaternion::identity()));
    });
}

bool subSceneSetRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Quaternion value;
    // The count is tested first, so toQuaternion sees an argument that was given. The component is
    // looked up only afterwards, which means no pointer to it is held while the script object is
    // read.
    if (call.count() != 1 || !toQuaternion(cx, call.argument(0), value)) {
        return call.fail(kQuatExpected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    if (JXSprite3D* node = component->getSprite()) {
        node->setRotationQuat(value);
    }
    return true;
}

bool subSceneScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVector(cx, argc, vp, [](const JXSprite3D& node) {
        // Read axis by axis, as subSceneSetScale writes it, so an uneven scale such as (1, 2, 1)
        // comes back whole.
        return fw::Vec3(node.getScaleX(), node.getScaleY(), node.getScaleZ());
    });
}

bool subSceneSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return subSceneNodeVectorSetter(cx, argc, vp, [](JXSprite3D& node, const fw::Vec3& subSceneScale) {
        node.setScaleX(subSceneScale.x);
        node.setScaleY(subSceneScale.y);
        node.setScaleZ(subSceneScale.z);
    });
}

// ---- Keyframe animations ----

bool isAnimationObject(const JXNativeCall& call, unsigned index)
{
    // isObject has to come first, since toObject may be called only on an object value. Passing
    // this test says nothing about the model behind the object; animationArgument looks for that
    // later.
    return call.isObject(index) &&
           KeyframeAnimationModelScriptClassRecord().isClassOf(&call.argument(index).toObject());
}

// The model of an animation argument that passed its check; "null reference" when it is gone.
std::shared_ptr<JXModelKeyframeAnimation> animationArgument(const JXNativeCall& call, unsigned index)
{
    // Null comes either from an object without a model or from a model of another type, and both
    // give the same message. The shared pointer keeps the model alive while the component works
    // with it.
    auto animation = std::dynamic_pointer_cast<JXModelKeyframeAnimation>(
        wrappedModel(call.cx(), call.argument(index), KeyframeAnimationModelScriptClassRecord()));
    if (!animation) {
        call.fail("null reference");
    }
    return animation;
}

// One animation argument: its check, the component, then its model; act gives the result.
template <class Act>
bool animationFunction(JSContext* cx, unsigned argc, JS::Value* vp, Act act)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1 || !isAnimationObject(call, 0)) {
        return call.fail(kAnimationExpected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const auto animation = animationArgument(call, 0);
    // When the model is missing, animationArgument has set the error and act does not run.
    // Otherwise act decides the outcome, so it may return false only after an error was reported.
    return animation && act(call, *component, animation);
}

bool playAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Worked out ahead of the argument check, which the order of the tests allows: the second
    // argument is read only when two were given and it is a boolean. With one argument looped is
    // false.
    const bool looped = call.count() == 2 && call.isBoolean(1) && call.boolean(1);
    // A second argument that is present but no boolean is refused and not taken as left out, so
    // playAnimation(animation, undefined) fails while playAnimation(animation) plays once.
    if (call.count() < 1 || call.count() > 2 || !isAnimationObject(call, 0) ||
        (call.count() == 2 && !call.isBoolean(1))) {
        return call.fail("expecting 1 or 2 arguments - animation, looped[optional]");
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const auto animation = animationArgument(call, 0);
    if (!animation) {
        return false;
    }
    component->playAnimation(animation, looped);
    return true;
}

bool stopAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationFunction(cx, argc, vp, [](const JXNativeCall&, JXComponentSubScene& component, const auto& animation) {
        component.stopAnimation(animation);
        return true;
    });
}

bool animations(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return subSceneComponentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component) {
        // Kept as one local list, so that its size and its elements agree while the wrapper
        // objects are being made.
        const auto held = component.getAnimations();
        return call.returnList(held.size(), [&call, &held](std::size_t i) {
            // The wrappers get the same class record that isAnimationObject tests, so a script can
            // hand an element straight back to stopAnimation or animationSpeed.
            return modelWrapperValue(call.cx(), KeyframeAnimationModelScriptClassRecord(), held[i]);
        });
    });
}

bool isAnimationPlaying(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationFunction(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component, const auto& animation) {
        return call.returnBool(component.isAnimationPlaying(animation));
    });
}

bool animationTimeElapsed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationFunction(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component, const auto& animation) {
        return call.returnNumber(component.getAnimationTimeElapsed(animation));
    });
}

bool animationSpeed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationFunction(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component, const auto& animation) {
        return call.returnNumber(component.getAnimationSpeed(animation));
    });
}

bool setAnimationSpeed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // All three tests share one text. The count comes first, so the other two look only at
    // arguments that were given.
    if (call.count() != 2 || !isAnimationObject(call, 0) || !call.isNumber(1)) {
        return call.fail("expecting 2 arguments - animation, speed");
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const auto animation = animationArgument(call, 0);
    if (!animation) {
        return false;
    }
    // The speed goes on as the script gave it; no range is tested here.
    component->setAnimationSpeed(animation, call.number(1));
    return true;
}

bool animationTransitionTime(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationFunction(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component, const auto& animation) {
        return call.returnNumber(component.getAnimationTransitionTime(animation));
    });
}

// The time's kind is not tested: anything but a number reads as 0.
bool setAnimationTransitionTime(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Count and kind have separate texts here, unlike in setAnimationSpeed, and both tests come
    // before the component lookup.
    if (call.count() != 2) {
        return call.fail("expecting 2 arguments - animation, time");
    }
    if (!isAnimationObject(call, 0)) {
        return call.fail(kAnimationExpected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const auto animation = animationArgument(call, 0);
    if (!animation) {
        return false;
    }
    // numberOrZero does not convert: the text "2" sets a time of 0, not 2. It must be handed the
    // raw argument, because call.number is used elsewhere only after a number check.
    component->setAnimationTransitionTime(animation, static_cast<float>(numberOrZero(call.argument(1))));
    return true;
}

// ---- Joints ----

// The four animation values of a joint; the neutral values stay where there is no node,
// skeleton or bone.
struct JointValue {
    // In scene points, as the component keeps it; jointTranslation and setJointTranslation do the
    // conversion to and from model units.
    fw::Vec3 translation;
    fw::Quaternion rotation = fw::Quaternion::identity();
    // Starts as (0, 0, 0) and not (1, 1, 1), so a joint that cannot be read reports a scale of
    // zero.
    fw::Vec3 scale;
    float weight = 0.0f;
};

// The four fields go to getJointValue as outputs, so each keeps its starting value where the
// component writes nothing. The weight parameter is no more than such a starting value: a weight
// the component does write replaces it.
JointValue readJoint(const JXComponentSubScene& component, const std::string& bone, float weight = 0.0f)
{
    JointValue value;
    value.weight = weight;
    component.getJointValue(bone, value.translation, value.rotation, value.scale, value.weight);
    return value;
}

// Stores all four values at once. A caller that wants to change one therefore has to start from
// readJoint; writing a fresh JointValue would reset the other three.
void writeJoint(JXComponentSubScene& component, const std::string& bone, const JointValue& value)
{
    component.setJointValue(bone, value.translation, value.rotation, value.scale, value.weight);
}

// The getters: a joint name, the component, then the result of the joint's values.
template <class Result>
bool jointGetter(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSubScene* component =
        call.checked({.count = 1, .countText = kJointExpected, .kinds = "s"}, subSceneComponentOf);
    // The name is taken once checked has found it to be a string. A joint that does not exist is
    // no error: result then gets the neutral values.
    return component && result(call, readJoint(*component, call.text(0)));
}

// The vector setters: a joint name and one vector object or three numbers; the component; then
// the joint written with the one value replaced (weight starting at initialWeight).
template <class Replace>
bool jointVectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, float initialWeight, Replace replace)
{
    JXNativeCall call(cx, argc, vp);
    fw::Vec3 vector;
    // Two arguments are a name with a vector object, four a name with x, y, z;
    // setJointScale("arm", 1, 2) has three and fails. The name is tested here because readVec3
    // looks only from index 1 on.
    if ((call.count() != 2 && call.count() != 4) || !call.isString(0) || !readVec3(call, 1, vector)) {
        return call.fail(kJointVec3Expected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const std::string bone = call.text(0);
    // Read, replace, write: the read supplies the values the script did not name. A joint read
    // with weight 0.5 that gets a new translation is written back with its old rotation and scale
    // and weight 0.5. initialWeight counts only where the read leaves the weight alone.
    JointValue value = readJoint(*component, bone, initialWeight);
    replace(value, vector);
    writeJoint(*component, bone, value);
    return true;
}

bool jointTranslation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](const JXNativeCall& call, const JointValue& value) {
        return call.returnObject(createJsVec3(call.cx(), value.translation / kSubScenePointsPerUnit));
    });
}

// Model units, as jointTranslation reads them.
bool setJointTranslation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointVectorSetter(cx, argc, vp, 0.0f, [](JointValue& value, const fw::Vec3& units) {
        // Converted before it joins the values read from the component, which are in points: 0.5
        // units are written as 25.
        value.translation = units * kSubScenePointsPerUnit;
    });
}

bool jointRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](const JXNativeCall& call, const JointValue& value) {
        // A joint's rotation is held as a quaternion and the angles are worked out at each read.
        // Several sets of angles give the same quaternion, so a script should not expect the exact
        // numbers it set.
        return call.returnObject(createJsVec3(call.cx(), quaternionToEuler(value.rotation)));
    });
}

bool setJointRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The weight starts at 1 here, while the other joint setters start at 0. Where the read leaves
    // the weight alone, angles set here are written with weight 1 and a quaternion set by
    // setJointRotationQuat with 0.
    return jointVectorSetter(cx, argc, vp, 1.0f, [](JointValue& value, const fw::Vec3& degrees) {
        value.rotation = quaternionFromEulerNegZ(degrees);
    });
}

bool jointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](const JXNativeCall& call, const JointValue& value) {
        return call.returnObject(createJsQuaternion(call.cx(), value.rotation));
    });
}

bool setJointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    fw::Quaternion subSceneRotation;
    // toQuaternion comes last, so it runs only with two arguments of which the first is a name;
    // its failure gives the same text as a wrong count.
    if (call.count() != 2 || !call.isString(0) || !toQuaternion(cx, call.argument(1), subSceneRotation)) {
        return call.fail("expecting 2 arguments - joint, Quat");
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    const std::string bone = call.text(0);
    // The same read, replace and write as in jointVectorSetter, done by hand because that template
    // takes vectors only. Translation, scale and weight go back as they were read.
    JointValue value = readJoint(*component, bone);
    value.rotation = subSceneRotation;
    writeJoint(*component, bone, value);
    return true;
}

bool jointScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](const JXNativeCall& call, const JointValue& value) {
        return call.returnObject(createJsVec3(call.cx(), value.scale));
    });
}

bool setJointScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Scale factors have no unit, so they are stored as given, without the factor 50 that a
    // translation needs.
    return jointVectorSetter(cx, argc, vp, 0.0f,
                             [](JointValue& value, const fw::Vec3& subSceneScale) { value.scale = subSceneScale; });
}

bool jointWeight(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](const JXNativeCall& call, const JointValue& value) {
        return call.returnNumber(value.weight);
    });
}

bool setJointWeight(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSubScene* component =
        call.checked({.count = 2, .countText = "expecting 2 arguments - joint, weight", .kinds = "sn",
                      .kindsText = kJointExpected},
                     subSceneComponentOf);
    if (!component) {
        return false;
    }
    const std::string bone = call.text(0);
    JointValue value = readJoint(*component, bone);
    // The other three values go back as they were read, so changing how much a joint counts leaves
    // its pose values alone.
    value.weight = call.number(1);
    writeJoint(*component, bone, value);
    return true;
}

// ---- Entities and meshes ----

bool attachEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kExpected = "expecting 2 arguments - joint, entity";
    // The order matters: isObject guards toObject, and the class test guards the slot read below,
    // which relies on the object being an Entity wrapper.
    if (call.count() != 2 || !call.isString(0) || !call.isObject(1) ||
        !EntityScriptClassRecord().isClassOf(&call.argument(1).toObject())) {
        return call.fail(kExpected);
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    // A raw pointer that the garbage collector does not know of, so nothing that can allocate
    // script objects may come between this line and the slot read.
    JSObject* entityObject = &call.argument(1).toObject();
    // The slot is read as JXJsObject, the type engine objects are looked up by, and only then cast
    // to JXEntityCc. Reading it directly as JXEntityCc would skip the pointer adjustment between
    // base classes. An unset slot gives null, which ends in the error below.
    auto* entity = dynamic_cast<JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(entityObject, 0));
    if (!entity) {
        return call.fail("null reference");
    }
    component->attachEntity(call.text(0), entity);
    return true;
}

// Kinds are tested once the component was found.
bool subSceneSetColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Only the count is tested here, three or four; no kinds are given, so they can be tested
    // after the component lookup.
    if (!call.check({.count = 3, .countText = "expecting 3 or 4 arguments - r,g,b,a[optional]", .optional = 1})) {
        return false;
    }
    JXComponentSubScene* component = subSceneLiveComponent(call);
    if (!component) {
        return false;
    }
    // The range follows the count, so an alpha that was given is tested along with the three
    // colour channels.
    if (!call.areNumbers(0, call.count())) {
        return call.fail("expecting number arguments");
    }
    // The channels keep their 0 to 255 range inside the float colour, with no division by 255.
    // That is why a missing alpha becomes 255 and not 1.
    const float alpha = call.count() == 4 ? call.number(3) : 255.0f;
    component->setColor(fw::Color4F(call.number(0), call.number(1), call.number(2), alpha));
    return true;
}

bool meshComponents(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return subSceneComponentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentSubScene& component) {
        std::vector<JSObject*> objects;
        for (const JXComponentAnimation3D* mesh : component.getMeshComponents()) {
            // Components without a script object are left out, as JS::ObjectValue needs a real
            // object. The array can therefore be shorter than the component's own list, and its
            // indexes need not match.
            if (JSObject* object = mesh->getJsObject()) {
                objects.push_back(object);
            }
        }
        // Rooted by their components while these live, which the list does not change.
        return call.returnList(objects.size(), [&objects](std::size_t i) { return JS::ObjectValue(*objects[i]); });
    });
}

// The number in each entry is the length scripts see on the function and checks nothing:
// setPosition says 1 and takes three numbers as well. The table is handed over as a bare pointer,
// so JS_FS_END has to stay last.
const JSFunctionSpec kSubSceneFunctions[] = {
    JS_FN("position", subScenePosition, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", subSceneSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("rotation", subSceneRotation, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", subSceneSetRotation, 1, kScriptFunctionAttributes),
    JS_FN("rotationQuat", subSceneRotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", subSceneSetRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("scale", subSceneScale, 0, kScriptFunctionAttributes),
    JS_FN("setScale", subSceneSetScale, 1, kScriptFunctionAttributes),
    JS_FN("playAnimation", playAnimation, 1, kScriptFunctionAttributes),
    JS_FN("stopAnimation", stopAnimation, 1, kScriptFunctionAttributes),
    JS_FN("animations", animations, 0, kScriptFunctionAttributes),
    JS_FN("isAnimationPlaying", isAnimationPlaying, 1, kScriptFunctionAttributes),
    JS_FN("animationTimeElapsed", animationTimeElapsed, 1, kScriptFunctionAttributes),
    JS_FN("animationSpeed", animationSpeed, 1, kScriptFunctionAttributes),
    JS_FN("setAnimationSpeed", setAnimationSpeed, 2, kScriptFunctionAttributes),
    JS_FN("animationTransitionTime", animationTransitionTime, 1, kScriptFunctionAttributes),
    JS_FN("setAnimationTransitionTime", setAnimationTransitionTime, 2, kScriptFunctionAttributes),
    JS_FN("jointTranslation", jointTranslation, 1, kScriptFunctionAttributes),
    JS_FN("setJointTranslation", setJointTranslation, 2, kScriptFunctionAttributes),
    JS_FN("jointRotation", jointRotation, 1, kScriptFunctionAttributes),
    JS_FN("setJointRotation", setJointRotation, 2, kScriptFunctionAttributes),
    JS_FN("jointRotationQuat", jointRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("setJointRotationQuat", setJointRotationQuat, 2, kScriptFunctionAttributes),
    JS_FN("jointScale", jointScale, 1, kScriptFunctionAttributes),
    JS_FN("setJointScale", setJointScale, 2, kScriptFunctionAttributes),
    JS_FN("jointWeight", jointWeight, 1, kScriptFunctionAttributes),
    JS_FN("setJointWeight", setJointWeight, 2, kScriptFunctionAttributes),
    JS_FN("attachEntity", attachEntity, 2, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FN("setColor", subSceneSetColor, 3, kScriptFunctionAttributes),
    JS_FN("meshComponents", meshComponents, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// An animation is a Keyframe Animation Model; a joint is named by its bone's name (an unknown
// one reads zeros and takes nothing).
constexpr const char* kSubSceneAnimationArgument = "animation: Keyframe Animation Model";

// The entries stand in the order of kSubSceneFunctions, one for each function, so a native added,
// renamed or given other arguments there needs its change here too.
constexpr JXScriptFunctionDescription kSubSceneDescriptions[] = {
    {"position", "", "", "the model's position, a JSVec3 in model units"},
    {"setPosition", "x, y, z | position", "numbers or a Vec3, model units", ""},
    {"rotation", "", "", "the model's rotation, a JSVec3 of angles in degrees"},
    {"setRotation", "x, y, z | rotation", "numbers or a Vec3, angles in degrees", ""},
    {"rotationQuat", "", "", "the same rotation, a Quaternion"},
    {"setRotationQuat", "rotation", "rotation: Quaternion (any object with x, y, z, w)", ""},
    {"scale", "", "", "the model's scale factors, a JSVec3"},
    {"setScale", "x, y, z | scale", "numbers or a Vec3, scale factors", ""},
    {"playAnimation", "animation, [looped]",
     "animation: Keyframe Animation Model; looped: boolean, true to repeat it (left out: false); one playing "
     "already starts again",
     ""},
    {"stopAnimation", "animation", kSubSceneAnimationArgument, ""},
    {"animations", "", "", "array of the Keyframe Animation Models playing, in the order they started"},
    {"isAnimationPlaying", "animation", kSubSceneAnimationArgument, "whether it plays (from playAnimation to stopAnimation), a "
                                                            "boolean"},
    {"animationTimeElapsed", "animation", kSubSceneAnimationArgument, "how long it has played, a number in seconds; -1 when "
                                                              "it does not play"},
    {"animationSpeed", "animation", kSubSceneAnimationArgument, "its speed, a number (1 as made; 0 when it does not play)"},
    {"setAnimationSpeed", "animation, speed", "animation: Keyframe Animation Model; speed: number, 1 as made", ""},
    {"animationTransitionTime", "animation", kSubSceneAnimationArgument,
     "the time animations blend into each other, a number in seconds (0 when it does not play)"},
    {"setAnimationTransitionTime", "animation, time",
     "animation: Keyframe Animation Model, playing; time: number, seconds, for every animation (below 0: no change)",
     ""},
    {"jointTranslation", "joint", "joint: string", "the joint's move, a JSVec3 in model units"},
    {"setJointTranslation", "joint, x, y, z | joint, translation",
     "joint: string; then numbers or a Vec3, the move in model units", ""},
    {"jointRotation", "joint", "joint: string", "the joint's rotation, a JSVec3 of angles in degrees"},
    {"setJointRotation", "joint, x, y, z | joint, rotation", "joint: string; then numbers or a Vec3, angles in degrees",
     ""},
    {"jointRotationQuat", "joint", "joint: string", "the joint's rotation, a Quaternion"},
    {"setJointRotationQuat", "joint, rotation", "joint: string; rotation: Quaternion", ""},
    {"jointScale", "joint", "joint: string", "the joint's scale factors, a JSVec3"},
    {"setJointScale", "joint, x, y, z | joint, scale", "joint: string; then numbers or a Vec3, scale factors", ""},
    {"jointWeight", "joint", "joint: string", "how much the joint's values count, a number"},
    {"setJointWeight", "joint, weight", "joint: string; weight: number", ""},
    {"attachEntity", "joint, entity",
     "joint: string, an attach point of the model; entity: Entity, moved onto it (an unknown point: nothing)", ""},
    kScriptComponentNameDescription,
    {"setColor", "r, g, b, [a]", "numbers 0-255, a 255 when left out; for every 3D model of the sub-scene", ""},
    {"meshComponents", "", "", "array of the Model3D objects of the sub-scene's 3D models"},
};

constexpr JXScriptClassDescription kSubSceneDescription{
    "A sub-scene component: an imported 3D model with a skeleton and keyframe animations, shown on an entity. "
    "From `entity.component(name)` and the functions that give components; `new Sub Scene()` makes none. One "
    "whose \"Scene\" names no sub-scene shows no model: its vectors, scale included, are (0, 0, 0), its lists "
    "empty, and its setters do nothing.",
    kSubSceneDescriptions};

}  // namespace

JXScriptClass& SubSceneScriptClassRecord()
{
    // Made on the first call and the same record from then on, which the receiver test in
    // subSceneComponentOf depends on. Unlike the model classes it names no finalizer.
    static JXScriptClass record("Sub Scene", JXScriptClass::Kind::kWrapper);
    return record;
}

// Scripts get scriptNoConstructor in place of a constructor, so the objects they work with are
// handed to them by the engine.
bool installSubSceneClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return SubSceneScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSubSceneFunctions, nullptr,
                                               kSubSceneDescription);
}
