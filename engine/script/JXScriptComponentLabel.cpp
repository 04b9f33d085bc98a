/*
 * Gives scripts a text label of a 3D scene by passing checked arguments to a JXComponentLabel and
 * turning its answers into script values. labelSetter and labelResult hold the common path of
 * check, lookup and action; only the position setter walks it by hand, because its last argument
 * is optional. Text, font, position and alignment are written through the component, while opacity
 * and the position read go to its label node, which may be absent and is tested at each use.
 */
#include "JXScriptComponentLabel.h"

#include "JXComponentLabel.h"
#include "JXModelComponentLabel.h"
#include "JXModelFont.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptSharedNatives.h"

#include "label/Label.h"

#include <js/PropertySpec.h>

#include <memory>
#include <string>

namespace {

// The node's position is in points, 50 to a model unit: a node at (100, 25) reads as (2, 0.5).
constexpr float kComponentLabelPointsPerUnit = 50.0f;

// Reports nothing itself. A component that is gone or of another kind gives null, and the caller
// or checked turns that into the error.
JXComponentLabel* labelOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentLabel*>(call.engineObject<JXJsObject>(ComponentLabelScriptClassRecord()));
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool labelResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentLabel* label = call.checked(kNoArguments, labelOf);
    // && keeps result from running on a null component; the false then stands for the error that
    // checked has reported.
    return label && result(call, *label);
}

// The natives of one argument of one kind: count, kind, "null reference", then act.
template <class Act>
bool labelSetter(JSContext* cx, unsigned argc, JS::Value* vp, const JXExpectedArguments& expected, Act act)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentLabel* label = call.checked(expected, labelOf);
    if (!label) {
        return false;
    }
    // act has no way to fail the call, so whatever has to be refused must be expressed in
    // expected.
    act(call, *label);
    return true;
}

bool setText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelSetter(cx, argc, vp,
                       {.count = 1, .countText = "expecting 1 argument - text", .kinds = "s",
                        .kindsText = "expecting string argument"},
                       [](const JXNativeCall& call, JXComponentLabel& label) { label.setText(call.text(0)); });
}

bool componentLabelSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelSetter(cx, argc, vp,
                       {.count = 1, .countText = "expecting 1 argument - alpha", .kinds = "n",
                        .kindsText = "expecting number argument"},
                       [](const JXNativeCall& call, JXComponentLabel& label) {
                           // Without a node the value is dropped and not kept for later: a script
                           // has to set the opacity again once the label has its text.
                           if (fw::Label* node = label.getLabel()) {
                               // Cut to the low byte and not clamped: 255 stays 255, but 256
                               // becomes 0 and 511 becomes 255.
                               node->setOpacity(truncateToLowByte(call.numberAsDouble(0)));
                           }
                       });
}

bool labelOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentLabel& label) {
        const fw::Label* node = label.getLabel();
        // Without a node the left side is already true, so the call succeeds with no result set
        // and the script reads undefined.
        return !node || call.returnNumber(node->getOpacity());
    });
}

// Two numbers keep the stored z, three replace it. The component is looked for before the kinds
// are checked, so a gone component with bad arguments reports "null reference".
bool componentLabelSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Only the count is checked here, two required and one optional; the kinds wait until the
    // component is found.
    if (!call.check({.count = 2, .countText = "expecting 2-3 arguments (x, y, optional z)", .optional = 1})) {
        return false;
    }
    JXComponentLabel* label = labelOf(call);
    if (!label) {
        return call.fail("null reference");
    }
    // Tests just the arguments that were given, so a z left out is not refused as something other
    // than a number.
    if (!call.areNumbers(0, call.count())) {
        return call.fail("expecting number arguments");
    }
    // An explicit 0 counts as given: (1, 2) leaves z alone, while (1, 2, 0) sets it to 0.
    if (call.count() == 2) {
        label->setPosition(fw::Vec2(call.number(0), call.number(1)));
    } else {
        label->setPosition(fw::Vec3(call.number(0), call.number(1), call.number(2)));
    }
    return true;
}

bool componentLabelPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentLabel& label) {
        const fw::Label* node = label.getLabel();
        // Only x and y come back; a z given to setPosition cannot be read here. The division
        // undoes the node's scale in points.
        return !node || call.returnObject(createJsVec2(call.cx(), node->getPosition() / kComponentLabelPointsPerUnit));
    });
}

