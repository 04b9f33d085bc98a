/*
 * Exposes the joint between two entities to scripts: its settings, its two ends, the hinge motor
 * and a static lookup of joints by entity. Most natives pass through linkerResult or linkerSetter,
 * which check the arguments, find the JXEntityLinkerCc behind the receiver and hand it to a small
 * lambda; setEntities and entityLinkers run their own checks because they take Entity objects.
 * Type, position, axis and ends take effect when init calls createConstraint, so a script sets
 * them first and calls init last. The tables near the end bind the natives to their script names.
 */
#include "JXScriptLinker.h"

#include "JXEntityLinkerCc.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptEntity.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <vector>

namespace {

JXEntityLinkerCc* linkerOf(const JXNativeCall& call)
{
    // The receiver yields a JXJsObject, so the cast is needed to reach the joint node. It gives
    // null for a null pointer as well as for an object of another type, and the callers turn both
    // into "null reference".
    return dynamic_cast<JXEntityLinkerCc*>(call.engineObject<JXJsObject>(LinkerScriptClassRecord()));
}

bool linkerIsEntityObject(JS::HandleValue value)
{
    // isObject has to come first, because toObject is valid only on an object value. The test
    // looks at the class alone, so an Entity object whose node is gone still passes;
    // linkerEntityOf tells that case apart by returning null.
    return value.isObject() && EntityScriptClassRecord().isClassOf(&value.toObject());
}

// The entity node of an "Entity" object; null for any other value and once the entity is gone.
JXEntityCc* linkerEntityOf(JS::HandleValue value)
{
    if (!linkerIsEntityObject(value)) {
        return nullptr;
    }
    // The slot has to be read as JXJsObject and only then cast: reading it directly as JXEntityCc
    // would skip the pointer adjustment that a base class can need. An empty slot reads as null,
    // and the cast keeps it null.
    return dynamic_cast<JXEntityCc*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(&value.toObject(), 0));
}

JS::Value linkerWrapperValue(const JXJsObject* object)
{
    // A null pointer and an object without a wrapper both become a script null, so entityLinkers
    // can keep one array entry per joint.
    JSObject* wrapper = object ? object->getJsObject() : nullptr;
    return wrapper ? JS::ObjectValue(*wrapper) : JS::NullValue();
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool linkerResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    // When this is null the failure has been reported, so returning false leaves the script with
    // that error and result is not run.
    JXEntityLinkerCc* linker = call.checked(kNoArguments, linkerOf);
    return linker && result(call, *linker);
}

// A setter of one argument of the kind the letter names; store takes the call and the joint.
template <class Store>
bool linkerSetter(JSContext* cx, unsigned argc, JS::Value* vp, const JXExpectedArguments& expected, Store store)
{
    JXNativeCall call(cx, argc, vp);
    // The kinds are verified before store runs, so store can read argument 0 as the kind named in
    // expected without testing it again.
    JXEntityLinkerCc* linker = call.checked(expected, linkerOf);
    return linker && store(call, *linker);
}

// The vector of a setter's object argument. An object whose "x", "y" or "z" cannot be read (a
// getter that throws, reported by the conversion) is no vector either: "expecting Vec3
// argument", nothing stored.
template <class Store>
bool vectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, Store store)
{
    // The letter "o" lets an object through, and toVec3 in the lambda decides whether it serves as
    // a vector. Capturing store by reference holds because the lambda runs before linkerSetter
    // returns.
    return linkerSetter(cx, argc, vp,
                        {.count = 1, .countText = countText, .kinds = "o", .kindsText = "expecting Vec3 argument"},
                        [&store](const JXNativeCall& call, JXEntityLinkerCc& linker) {
                            fw::Vec3 vector;
                            if (!toVec3(call.cx(), call.argument(0), vector)) {
                                // The joint keeps its former vector here, whereas the light
                                // setters store (0, 0, 0) when a read throws.
                                return call.fail("expecting Vec3 argument");
                            }
                            store(linker, vector);
                            return true;
                        });
}

bool linkerType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        return call.returnText(linker.getJointType());
    });
}

bool linkerSetType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerSetter(
        cx, argc, vp,
        {.count = 1, .countText = "expecting 1 argument - type", .kinds = "s", .kindsText = "expecting string argument"},
        [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
            // Any string is accepted at this point; a name that is no joint type shows only at
            // init, which then builds no joint.
            linker.setJointType(call.text(0));
            return true;
        });
}

bool linkerPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        // The position crosses unscaled, unlike a light's position, which is converted between
        // points and units. Scaling on one side only would make position and setPosition disagree.
        return call.returnObject(createJsVec3(call.cx(), linker.getJointPosition()));
    });
}

bool linkerSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // A joint that is already built keeps its old anchor until init runs again.
    return vectorSetter(cx, argc, vp, "expecting 1 argument - pos",
                        [](JXEntityLinkerCc& linker, const fw::Vec3& vector) { linker.setJointPosition(vector); });
}

