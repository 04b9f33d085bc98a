#include "JXScriptAnimationComponent.h"

#include "JXAnimationNode.h"
#include "JXBillboardMode.h"
#include "JXComponentAnimation.h"
#include "JXModelAnimation.h"
#include "JXNativeCall.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <memory>

namespace {

JXComponentAnimation* componentOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentAnimation*>(call.engineObject<JXJsObject>(AnimationComponentScriptClassRecord()));
}

// The component after the arguments passed their checks; "null reference" when it is gone.
JXComponentAnimation* liveComponent(const JXNativeCall& call)
{
    JXComponentAnimation* component = componentOf(call);
    if (!component) {
        call.fail("null reference");
    }
    return component;
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool componentResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation* component = call.checked(kNoArguments, componentOf);
    return component && result(call, *component);
}

// The boolean setters: the count and kind, "null reference", then set.
template <class Write>
bool flagSetter(JSContext* cx, unsigned argc, JS::Value* vp, Write write)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation* component =
        call.checked({.count = 1, .countText = "expecting 1 arguments - bool", .kinds = "b",
                      .kindsText = "expecting boolean argument"},
                     componentOf);
    if (!component) {
        return false;
    }
    write(*component, call.boolean(0));
    return true;
}

// ---- Transform ----

// One vector object or three numbers (setPosition, setRotation).
bool checkVec3Arguments(const JXNativeCall& call)
{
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
    if (call.count() == 3) {
        out = fw::Vec3(call.number(0), call.number(1), call.number(2));
        return true;
    }
    return toVec3(call.cx(), call.argument(0), out) || call.fail("parsing arguments error");
}

template <class Write>
bool vec3Setter(JSContext* cx, unsigned argc, JS::Value* vp, Write write)
{
    JXNativeCall call(cx, argc, vp);
    if (!checkVec3Arguments(call)) {
        return false;
    }
    JXComponentAnimation* component = liveComponent(call);
    fw::Vec3 value;
    if (!component || !readVec3Arguments(call, value)) {
        return false;
    }
    write(*component, value);
    return true;
}

bool animationComponentSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return vec3Setter(cx, argc, vp,
                      [](JXComponentAnimation& component, const fw::Vec3& units) { component.setPosition(units); });
}

bool animationComponentPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsVec3(call.cx(), component.getPosition()));
    });
}

bool animationComponentSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return vec3Setter(cx, argc, vp,
                      [](JXComponentAnimation& component, const fw::Vec3& degrees) { component.setRotation(degrees); });
}

bool animationComponentRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsVec3(call.cx(), component.getRotation()));
    });
}

// Turns the animation node itself (the component does not store it); the argument is read only
// when there is a node to turn.
bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation* component =
        call.checked({.count = 1, .countText = "expecting 1 argument - Quaternion", .kinds = "o",
                      .kindsText = "expecting Quaternion argument"},
                     componentOf);
    if (!component) {
        return false;
    }
    JXAnimationNode* node = component->getAnimationNode();
    if (!node) {
        return true;
    }
    fw::Quaternion value;
    if (!toQuaternion(cx, call.argument(0), value)) {
        return call.fail("parsing arguments error");
    }
    node->setRotationQuat(value);
    return true;
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        const JXAnimationNode* node = component.getAnimationNode();
        return call.returnObject(
            createJsQuaternion(call.cx(), node ? node->getRotationQuat() : fw::Quaternion::identity()));
    });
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
    if (call.count() == 1 && !toVec2(cx, call.argument(0), animationComponentScale)) {
        return call.fail("parsing arguments error");
    }
    component->setScale(animationComponentScale);
    return true;
}

bool animationComponentScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        const fw::Vec2& stored = component.getScale();
        return call.returnObject(createJsVec3(call.cx(), fw::Vec3(stored.x, stored.y, 1.0f)));
    });
}

// ---- The animation ----

bool setAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 arguments - animation"})) {
        return false;
    }
    JSObject* argument = call.isObject(0) ? &call.argument(0).toObject() : nullptr;
    if (!animationModelScriptClass().isClassOf(argument)) {
        return call.fail("expecting Animation argument");
    }
    JXComponentAnimation* component = liveComponent(call);
    if (!component) {
        return false;
    }
    const auto animation = std::dynamic_pointer_cast<JXModelAnimation>(
        wrappedModel(cx, call.argument(0), animationModelScriptClass()));
    if (!animation) {
        return call.fail("null reference");
    }
    component->setAnimation(animation);
    return true;
}

bool animation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        call.result().set(modelWrapperValue(call.cx(), animationModelScriptClass(), component.getAnimationModel()));
        return true;
    });
}

// ---- Boxes ----

bool localAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsAabb(call.cx(), component.getLocalAABB()));
    });
}