// The name of the font model the component's model names; the empty text when it names none.
bool font(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentLabel& label) {
        // The model is held by its base type, so it is cast to the label's own kind first. A
        // missing model, one of another kind or one without a font all end in the empty text and
        // not in an error.
        const auto model = std::dynamic_pointer_cast<JXModelComponentLabel>(label.getModel());
        const std::shared_ptr<JXModelFont> fontModel = model ? model->getFont() : nullptr;
        return call.returnText(fontModel ? fontModel->getName() : std::string());
    });
}

// font answers with a name while this takes an id, so the result of font cannot be passed back
// here.
bool setFont(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelSetter(cx, argc, vp,
                       {.count = 1, .countText = "expecting 1 arguments - font", .kinds = "s",
                        .kindsText = "expecting string argument"},
                       [](const JXNativeCall& call, JXComponentLabel& label) { label.setFont(call.text(0)); });
}

bool alignText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelSetter(cx, argc, vp,
                       {.count = 2, .countText = "expecting 2 arguments", .kinds = "nn",
                        .kindsText = "expecting number arguments"},
                       [](const JXNativeCall& call, JXComponentLabel& label) {
                           // Width first, then height, both handed on in model units without the
                           // factor of 50.
                           label.alignText(call.number(0), call.number(1));
                       });
}

bool componentLabelDimensions(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return labelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentLabel& label) {
        // Asked of the component and not of the node, so there is no node test here and no
        // undefined answer as for position.
        return call.returnObject(createJsRect(call.cx(), label.getDimensions()));
    });
}

// setPosition shows a length of 2 although it takes a third number: the length counts the required
// arguments. Removal, depth and name use natives shared between component classes. JS_FS_END
// closes the list and must stay last.
const JSFunctionSpec kComponentLabelFunctions[] = {
    JS_FN("setText", setText, 1, kScriptFunctionAttributes),
    JS_FN("setOpacity", componentLabelSetOpacity, 1, kScriptFunctionAttributes),
    JS_FN("opacity", labelOpacity, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", componentLabelSetPosition, 2, kScriptFunctionAttributes),
    JS_FN("position", componentLabelPosition, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("font", font, 0, kScriptFunctionAttributes),
    JS_FN("setFont", setFont, 1, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FN("alignText", alignText, 2, kScriptFunctionAttributes),
    JS_FN("dimensions", componentLabelDimensions, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Before the label's text is built, the setters do nothing and opacity and position give
// undefined.
constexpr JXScriptFunctionDescription kComponentLabelDescriptions[] = {
    {"setText", "text", "text: string", ""},
    {"setOpacity", "opacity", "opacity: number 0-255 (whole; only its low 8 bits count)", ""},
    {"opacity", "", "",
     "the opacity, a number 0-255 (undefined before the label's text is made, and always for a label whose "
     "\"Font\" names no font model: it shows nothing)"},
    {"setPosition", "x, y, [z]", "numbers, the position in its entity in model units (z left out: kept)", ""},
    {"position", "", "", "x and y of the position, a JSVec2 in model units (undefined as for opacity)"},
    kScriptIsRemovedDescription,
    kScriptComponentGlobalDepthDescription,
    kScriptComponentSetGlobalDepthDescription,
    {"font", "", "", "the name of the label's font, a string"},
    {"setFont", "id", "id: string, the id of a font model written as digits (\"12\"), not its name", ""},
    kScriptComponentNameDescription,
    {"alignText", "width, height",
     "numbers, a box in model units: the text is fitted into it and moved by its alignment from where it stands",
     ""},
    {"dimensions", "", "", "the text's box, a JSRect in model units"},
};

constexpr JXScriptClassDescription kComponentLabelDescription{
    "A label component: a text shown in a 3D scene. From `entity.component(name)` and the functions that give "
    "components; `new ComponentLabel()` makes none.",
    kComponentLabelDescriptions};

}  // namespace

// Built on first use and kept for the whole run; labelOf compares script objects against this same
// record.
JXScriptClass& ComponentLabelScriptClassRecord()
{
    static JXScriptClass record("ComponentLabel", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentLabelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ComponentLabelScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kComponentLabelFunctions,
                                                     nullptr, kComponentLabelDescription);
}
