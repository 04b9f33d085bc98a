#include "JXScriptAnimation.h"

#include "JXAnimationNode.h"
#include "JXComponent.h"
#include "JXEntityAssetCc.h"
#include "JXModelAnimation.h"
#include "JXNativeCall.h"
#include "JXScriptAnimationHandle.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptModelWrapper.h"

#include "3d/BillBoard.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <memory>

namespace {

constexpr float kAnimationPointsPerUnit = 50.0f;
// The camera mask the 3D screen gives every entity it makes.
constexpr unsigned short kEntityCameraMask = 2;

// The node of the receiver: the node itself for its own wrapper, the node a constructed object's
// handle still reaches; null for an object without node and once the node is gone.
JXAnimationNode* animationNodeOf(const JXNativeCall& call)
{
    JXJsObject* held = call.engineObject<JXJsObject>(AnimationScriptClassRecord());
    if (const auto* handle = dynamic_cast<const JXScriptAnimationHandle*>(held)) {
        return handle->getNode();
    }
    return dynamic_cast<JXAnimationNode*>(held);
}

// Deletes the handle of a constructed object; a node's own wrapper holds the node (or nothing
// once the node is gone), which the object does not own.
void finalizeAnimation(JS::GCContext*, JSObject* object)
{
    delete dynamic_cast<JXScriptAnimationHandle*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
}

// ---- Construction ----

// The component of an argument that is an object of a component class (a wrapper class whose
// engine object is a component); null for anything else.
JXComponent* componentArgument(const JXNativeCall& call, unsigned index)
{
    if (!call.isObject(index)) {
        return nullptr;
    }
    JSObject* object = &call.argument(index).toObject();
    const JXScriptClass* scriptClass = JXScriptClass::find(JS::GetClass(object));
    if (!scriptClass || !scriptClass->isWrapperClass()) {
        return nullptr;
    }
    return dynamic_cast<JXComponent*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
}

// A new node of the model, playing and visible on a view-point billboard under the entity.
JXAnimationNode* showOnBillboard(const std::shared_ptr<JXModelAnimation>& model, JXEntityAssetCc& entity)
{
    JXAnimationNode* node = JXAnimationNode::create(model, &entity, true);
    if (!node) {
        return nullptr;
    }
    fw::BillBoard* board = fw::BillBoard::create(fw::BillBoard::Mode::VIEW_POINT_ORIENTED);
    board->addChild(node);
    entity.addChild(board);
    entity.setCameraMask(kEntityCameraMask, true);
    node->play();
    node->setVisible(true);
    return node;
}

// Gives the object made a node when the arguments are an "AnimationModel" object whose model
// lives and an object of a component class whose component belongs to an entity.
void giveNode(const JXNativeCall& call, JS::HandleObject object)
{
    const auto model = std::dynamic_pointer_cast<JXModelAnimation>(
        wrappedModel(call.cx(), call.argument(0), animationModelScriptClass()));
    JXComponent* component = componentArgument(call, 1);
    JXEntityAssetCc* entity = component ? component->getEntity() : nullptr;
    if (!model || !entity) {
        return;
    }
    if (JXAnimationNode* node = showOnBillboard(model, *entity)) {
        JS::SetReservedSlot(object, 0, JS::PrivateValue(static_cast<JXJsObject*>(new JXScriptAnimationHandle(*node))));
    }
}

// new Animation(animationModel, component). Any other count gives an object without node, as do
// other arguments (see giveNode). A null model stops the script silently.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JS::RootedObject object(call.cx(), call.constructedObject(AnimationScriptClassRecord()));
    if (!object) {
        return false;
    }
    if (call.count() == 2) {
        if (call.argument(0).isNull()) {
            return call.stop();
        }
        giveNode(call, object);
    }
    return call.returnObject(object);
}

