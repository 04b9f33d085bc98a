/*
 * Exposes a button widget to scripts through natives that share one pattern: wrap the raw
 * arguments in a JXNativeCall, check them, find the widget behind the receiver with buttonOf, then
 * read or change it. Natives that go through call.checked fail when the widget is gone, while the
 * others look it up themselves after the checks and quietly carry on. Assigning onClick hands the
 * widget a ClickHandler, whose kept callback runs on later presses. The tables near the end tie
 * script names to natives, and installButtonClass registers them on the class record that buttonOf
 * passes when it looks up the receiver.
 */
#include "JXScriptButton.h"

#include "JXButtonScriptHandler.h"
#include "JXNativeCall.h"
#include "JXPObjectButton.h"
#include "JXPObjectImage.h"
#include "JXScriptCallback.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptImage.h"
#include "JXScriptSharedNatives.h"

#include <js/PropertySpec.h>

#include <memory>

namespace {

// Node coordinates are divided by this on the way out and multiplied on the way in: a node at
// (100, 25) reads as (2, 0.5), and setting (2, 0.5) puts it back at (100, 25).
constexpr float kButtonPointsPerUnit = 50.0f;

// The value a script assigned to "onClick", kept with the global of the assigning native: called
// there with no arguments on each activation, its result ignored. A value that is not a function
// fails in the engine's own words, which the report step logs.
class ClickHandler : public JXButtonScriptHandler {
public:
    // Must be built inside the native that received the value, because the callback roots whatever
    // global is current at that moment. kKept lets it run on each press, where kOneShot would give
    // up its roots at the first.
    ClickHandler(JSContext* cx, JS::HandleValue handler) : m_callback(cx, handler, JXScriptCallback::Lifetime::kKept) {}
    // Touches no member after the call returns: the script may assign onClick again from inside
    // its handler, which can destroy this object while it runs.
    void call() override { m_callback.call(); }

private:
    JXScriptCallback m_callback;
};

// Null when the receiver yields no engine object or one that is not a button, so each caller tests
// the result or leaves that to call.checked.
JXPObjectButton* buttonOf(const JXNativeCall& call)
{
    return dynamic_cast<JXPObjectButton*>(call.engineObject<JXJsObject>(ButtonScriptClassRecord()));
}

// ---- Functions ----

// As a tap: sound, click handler, action. Nothing once the widget is gone.
bool activate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    if (JXPObjectButton* button = buttonOf(call)) {
        button->activate();
    }
    // A handler that throws does not make this native fail, since JXScriptCallback::call reports
    // the error before it returns.
    return true;
}

// (0, 0) once the widget is gone.
bool buttonPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const JXPObjectButton* button = buttonOf(call);
    const fw::Vec2 at = button ? button->getPosition() / kButtonPointsPerUnit : fw::Vec2(0.0f, 0.0f);
    return call.returnObject(createJsVec2(cx, at));
}

// A vector that cannot be read (its failure reported by the conversion) sets (0, 0).
fw::Vec2 vectorOrZero(const JXNativeCall& call)
{
    fw::Vec2 value(0.0f, 0.0f);
    if (!toVec2(call.cx(), call.argument(0), value)) {
        value = fw::Vec2(0.0f, 0.0f);
    }
    return value;
}

// The widget is looked up before the vector is read, so a missing widget fails here without the
// argument being converted.
bool buttonSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObjectButton* button = call.checked(
        {.count = 1, .countText = "expecting 1 argument - pos", .kinds = "o", .kindsText = "expecting Vec2 argument"},
        buttonOf);
    // Null means that the argument check or the lookup failed; returning false ends the native
    // without touching the widget.
    if (!button) {
        return false;
    }
    button->setPosition(vectorOrZero(call) * kButtonPointsPerUnit);
    return true;
}

bool buttonRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXPObjectButton* button = call.checked(kNoArguments, buttonOf);
    // The && skips the read when checked gave null, and the native then returns false as the
    // setters do.
    return button && call.returnNumber(button->getRotation());
}

// Degrees pass through unchanged in both directions; only positions are converted between units.
bool buttonSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObjectButton* button = call.checked({.count = 1, .countText = "expecting 1 argument - rotation", .kinds = "n",
                                            .kindsText = "expecting number argument"},
                                           buttonOf);
    if (!button) {
        return false;
    }
    button->setRotation(call.number(0));
    return true;
}

bool buttonScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXPObjectButton* button = call.checked(kNoArguments, buttonOf);
    // The two factors are read separately, so a button stretched on one axis reports both values
    // rather than one common scale.
    return button && call.returnObject(createJsVec2(cx, fw::Vec2(button->getScaleX(), button->getScaleY())));
}

bool buttonSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXPObjectButton* button = call.checked(
        {.count = 1, .countText = "expecting 1 argument - scale", .kinds = "o", .kindsText = "expecting Vec2 argument"},
        buttonOf);
    if (!button) {
        return false;
    }
    // Read once into a local so that both factors come from the same conversion. An unreadable
    // vector gives (0, 0), which scales the button down to nothing.
    const fw::Vec2 factors = vectorOrZero(call);
    button->setScaleX(factors.x);
    button->setScaleY(factors.y);
    return true;
}