bool hingeAxis(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        return call.returnObject(createJsVec3(call.cx(), linker.getHingeAxis()));
    });
}

bool setHingeAxis(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The axis is a direction in the scene, not in either entity: (0, 0, 1) makes the hinge turn
    // about the scene's z axis once init has run.
    return vectorSetter(cx, argc, vp, "expecting 1 argument - axis",
                        [](JXEntityLinkerCc& linker, const fw::Vec3& vector) { linker.setHingeAxis(vector); });
}

// The linked end, or the set end while none is linked.
bool entityA(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        // While a linked end exists it wins over the set one, so after setEntities with new ends
        // this can still answer the old entity until init joins the new pair.
        return call.returnWrapper(linker.getLinkedA() ? linker.getLinkedA() : linker.getEntityA());
    });
}

bool entityB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        // End B is chosen independently of end A, so the two answers need not both come from the
        // link or both from the set pair.
        return call.returnWrapper(linker.getLinkedB() ? linker.getLinkedB() : linker.getEntityB());
    });
}

// Only stores the two ends; init builds the joint between them.
bool setEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No kinds are given here, because null has a message of its own and has to be told apart from
    // a wrong kind below. The count check also guarantees that arguments 0 and 1 exist for the
    // tests that follow.
    if (!call.check({.count = 2, .countText = "expecting 2 argument - entityA, entityB"})) {
        return false;
    }
    // Only a real null is caught here; undefined falls through to "expecting Entity arguments".
    // This test must stay before the next one, which would otherwise reject null with the general
    // message.
    if (call.argument(0).isNull() || call.argument(1).isNull()) {
        return call.fail("one of argument is null");
    }
    if (!linkerIsEntityObject(call.argument(0)) || !linkerIsEntityObject(call.argument(1))) {
        return call.fail("expecting Entity arguments");
    }
    // The receiver is looked up after the argument checks, so wrong arguments on a removed joint
    // report the arguments. An Entity object can outlive its node, which is why both ends are
    // tested for null again although their class was right.
    JXEntityLinkerCc* linker = linkerOf(call);
    JXEntityCc* first = linkerEntityOf(call.argument(0));
    JXEntityCc* second = linkerEntityOf(call.argument(1));
    if (!linker || !first || !second) {
        return call.fail("null reference");
    }
    linker->setEntities(first, second);
    return true;
}

bool init(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall&, JXEntityLinkerCc& linker) {
        // Nothing is reported back from createConstraint, so init succeeds for the script even
        // when no joint is built, as with an unknown type.
        linker.createConstraint();
        return true;
    });
}

bool isMotorEnabled(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        return call.returnBool(linker.isMotorEnabled());
    });
}

bool enableMotor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerSetter(cx, argc, vp,
                        {.count = 1, .countText = "expecting 1 arguments - bool", .kinds = "b",
                         .kindsText = "expecting boolean argument"},
                        [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
                            linker.enableMotor(call.boolean(0));
                            return true;
                        });
}

bool motorVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        return call.returnNumber(linker.getMotorVelocity());
    });
}

// Radians per second.
bool setMotorVelocity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerSetter(cx, argc, vp,
                        {.count = 1, .countText = "expecting 1 argument - float", .kinds = "n",
                         .kindsText = "expecting number argument"},
                        [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
                            // One full turn per second is 2 pi, about 6.28, and 90 degrees per
                            // second is about 1.57.
                            linker.setMotorVelocity(call.number(0));
                            return true;
                        });
}

bool maxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerResult(cx, argc, vp, [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
        return call.returnNumber(linker.getMaxMotorImpulse());
    });
}

bool setMaxMotorImpulse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return linkerSetter(cx, argc, vp,
                        {.count = 1, .countText = "expecting 1 arguments - float", .kinds = "n",
                         .kindsText = "expecting number argument"},
                        [](const JXNativeCall& call, JXEntityLinkerCc& linker) {
                            // The limit counts per physics step, so what it allows over time
                            // depends on the step rate: 1 per step at 60 steps a second adds up to
                            // at most 60 in a second.
                            linker.setMaxMotorImpulse(call.number(0));
                            return true;
                        });
}

// Static: the joints of the entity in its screen's order; null for a joint without a wrapper.
bool entityLinkers(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The entity comes in as the argument and the receiver is not looked up, so linkerOf has no
    // part here. Unlike in setEntities, null has no message of its own and ends in "expecting
    // Entity argument".
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - entity"})) {
        return false;
    }
    if (!linkerIsEntityObject(call.argument(0))) {
        return call.fail("expecting Entity argument");
    }
    JXEntityCc* entity = linkerEntityOf(call.argument(0));
    if (!entity) {
        return call.fail("null reference");
    }
    const std::vector<JXEntityLinkerCc*> linkers = JXEntityLinkerCc::getEntityLinkers(entity);
    // Entry i of the script array is the wrapper of joint i, so the vector's order is kept; an
    // entity without joints gives an empty array.
    return call.returnList(linkers.size(), [&linkers](std::size_t i) { return linkerWrapperValue(linkers[i]); });
}