// ---- Transform ----

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const char* kinds = call.count() == 3 ? "nnn" : "nn";
    if (!call.check({.count = 2, .countText = "expecting 2 or 3 arguments", .kinds = kinds,
                     .kindsText = "expecting number arguments", .optional = 1})) {
        return false;
    }
    JXAnimationNode* node = animationNodeOf(call);
    if (!node) {
        return true;
    }
    if (call.count() == 3) {
        node->setPosition3D(fw::Vec3(call.number(0), call.number(1), call.number(2)) * kAnimationPointsPerUnit);
    } else {
        node->setPosition(fw::Vec2(call.number(0), call.number(1)) * kAnimationPointsPerUnit);
    }
    return true;
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const JXAnimationNode* node = animationNodeOf(call);
    return !node || call.returnObject(createJsVec2(cx, node->getPosition() / kAnimationPointsPerUnit));
}

// Kinds are tested only once there is a node: without one any arguments pass.
bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1 && call.count() != 3) {
        return call.fail("expecting 1 or 3 arguments");
    }
    JXAnimationNode* node = animationNodeOf(call);
    if (!node) {
        return true;
    }
    if (call.count() == 1) {
        if (!call.isNumber(0)) {
            return call.fail("expecting number argument");
        }
        node->setRotation(call.number(0));
        return true;
    }
    if (!call.areNumbers(0, 3)) {
        return call.fail("expecting number arguments");
    }
    node->setRotation3D(fw::Vec3(call.number(0), call.number(1), call.number(2)));
    return true;
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const JXAnimationNode* node = animationNodeOf(call);
    return !node || call.returnNumber(node->getRotation());
}

// x and y are applied before a third argument is looked at, so a third that is not a number is
// reported with x and y already set.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 2, .countText = "expecting 2 or 3 arguments", .optional = 1})) {
        return false;
    }
    JXAnimationNode* node = animationNodeOf(call);
    if (!node) {
        return true;
    }
    if (!call.areNumbers(0, 2)) {
        return call.fail("expecting number arguments");
    }
    node->setScaleX(call.number(0));
    node->setScaleY(call.number(1));
    if (call.count() == 3) {
        if (!call.isNumber(2)) {
            return call.fail("expecting number arguments");
        }
        node->setScaleZ(call.number(2));
    }
    return true;
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const JXAnimationNode* node = animationNodeOf(call);
    return !node || call.returnObject(createJsVec2(cx, fw::Vec2(node->getScaleX(), node->getScaleY())));
}

// ---- Playback and appearance ----

// One argument of the kind, tested before the node; then act on the node when there is one.
template <class Act>
bool nodeSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* kind, const char* kindText, Act act)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument", .kinds = kind, .kindsText = kindText})) {
        return false;
    }
    if (JXAnimationNode* node = animationNodeOf(call)) {
        act(call, *node);
    }
    return true;
}

// No arguments; then act on the node when there is one.
template <class Act>
bool nodeAction(JSContext* cx, unsigned argc, JS::Value* vp, Act act)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    if (JXAnimationNode* node = animationNodeOf(call)) {
        return act(call, *node);
    }
    return true;
}

bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp, "n", "expecting number argument",
                      [](const JXNativeCall& call, JXAnimationNode& node) { node.setOpacity(call.number(0)); });
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp, "b", "expecting boolean argument",
                      [](const JXNativeCall& call, JXAnimationNode& node) { node.setVisible(call.boolean(0)); });
}

bool play(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeAction(cx, argc, vp, [](const JXNativeCall&, JXAnimationNode& node) {
        node.play();
        node.spawnObjects();
        return true;
    });
}

bool setFrame(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp, "n", "expecting number argument",
                      [](const JXNativeCall& call, JXAnimationNode& node) { node.setFrame(call.integer(0)); });
}

// The node's own box times its scales, in model units.
bool dimensions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeAction(cx, argc, vp, [](const JXNativeCall& call, JXAnimationNode& node) {
        const fw::Rect box = node.getBoundingBox();
        const float sx = node.getScaleX() / kAnimationPointsPerUnit;
        const float sy = node.getScaleY() / kAnimationPointsPerUnit;
        const fw::Rect scaled(box.origin.x * sx, box.origin.y * sy, box.size.width * sx, box.size.height * sy);
        return call.returnObject(createJsRect(call.cx(), scaled));
    });
}

