/*
 * Exposes a bare scene node to scripts through four handwritten natives. Each wraps its call,
 * checks the argument count, then asks nodeOf for the node and works on it directly in scene
 * points, with no unit factor. A missing node is no error here: position answers zeros and the
 * setters return success without effect.
 */
#include "JXScriptNode.h"

#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"

#include "scene/Node.h"

#include <js/PropertySpec.h>

namespace {

// The node behind a receiver of this class; null for any other receiver.
fw::Node* nodeOf(const JXNativeCall& call)
{
    // The cast goes from JXJsObject to the node type and passes null through, so one test covers
    // every way of having no node.
    return dynamic_cast<fw::Node*>(call.engineObject<JXJsObject>(NodeScriptClassRecord()));
}

float numberAt(const JXNativeCall& call, unsigned index)
{
    // Script numbers are doubles while the node takes floats, so large or fine values are rounded.
    return static_cast<float>(numberOrZero(call.argument(index)));
}

bool nodePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const fw::Node* node = nodeOf(call);
    return call.returnObject(createJsVec3(cx, node ? node->getPosition3D() : fw::Vec3()));
}

// Two arguments set the 2D position, three the 3D position.
bool nodeSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The count is settled before the node is looked up, so a call with 1 or 4 arguments stops
    // even when there is no node.
    if (call.count() != 2 && call.count() != 3) {
        return call.stop();
    }
    fw::Node* node = nodeOf(call);
    if (!node) {
        return true;
    }
    // The two-argument form goes through the 2D setter and passes no z; (3, 4, 0) by contrast sets
    // z to 0 explicitly.
    if (call.count() == 2) {
        node->setPosition(numberAt(call, 0), numberAt(call, 1));
    } else {
        node->setPosition3D(fw::Vec3(numberAt(call, 0), numberAt(call, 1), numberAt(call, 2)));
    }
    return true;
}

// One angle in degrees.
bool nodeSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.stop();
    }
    if (fw::Node* node = nodeOf(call)) {
        node->setRotation(numberAt(call, 0));
    }
    return true;
}

bool nodeSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 2) {
        return call.stop();
    }
    if (fw::Node* node = nodeOf(call)) {
        // Only x and y are written; the native leaves the z scale alone.
        node->setScaleX(numberAt(call, 0));
        node->setScaleY(numberAt(call, 1));
    }
    return true;
}

const JSFunctionSpec kNodeFunctions[] = {
    JS_FN("position", nodePosition, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", nodeSetPosition, 2, kScriptFunctionAttributes),
    JS_FN("setRotation", nodeSetRotation, 1, kScriptFunctionAttributes),
    JS_FN("setScale", nodeSetScale, 2, kScriptFunctionAttributes),
    JS_FS_END,
};

// A value that is not a number counts as 0; another count of arguments ends the running script.
constexpr JXScriptFunctionDescription kNodeDescriptions[] = {
    {"position", "", "", "the position, a JSVec3 in scene points"},
    {"setPosition", "x, y, [z]", "numbers, the position in scene points", ""},
    {"setRotation", "angle", "angle: number, degrees", ""},
    {"setScale", "x, y", "numbers, the scale factors", ""},
};

constexpr JXScriptClassDescription kNodeDescription{
    "A bare scene node. No function gives one; `new Node()` makes none.", kNodeDescriptions};

}  // namespace

// One record, built on first use, serves both installation and the class check in nodeOf.
JXScriptClass& NodeScriptClassRecord()
{
    static JXScriptClass record("Node", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installNodeClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return NodeScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kNodeFunctions, nullptr,
                                           kNodeDescription);
}
