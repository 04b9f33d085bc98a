/*
 * Lets scripts poll touch and mouse state through static functions, with no receiver involved.
 * Each native checks its arguments, reads the JXInputHandler singleton and turns the answer into a
 * boolean or a vector object. A failed check returns false before the handler is read, and the
 * engine takes that as a failed call.
 */
#include "JXScriptInput.h"

#include "JXInputHandler.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"

#include <js/PropertySpec.h>

namespace {

// Only the text is set here; the count itself and the check of argument kinds are left to the
// struct's defaults.
constexpr JXExpectedArguments kInputZero{.countText = "expecting zero arguments"};

// Shared last step of the position functions: wraps the point in a script vector and makes it the
// call's result. A false from here goes straight back to the engine as a failure.
bool returnPoint(const JXNativeCall& call, const fw::Vec2& point)
{
    return call.returnObject(createJsVec2(call.cx(), point));
}

bool hasTouch(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // Two different booleans meet here. The native's own return value says whether the call
    // succeeded, while the touch state travels inside returnBool, so "no touch" is still a
    // successful call.
    return call.check(kInputZero) && call.returnBool(JXInputHandler::getInstance()->hasTouch());
}

bool startTouchPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kInputZero) && returnPoint(call, JXInputHandler::getInstance()->getStartTouchPosition());
}

bool currentTouchPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kInputZero) && returnPoint(call, JXInputHandler::getInstance()->getCurrentTouchPosition());
}

// The button is truncated to an integer; a button that is not a number is never pressed.
bool isMouseButtonPressed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No kinds are given, so a wrong number of arguments fails here, but a wrong type passes and
    // is answered with false below.
    if (!call.check({.count = 1, .countText = "expecting 1 argument - button"})) {
        return false;
    }
    // The type test comes first, so integer(0) is read only for a number: the string "0" gives
    // false, while 1.9 asks about button 1.
    return call.returnBool(call.isNumber(0) && JXInputHandler::getInstance()->isMouseButtonPressed(call.integer(0)));
}

bool mousePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kInputZero) && returnPoint(call, JXInputHandler::getInstance()->getMousePosition());
}

// The number in an entry is the function's `length` as scripts see it. It enforces nothing, which
// is why the natives check the count themselves.
const JSFunctionSpec kInputStaticFunctions[] = {
    JS_FN("hasTouch", hasTouch, 0, kScriptFunctionAttributes),
    JS_FN("startTouchPosition", startTouchPosition, 0, kScriptFunctionAttributes),
    JS_FN("currentTouchPosition", currentTouchPosition, 0, kScriptFunctionAttributes),
    JS_FN("isMouseButtonPressed", isMouseButtonPressed, 1, kScriptFunctionAttributes),
    JS_FN("mousePosition", mousePosition, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Positions are window points from the top left.
constexpr JXScriptFunctionDescription kInputStaticDescriptions[] = {
    {"hasTouch", "", "", "whether a touch (on a desktop, the left mouse button held) is going on, a boolean"},
    {"startTouchPosition", "", "", "where the touch began, a JSVec2 in points from the top left (0, 0 without one)"},
    {"currentTouchPosition", "", "", "where the touch is now, a JSVec2 in points from the top left (0, 0 without one)"},
    {"isMouseButtonPressed", "button", "button: number, 0 left, 1 right, 2 middle", "whether it is held down, a boolean"},
    {"mousePosition", "", "", "where the mouse pointer is, a JSVec2 in points from the top left"},
};

// The empty braces take the place of the instance functions, so that the table lands in the list
// of static ones.
constexpr JXScriptClassDescription kInputDescription{
    "Touches and the mouse. No objects: its functions are called on the class itself (`Input.hasTouch()`).",
    {}, kInputStaticDescriptions};

}  // namespace

JXScriptClass& InputScriptClassRecord()
{
    static JXScriptClass record("Input", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installInputClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The instance-function argument is null and the static list follows it, which puts the
    // functions on the constructor: `Input.hasTouch()` works without an object.
    return InputScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr, kInputStaticFunctions,
                                            kInputDescription);
}