bool opacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXPObjectButton* button = call.checked(kNoArguments, buttonOf);
    return button && call.returnNumber(button->getOpacity());
}

// The number's low 8 bits (300 gives 44). A count other than 1 stops the script silently;
// nothing once the widget is gone.
bool buttonSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.stop();
    }
    // Count and kind are tested before the widget is looked up, so a wrong argument is still an
    // error after the button is gone.
    if (!call.isNumber(0)) {
        return call.fail("expecting number argument");
    }
    if (JXPObjectButton* button = buttonOf(call)) {
        // Values wrap instead of clamping: 255 stays 255, but 256 has low bits 0 and makes the
        // button fully transparent.
        button->setOpacity(truncateToLowByte(call.number(0)));
    }
    return true;
}

// ---- The "onClick" property ----

// Any value becomes the click handler, replacing the one before (whose roots go with it).
// Nothing is stored once the widget is gone.
bool setOnClick(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.stop();
    }
    if (JXPObjectButton* button = buttonOf(call)) {
        // The value is not tested for being a function here; a wrong one shows only when the
        // button is pressed. Assigning null therefore does not clear the handler, it installs one
        // whose call fails and is logged.
        button->setScriptCallback(std::make_unique<ClickHandler>(cx, call.argument(0)));
    }
    return true;
}

// Reading onClick runs scriptNoConstructor, so the stored handler is not handed back to scripts.
const JSPropertySpec kProperties[] = {
    JS_PSGS("onClick", scriptNoConstructor, setOnClick, kScriptPropertyAttributes),
    JS_PS_END,
};

// The number in each entry is only the function's script-visible length; the engine does not
// enforce it, so each native checks its own argument count. The end marker must stay last, as it
// is what stops the walk through the table.
const JSFunctionSpec kButtonFunctions[] = {
    JS_FN("activate", activate, 0, kScriptFunctionAttributes),
    JS_FN("position", buttonPosition, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", buttonSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("rotation", buttonRotation, 0, kScriptFunctionAttributes),
    JS_FN("setRotation", buttonSetRotation, 1, kScriptFunctionAttributes),
    JS_FN("scale", buttonScale, 0, kScriptFunctionAttributes),
    JS_FN("setScale", buttonSetScale, 1, kScriptFunctionAttributes),
    JS_FN("opacity", opacity, 0, kScriptFunctionAttributes),
    JS_FN("setOpacity", buttonSetOpacity, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", scriptEntityIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", scriptWidgetSetVisible, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptPropertyDescription kButtonPropertyDescriptions[] = {
    {"onClick", "a function, called without arguments each time the button is pressed (by a tap or by activate), "
                "before its action; assigning again replaces it"},
};

// Once the widget is gone, activate, setOpacity and setVisible do nothing and position gives 0, 0.
constexpr JXScriptFunctionDescription kButtonDescriptions[] = {
    {"activate", "", "", "(presses the button as a tap does: its sound, onClick, its action)"},
    {"position", "", "", "the position on the screen, a JSVec2 in model units (50 design points to a unit)"},
    {"setPosition", "position", "position: Vec2, model units", ""},
    {"rotation", "", "", "the angle, a number in degrees"},
    {"setRotation", "angle", "angle: number, degrees", ""},
    {"scale", "", "", "the scale factors, a JSVec2"},
    {"setScale", "scale", "scale: Vec2, factors", ""},
    {"opacity", "", "", "the opacity, a number 0-255"},
    {"setOpacity", "opacity",
     "opacity: number 0-255 (whole; only its low 8 bits count; another number of arguments ends the running "
     "script)",
     ""},
    kScriptEntityIsVisibleDescription,
    {"setVisible", "visible",
     "visible: boolean (another number of arguments ends the running script); the button shows or hides at its "
     "next update, so that isVisible gives the value before until the next frame",
     ""},
};

constexpr JXScriptClassDescription kButtonDescription{
    "A button on a UI screen. From `ui.find(name)`; `new Button()` makes none. Once the button is gone (its "
    "screen closed), activate, setOpacity and setVisible do nothing and position gives (0, 0); the others fail "
    "with \"null reference\".",
    kButtonDescriptions, {},
    kButtonPropertyDescriptions};

}  // namespace

// Defined outside the unnamed namespace because the image class shares it, which is also why it
// cannot use buttonOf.
bool scriptWidgetSetVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.stop();
    }
    if (!call.isBoolean(0)) {
        return call.fail("expecting boolean argument");
    }
    // Either class record is accepted, and the cast goes to fw::Node because the visible flag is
    // set through that common base. A null result skips the change and still counts as success.
    auto* widget = dynamic_cast<fw::Node*>(
        call.engineObject<JXJsObject>({&ButtonScriptClassRecord(), &ImageScriptClassRecord()}));
    if (widget) {
        widget->setVisible(call.boolean(0));
    }
    return true;
}

// The record is built on the first call and the same one is returned afterwards, so installation
// and the receiver lookups work with a single identity.
JXScriptClass& ButtonScriptClassRecord()
{
    static JXScriptClass record("Button", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installButtonClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ButtonScriptClassRecord().install(cx, global, scriptNoConstructor, kProperties, kButtonFunctions, nullptr,
                                             kButtonDescription);
}