// The mode of the billboard holding the node; nothing when its parent is no billboard.
void orientBillboard(JXAnimationNode& node, fw::BillBoard::Mode mode)
{
    if (auto* board = dynamic_cast<fw::BillBoard*>(node.getParent())) {
        board->setMode(mode);
    }
}

bool setViewPointOriented(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeAction(cx, argc, vp, [](const JXNativeCall&, JXAnimationNode& node) {
        orientBillboard(node, fw::BillBoard::Mode::VIEW_POINT_ORIENTED);
        return true;
    });
}

bool setViewPlaneOriented(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeAction(cx, argc, vp, [](const JXNativeCall&, JXAnimationNode& node) {
        orientBillboard(node, fw::BillBoard::Mode::VIEW_PLANE_ORIENTED);
        return true;
    });
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("setPosition", setPosition, 2, kScriptFunctionAttributes),
    JS_FN("position", position, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", setRotation, 1, kScriptFunctionAttributes),
    JS_FN("rotation", rotation, 0, kScriptFunctionAttributes),
    JS_FN("setScale", setScale, 2, kScriptFunctionAttributes),
    JS_FN("scale", scale, 0, kScriptFunctionAttributes),
    JS_FN("setOpacity", setOpacity, 1, kScriptFunctionAttributes),
    JS_FN("setVisible", setVisible, 1, kScriptFunctionAttributes),
    JS_FN("play", play, 0, kScriptFunctionAttributes),
    JS_FN("setFrame", setFrame, 1, kScriptFunctionAttributes),
    JS_FN("dimensions", dimensions, 0, kScriptFunctionAttributes),
    JS_FN("setViewPointOriented", setViewPointOriented, 0, kScriptFunctionAttributes),
    JS_FN("setViewPlaneOriented", setViewPlaneOriented, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// On an object without animation (gone, or not made) every function does nothing.
constexpr JXScriptFunctionDescription kAnimationDescriptions[] = {
    {"setPosition", "x, y, [z]", "numbers, the position in model units", ""},
    {"position", "", "", "x and y of the position, a JSVec2 in model units"},
    {"setRotation", "angle | x, y, z", "numbers, an angle in degrees, or angles about each axis", ""},
    {"rotation", "", "", "the angle, a number in degrees"},
    {"setScale", "x, y, [z]", "numbers, the scale factors", ""},
    {"scale", "", "", "x and y of the scale, a JSVec2"},
    {"setOpacity", "opacity", "opacity: number 0-1", ""},
    {"setVisible", "visible", "visible: boolean", ""},
    {"play", "", "", "(plays from where it is and places the objects the animation lists)"},
    {"setFrame", "frame", "frame: number, whole", ""},
    {"dimensions", "", "", "the animation's box, a JSRect in model units"},
    {"setViewPointOriented", "", "", "(an animation made by `new Animation` turns to face the camera's position)"},
    {"setViewPlaneOriented", "", "", "(an animation made by `new Animation` lies parallel to the camera's view)"},
};

constexpr JXScriptClassDescription kAnimationDescription{
    "A 2D frame animation being shown. From `component.animation(name)` and `animationComponent.animation()`; "
    "`new Animation(model, component)` (model: an AnimationModel; component: any component of an entity) shows "
    "a new one on the component's entity, facing the camera, playing. A null model ends the running script, with "
    "no error line; another number of arguments, a model that is gone or a component of no entity give an object "
    "whose functions do nothing.",
    kAnimationDescriptions};

}  // namespace

JXScriptClass& AnimationScriptClassRecord()
{
    static JXScriptClass record("Animation", JXScriptClass::Kind::kWrapper, finalizeAnimation);
    return record;
}

bool installAnimationClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return AnimationScriptClassRecord().install(cx, global, construct, nullptr, kFunctions, nullptr, kAnimationDescription);
}
