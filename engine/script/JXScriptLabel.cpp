#include "JXScriptLabel.h"

#include "JXEntityCc.h"
#include "JXNativeCall.h"
#include "JXPObject.h"
#include "JXScriptClass.h"
#include "label/LabelProtocol.h"

#include <js/PropertySpec.h>

namespace {

// The tag of a text object's label node.
constexpr int kLabelTag = 123;

JXPObject* textObjectOf(const JXNativeCall& call) { return call.engineObject<JXPObject>(labelScriptClass()); }

bool setText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(
        {.count = 1, .countText = "expecting 1 argument - text", .kinds = "s", .kindsText = "expecting string argument"},
        textObjectOf);
    if (!object) {
        return false;
    }
    if (auto* label = dynamic_cast<fw::LabelProtocol*>(object->getChildByTag(kLabelTag))) {
        label->setString(call.text(0));
    }
    return true;
}

bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(
        {.count = 1, .countText = "expecting 1 argument - alpha", .kinds = "n", .kindsText = "expecting number argument"},
        textObjectOf);
    if (!object) {
        return false;
    }
    object->setOpacity(call.number(0));
    return true;
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(
        {.count = 1, .countText = "expecting 1 argument - position", .kinds = "o", .kindsText = "expecting Vec2 argument"},
        textObjectOf);
    if (!object) {
        return false;
    }
    fw::Vec2 position;
    if (!toVec2(cx, call.argument(0), position)) {
        return false;
    }
    object->setPosition(position);
    return true;
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(kNoArguments, textObjectOf);
    if (!object) {
        return false;
    }
    return call.returnObject(createJsVec2(cx, object->getPosition()));
}

// Without a text object it succeeds with undefined.
bool dimensions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    JXPObject* object = textObjectOf(call);
    if (!object) {
        return true;
    }
    const fw::Rect box = object->getBoundingBox();
    constexpr float kUnit = JXEntityCc::kPointsPerUnit;
    const fw::AABB flat(fw::Vec3(box.getMinX() / kUnit, box.getMinY() / kUnit, 0.0f),
                        fw::Vec3(box.getMaxX() / kUnit, box.getMaxY() / kUnit, 0.0f));
    return call.returnObject(createJsAabb(cx, flat));
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("setText", setText, 1, kScriptFunctionAttributes),
    JS_FN("setOpacity", setOpacity, 1, kScriptFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, kScriptFunctionAttributes),
    JS_FN("position", position, 0, kScriptFunctionAttributes),
    JS_FN("dimensions", dimensions, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& labelScriptClass()
{
    static JXScriptClass record("Label", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installLabelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return labelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kFunctions, nullptr);
}