bool transformedAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsAabb(call.cx(), component.getTransformedAABB()));
    });
}

bool worldAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsAabb(call.cx(), component.getWorldAABB()));
    });
}

bool transformedOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsObb(call.cx(), component.getTransformedOBB()));
    });
}

bool worldOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsObb(call.cx(), component.getWorldOBB()));
    });
}

bool animationComponentDimensions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnObject(createJsRect(call.cx(), component.getDimensions()));
    });
}

// ---- Display ----

bool animationComponentSetVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return flagSetter(cx, argc, vp, [](JXComponentAnimation& component, bool visible) {
        if (JXAnimationNode* node = component.getAnimationNode()) {
            node->setVisible(visible);
        }
    });
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        const JXAnimationNode* node = component.getAnimationNode();
        return call.returnBool(node && node->isVisible());
    });
}

bool set3DMode(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return flagSetter(cx, argc, vp, [](JXComponentAnimation& component, bool on) { component.set3DMode(on); });
}

bool is3DMode(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnBool(component.is3DMode());
    });
}

// Scripts see the billboard as a flag: switching it on keeps a billboard mode the component
// already has (facing the view point or the view plane), and faces the view point otherwise.
bool setBillboardMode(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return flagSetter(cx, argc, vp, [](JXComponentAnimation& component, bool on) {
        const bool wasOn = component.getBillboardMode() != JXBillboardMode::kNone;
        if (on != wasOn) {
            component.setBillboardMode(on ? JXBillboardMode::kPoint : JXBillboardMode::kNone);
        }
    });
}

bool isBillboardMode(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnBool(component.is3DMode() && component.getBillboardMode() != JXBillboardMode::kNone);
    });
}

// ---- Colour and depth ----

// Three or four numbers (channels 0..255, alpha 255 when absent), stored as given.
bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const char* kinds = call.count() == 4 ? "nnnn" : "nnn";
    JXComponentAnimation* component =
        call.checked({.count = 3, .countText = "expecting 3 or 4 arguments, RGB[A]", .kinds = kinds,
                      .kindsText = "expecting number arguments", .optional = 1},
                     componentOf);
    if (!component) {
        return false;
    }
    const float alpha = call.count() == 4 ? call.number(3) : 255.0f;
    component->setColor(fw::Color4F(call.number(0), call.number(1), call.number(2), alpha));
    return true;
}

bool color(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        const fw::Color4F& stored = component.getColor();
        return call.returnObject(createJsColor4B(
            call.cx(), fw::Color4B(truncateToLowByte(stored.r), truncateToLowByte(stored.g),
                                   truncateToLowByte(stored.b), truncateToLowByte(stored.a))));
    });
}

bool setDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation* component =
        call.checked({.count = 1, .countText = "expecting 1 - depth", .kinds = "n",
                      .kindsText = "expecting number argument"},
                     componentOf);
    if (!component) {
        return false;
    }
    component->setDepth(call.integer(0));
    return true;
}

bool depth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation& component) {
        return call.returnNumber(component.getDepthOrder());
    });
}

const JSFunctionSpec kAnimationComponentFunctions[] = {
    JS_FN("setPosition", animationComponentSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("position", animationComponentPosition, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", animationComponentSetRotation, 1, kScriptFunctionAttributes),
    JS_FN("rotation", animationComponentRotation, 0, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", setRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("rotationQuat", rotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("setScale", animationComponentSetScale, 1, kScriptFunctionAttributes),
    JS_FN("scale", animationComponentScale, 0, kScriptFunctionAttributes),
    JS_FN("setAnimation", setAnimation, 1, kScriptFunctionAttributes),
    JS_FN("animation", animation, 0, kScriptFunctionAttributes),
    JS_FN("localAABB", localAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", transformedAABB, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", worldAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", transformedOBB, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", worldOBB, 0, kScriptFunctionAttributes),
    JS_FN("dimensions", animationComponentDimensions, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", animationComponentSetVisible, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", isVisible, 0, kScriptFunctionAttributes),
    JS_FN("set3DMode", set3DMode, 1, kScriptFunctionAttributes),
    JS_FN("is3DMode", is3DMode, 0, kScriptFunctionAttributes),
    JS_FN("setBillboardMode", setBillboardMode, 1, kScriptFunctionAttributes),
    JS_FN("isBillboardMode", isBillboardMode, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("setColor", setColor, 3, kScriptFunctionAttributes),
    JS_FN("color", color, 0, kScriptFunctionAttributes),
    JS_FN("setDepth", setDepth, 3, kScriptFunctionAttributes),
    JS_FN("depth", depth, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& AnimationComponentScriptClassRecord()
{
    static JXScriptClass record("AnimationComponent", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installAnimationComponentClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return AnimationComponentScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kAnimationComponentFunctions,
                                                         nullptr);
}
