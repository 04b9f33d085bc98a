#pragma once
// Natives that several script classes share.
#include "JXObjectNatives.h"

#include <string>

// "name" of the component classes: the "Name" of the component's model. Component is the
// engine's component base (getModel gives a pointer-like to a model, null when it has none);
// every wrapper class may carry it, and its engine object must be a Component. "expecting 0
// arguments" comes before "null reference" (no engine object, or a component without model).
template <class Component>
bool scriptComponentName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const auto model = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        Component* component = checkedCall.anyEngineObject<Component>();
        return component ? component->getModel() : nullptr;
    });
    if (!model) {
        return false;
    }
    const std::string name = model->getName();
    return call.returnText(name);
}

// What the script reference says of "name" of the component classes.
inline constexpr JXScriptFunctionDescription kScriptComponentNameDescription{
    "name", "", "", "the component's name (the \"Name\" its author gave it), a string"};

// "isRemoved": true when the receiver has no engine object (it is gone, or the receiver is not
// a wrapper at all); never "null reference".
bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptIsRemovedDescription{
    "isRemoved", "", "", "true once what the object stands for is gone"};

// "isVisible" of "Entity", "Spot Light", "Point Light" and "Button": the node's visible flag.
// "expecting 0 arguments", then "null reference" once the entity is gone.
bool scriptEntityIsVisible(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptEntityIsVisibleDescription{
    "isVisible", "", "", "whether it is shown, a boolean"};

// "remove" of "Entity", "Spot Light" and "Linker": sets the entity node's removed flag, which the 3D
// screen acts on in the purge phase of its next fixed step. Messages as "isVisible".
bool scriptEntityRemove(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptEntityRemoveDescription{
    "remove", "", "", "(it goes at the scene's next step; until then isRemoved stays false)"};

// "parentEntity" of the component classes that carry it ("ComponentCollision",
// "ComponentPhysics3D"): the wrapper of the component's owning entity, null when it belongs to
// no entity or the entity has none. "expecting 0 arguments", then "null reference".
bool scriptComponentParentEntity(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptComponentParentEntityDescription{
    "parentEntity", "", "", "the Entity the component belongs to, null when none"};

// "globalDepth" of the component classes that show a node ("Model3D" and the others that carry
// it): the component's global depth with its sign inverted, so that a larger depth reads as
// nearer. "expecting 0 arguments", then "null reference".
bool scriptComponentGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptComponentGlobalDepthDescription{
    "globalDepth", "", "", "the component's drawing depth, a number (a larger one is drawn nearer)"};

// "setGlobalDepth" of the same classes: the component's global depth := -z, only while the
// component's entity is in a 3D screen whose scene is in essential 2D mode ("Essential Mode" and
// "2D Mode" both on); anywhere else nothing changes. "expecting 1 arguments - z", "expecting
// number argument", then "null reference".
bool scriptComponentSetGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptComponentSetGlobalDepthDescription{
    "setGlobalDepth", "z",
    "z: number, the drawing depth (a larger one is drawn nearer); only in a scene with \"Essential Mode\" and "
    "\"2D Mode\" on, elsewhere nothing changes",
    ""};

// The argument of "setRotationQuat" of entities, cameras and the display components below.
constexpr JXExpectedArguments kScriptQuaternionArgument{.count = 1,
                                                        .countText = "expecting 1 argument - Quaternion",
                                                        .kinds = "o",
                                                        .kindsText = "expecting Quaternion argument"};

inline constexpr JXScriptFunctionDescription kScriptSetRotationQuatDescription{
    "setRotationQuat", "rotation", "rotation: Quaternion (any object with x, y, z, w)", ""};

// ---- The display components that show one node ("AnimationComponent", "Model3D") ----
//
// NodeOf is the component's member function that gives its node, null while it has none; what
// acts on the node does nothing without one and reads the identity or false.

// "setColor" of both: three or four channels 0..255, the alpha 255 when not given.
constexpr JXExpectedArguments kScriptColorArguments = colorArguments("expecting 3 or 4 arguments, RGB[A]");

template <class>
struct JXNodeGetterOf;
template <class Component, class Node>
struct JXNodeGetterOf<Node* (Component::*)() const> {
    using ComponentType = Component;
};
template <auto NodeOf>
using JXNodeOwner = typename JXNodeGetterOf<decltype(NodeOf)>::ComponentType;

template <auto NodeOf>
fw::Quaternion scriptNodeRotationQuat(const JXNodeOwner<NodeOf>& component)
{
    const auto* node = (component.*NodeOf)();
    return node ? node->getRotationQuat() : fw::Quaternion::identity();
}

// The argument is read only when there is a node to turn; one toQuaternion cannot read reports
// "parsing arguments error".
template <auto NodeOf>
bool scriptSetNodeRotationQuat(const JXNativeCall& call, JXNodeOwner<NodeOf>& component)
{
    auto* node = (component.*NodeOf)();
    if (!node) {
        return true;
    }
    fw::Quaternion value;
    if (!toQuaternion(call.cx(), call.argument(0), value)) {
        return call.fail("parsing arguments error");
    }
    node->setRotationQuat(value);
    return true;
}

template <auto NodeOf>
bool scriptNodeIsVisible(const JXNodeOwner<NodeOf>& component)
{
    const auto* node = (component.*NodeOf)();
    return node && node->isVisible();
}

template <auto NodeOf>
void scriptSetNodeVisible(JXNodeOwner<NodeOf>& component, bool visible)
{
    if (auto* node = (component.*NodeOf)()) {
        node->setVisible(visible);
    }
}

// "color" of both: each stored channel truncated to its low byte.
template <class Component>
fw::Color4B scriptColorBytes(const Component& component)
{
    const fw::Color4F& stored = component.getColor();
    return fw::Color4B(truncateToLowByte(stored.r), truncateToLowByte(stored.g), truncateToLowByte(stored.b),
                       truncateToLowByte(stored.a));
}
