/*
 * Lets scripts change and measure a text object. The natives resolve the receiver to a JXPObject
 * and act on that object, except that setText goes on to the label node among its children.
 * Positions pass in and out unscaled, whereas dimensions are converted to model units, so a script
 * must not mix the two without converting. A missing text object is an error everywhere but in
 * dimensions.
 */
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

// Null when the receiver has no text object behind it. Most natives hand this function to
// `checked`, which turns null into an error; labelDimensions calls it directly to avoid that.
JXPObject* textObjectOf(const JXNativeCall& call) { return call.engineObject<JXPObject>(labelScriptClass()); }

bool labelSetText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Each letter in `kinds` stands for one argument: "s" a string here, "n" a number and "o" an
    // object in the functions below. The count and the kinds have separate error texts.
    JXPObject* object = call.checked(
        {.count = 1, .countText = "expecting 1 argument - text", .kinds = "s", .kindsText = "expecting string argument"},
        textObjectOf);
    if (!object) {
        return false;
    }
    // The child is looked up anew on each call. If there is none with the tag, or it is not a
    // label, the text is dropped and the call still succeeds.
    if (auto* label = dynamic_cast<fw::LabelProtocol*>(object->getChildByTag(kLabelTag))) {
        label->setString(call.text(0));
    }
    return true;
}

bool labelSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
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

bool labelSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(
        {.count = 1, .countText = "expecting 1 argument - position", .kinds = "o", .kindsText = "expecting Vec2 argument"},
        textObjectOf);
    if (!object) {
        return false;
    }
    fw::Vec2 labelPosition;
    // The "o" kind lets through objects that are no vector, so the conversion does the finer
    // check. It runs before setPosition, so a bad argument leaves the text where it was.
    if (!toVec2(cx, call.argument(0), labelPosition)) {
        return false;
    }
    object->setPosition(labelPosition);
    return true;
}

bool labelPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObject* object = call.checked(kNoArguments, textObjectOf);
    if (!object) {
        return false;
    }
    return call.returnObject(createJsVec2(cx, object->getPosition()));
}

// Without a text object it succeeds with undefined.
bool labelDimensions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    // Resolved outside `checked`, which would report a missing text object as an error. Returning
    // true with no result set is what gives the script undefined.
    JXPObject* object = textObjectOf(call);
    if (!object) {
        return true;
    }
    const fw::Rect box = object->getBoundingBox();
    constexpr float kUnit = JXEntityCc::kPointsPerUnit;
    // With 50 points per unit, a box from (100, 50) to (300, 150) becomes (2, 1, 0) to (6, 3, 0).
    // Both corners have z 0, so the box has no depth.
    const fw::AABB flat(fw::Vec3(box.getMinX() / kUnit, box.getMinY() / kUnit, 0.0f),
                        fw::Vec3(box.getMaxX() / kUnit, box.getMaxY() / kUnit, 0.0f));
    return call.returnObject(createJsAabb(cx, flat));
}

const JSFunctionSpec kLabelFunctions[] = {
    JS_FN("setText", labelSetText, 1, kScriptFunctionAttributes),
    JS_FN("setOpacity", labelSetOpacity, 1, kScriptFunctionAttributes),
    JS_FN("setPosition", labelSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("position", labelPosition, 0, kScriptFunctionAttributes),
    JS_FN("dimensions", labelDimensions, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kLabelDescriptions[] = {
    {"setText", "text", "text: string", ""},
    {"setOpacity", "opacity", "opacity: number 0-1", ""},
    {"setPosition", "position", "position: Vec2, in design points (not model units)", ""},
    {"position", "", "", "the position, a JSVec2 in design points"},
    {"dimensions", "", "", "the text's box, a flat JSAABB in model units (undefined once the text is gone)"},
};

constexpr JXScriptClassDescription kLabelDescription{
    "A text on a UI screen or a 2D game field. From `ui.find(name)`; `new Label()` makes none.",
    kLabelDescriptions};

}  // namespace

JXScriptClass& labelScriptClass()
{
    static JXScriptClass record("Label", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installLabelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // This must be the same record that textObjectOf passes to the lookup, since receivers are
    // resolved by it.
    return labelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kLabelFunctions, nullptr,
                                      kLabelDescription);
}