// The number in an entry is the length a script sees on the function, not a limit: the natives
// count their arguments themselves. JS_FS_END marks where the table stops and has to stay last.
// kLinkerDescriptions names the same functions in the same order, so a new native belongs in both.
const JSFunctionSpec kLinkerFunctions[] = {
    JS_FN("remove", scriptEntityRemove, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("type", linkerType, 0, kScriptFunctionAttributes),
    JS_FN("setType", linkerSetType, 1, kScriptFunctionAttributes),
    JS_FN("position", linkerPosition, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", linkerSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("hingeAxis", hingeAxis, 0, kScriptFunctionAttributes),
    JS_FN("setHingeAxis", setHingeAxis, 1, kScriptFunctionAttributes),
    JS_FN("entityA", entityA, 0, kScriptFunctionAttributes),
    JS_FN("entityB", entityB, 0, kScriptFunctionAttributes),
    JS_FN("setEntities", setEntities, 2, kScriptFunctionAttributes),
    JS_FN("init", init, 0, kScriptFunctionAttributes),
    JS_FN("isMotorEnabled", isMotorEnabled, 0, kScriptFunctionAttributes),
    JS_FN("enableMotor", enableMotor, 1, kScriptFunctionAttributes),
    JS_FN("motorVelocity", motorVelocity, 0, kScriptFunctionAttributes),
    JS_FN("setMotorVelocity", setMotorVelocity, 1, kScriptFunctionAttributes),
    JS_FN("maxMotorImpulse", maxMotorImpulse, 0, kScriptFunctionAttributes),
    JS_FN("setMaxMotorImpulse", setMaxMotorImpulse, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

// These are functions of the class itself, so a script can call Linker.entityLinkers(entity)
// without having a joint at hand.
const JSFunctionSpec kLinkerStaticFunctions[] = {
    JS_FN("entityLinkers", entityLinkers, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

// The type, position, axis and ends take effect at init, which builds the joint.
constexpr JXScriptFunctionDescription kLinkerDescriptions[] = {
    kScriptEntityRemoveDescription,
    kScriptIsRemovedDescription,
    {"type", "", "", "the joint's type, a string as setType takes it"},
    {"setType", "type", "type: string, \"kPoint\", \"kHinge\" or \"kFixed\" (another builds no joint); at init",
     ""},
    {"position", "", "", "where the joint holds the entities, a JSVec3 in model units"},
    {"setPosition", "position", "position: Vec3, a point of the scene in model units (a \"kFixed\" joint holds at "
                                "entity B); at init",
     ""},
    {"hingeAxis", "", "", "the axis a hinge turns about, a JSVec3"},
    {"setHingeAxis", "axis", "axis: Vec3, in the scene; at init", ""},
    {"entityA", "", "", "the first entity joined, an Entity, null without one"},
    {"entityB", "", "", "the second entity joined, an Entity, null without one"},
    {"setEntities", "entityA, entityB", "entityA, entityB: Entity, each with a physics body; at init", ""},
    {"init", "", "", "(builds the joint between the two entities' bodies)"},
    {"isMotorEnabled", "", "", "whether a hinge's motor runs, a boolean"},
    {"enableMotor", "on", "on: boolean, for a hinge's motor", ""},
    {"motorVelocity", "", "", "the motor's speed, a number in radians per second"},
    {"setMotorVelocity", "velocity", "velocity: number, radians per second", ""},
    {"maxMotorImpulse", "", "", "the most the motor may push in one step, a number"},
    {"setMaxMotorImpulse", "impulse", "impulse: number", ""},
};

constexpr JXScriptFunctionDescription kLinkerStaticDescriptions[] = {
    {"entityLinkers", "entity", "entity: Entity", "array of the Linker objects that join it"},
};

// The text tells scripts where joints come from, because calling the constructor is not one of the
// ways.
constexpr JXScriptClassDescription kLinkerDescription{
    "A joint between two entities' physics bodies. From `scene.createLinker()` and `Linker.entityLinkers(entity)`; "
    "`new Linker()` makes none.",
    kLinkerDescriptions, kLinkerStaticDescriptions};

}  // namespace

JXScriptClass& LinkerScriptClassRecord()
{
    // The record is built on the first call and shared by later ones, so the receiver lookup in
    // linkerOf and the installation work with the same class. Being a local static, it also exists
    // before its first use from another file.
    static JXScriptClass record("Linker", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installLinkerClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // scriptNoConstructor takes the constructor's place, since the object of a joint is made by
    // the joint entity. The null stands where Mat4 passes its property table: Linker has functions
    // only.
    return LinkerScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kLinkerFunctions,
                                             kLinkerStaticFunctions, kLinkerDescription);
}
