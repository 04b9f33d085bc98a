/*
 * Gives scripts the player's services as static functions of the class "System". Each native wraps
 * its call in a JXNativeCall, checks the arguments and only then reads or changes something
 * through a singleton: the settings, the platform services, the purchase bridge, the Director or
 * the audio engine. A failed check returns false to the engine before anything has been changed.
 * The natives keep no state of their own; installSystemClass puts their table and its descriptions
 * on the class record.
 */
#include "JXScriptSystem.h"

#include "JXModelGeneralSettings.h"
#include "JXNativeCall.h"
#include "JXPPurchaseBridge.h"
#include "JXPSettingsController.h"
#include "JXScene.h"
#include "JXScriptCallback.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXServices.h"
#include "app/Director.h"
#include "audio/SimpleAudioEngine.h"
#include "gl/GLView.h"

#include <js/Conversions.h>
#include <js/PropertySpec.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// This and kZeroArguments differ only in their text. save and requestReview use this one, so
// swapping the two changes the error a script sees.
constexpr JXExpectedArguments kSystemZero{.countText = "expecting zero"};
constexpr JXExpectedArguments kZeroArguments{.countText = "expecting zero arguments"};

// Any value as text the way "log" turns its arguments into text: strings as they are, other
// values through the engine's conversion; a value without a text (a symbol, an object whose
// toString throws) gives an empty text and leaves nothing pending.
std::string anyText(JSContext* cx, JS::HandleValue value)
{
    // Converting an object can run its own toString, so script code may run here and the result
    // has to be rooted. The number 12 gives "12", undefined gives "undefined".
    JS::RootedString string(cx, value.isString() ? value.toString() : JS::ToString(cx, value));
    if (!string) {
        // The callers carry on with the empty text and report success, which a native must not do
        // with an exception pending.
        JS_ClearPendingException(cx);
        return {};
    }
    return scriptStringToText(cx, string);
}

bool returnSize(const JXNativeCall& call, const fw::Size& size)
{
    return call.returnObject(createJsVec2(call.cx(), fw::Vec2(size.width, size.height)));
}

// ---- Platform and window ----

bool save(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kSystemZero)) {
        return false;
    }
    JXPSettingsController::getInstance()->save();
    return true;
}

bool device(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The && stops at a failed check, so its false goes straight back to the engine and the value
    // is not fetched. The other one-line getters work the same way.
    return call.check(kZeroArguments) && call.returnText(JXServices::getInstance().getPlatformName());
}

bool requestReview(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kSystemZero)) {
        return false;
    }
    JXServices::getInstance().requestReview();
    return true;
}

bool screenSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kZeroArguments) && returnSize(call, fw::Director::getInstance()->getWinSize());
}

// The frame of the Director's view in pixels; (0, 0) while there is no view.
bool frameSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZeroArguments)) {
        return false;
    }
    const fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    return returnSize(call, view ? view->getFrameSize() : fw::Size());
}

// Half of what the design size has beyond the visible size on each axis.
bool screenOrigin(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZeroArguments)) {
        return false;
    }
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    const fw::Size visible = fw::Director::getInstance()->getVisibleSize();
    // A design size of 1136 x 640 with 1136 x 600 visible gives (0, 20). An axis on which the
    // visible size is the larger one gives a negative value: 1200 visible of 1136 gives -32.
    const fw::Vec2 origin((design.width - visible.width) * 0.5f, (design.height - visible.height) * 0.5f);
    return call.returnObject(createJsVec2(cx, origin));
}

// The running root scene's smoothed frame rate (every screen and 2D level runs in one); 0 while
// none runs.
bool fps(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    // The cast also gives null for a running scene that is not a JXScene, so such a scene reads as
    // 0 too.
    const auto* scene = dynamic_cast<const JXScene*>(fw::Director::getInstance()->getRunningScene());
    return call.returnNumber(scene ? scene->getFps() : 0.0);
}

bool screenAdjustment(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    // Without a view the policy is UNKNOWN, which falls through to the last return. "kNoBorder"
    // therefore stands for every policy but the two tested, not for one policy alone.
    const fw::ResolutionPolicy policy = view ? view->getResolutionPolicy() : fw::ResolutionPolicy::UNKNOWN;
    if (policy == fw::ResolutionPolicy::FIXED_HEIGHT) {
        return call.returnText("kVertical");
    }
    if (policy == fw::ResolutionPolicy::FIXED_WIDTH) {
        return call.returnText("kHorizontal");
    }
    return call.returnText("kNoBorder");
}

// ---- Platform requests ----

bool sendHapticFeedback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The kinds string has one letter for the single argument, so number(0) below is reached only
    // with a number. Its range is not checked here: the level goes on as the script gave it.
    if (!call.check({.count = 1, .countText = "expecting one arguments- level of haptic feedback", .kinds = "n",
                     .kindsText = "expecting number argument"})) {
        return false;
    }
    JXServices::getInstance().performHapticFeedback(call.number(0));
    return true;
}

bool sendGlobalEvent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No kinds are given, because any value is accepted and turned into text below.
    if (!call.check({.count = 2, .countText = "expecting 2 arguments. name and value of event"})) {
        return false;
    }
    // The name is converted before the value, an order scripts can notice if both are objects with
    // their own toString. A value that has no text does not stop the event; it is sent with an
    // empty string in that place.
    std::string name = anyText(cx, call.argument(0));
    std::string value = anyText(cx, call.argument(1));
    JXServices::getInstance().sendGlobalEvent(std::move(name), std::move(value));
    return true;
}

// A second argument that is not a function (null and undefined included) starts no purchase.
// The completion is called once with no arguments and drops its roots when it is.
bool purchase(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // One required and one optional argument: one or two pass, none or three fail.
    if (!call.check({.count = 1,
                     .countText = "expecting one or two argumens. purchase ID [and completion handler that is optional]",
                     .optional = 1})) {
        return false;
    }
    const std::string productId = anyText(cx, call.argument(0));
    std::function<void()> completion;
    // The count decides, not the value: purchase("a") goes ahead with an empty completion, while
    // purchase("a", undefined) has a count of 2, fails the function test and starts nothing. That
    // case still returns true, so the script sees no error.
    if (call.count() == 2) {
        // isObject has to be asked first, since toObject may only be called on an object value.
        if (!call.argument(1).isObject() || !JS_ObjectIsFunction(&call.argument(1).toObject())) {
            return true;
        }
        // std::function may be copied, so the callback is held by a shared pointer: all copies
        // then share the one-shot callback and its roots, which live at least as long as a copy of
        // the completion does.
        auto script = std::make_shared<JXScriptCallback>(cx, call.argument(1), JXScriptCallback::Lifetime::kOneShot);
        completion = [script]() { script->call(); };
    }
    JXPPurchaseBridge::getInstance().purchase(productId, std::move(completion));
    return true;
}

bool restorePurchases(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZeroArguments)) {
        return false;
    }
    JXPPurchaseBridge::getInstance().restorePurchases();
    return true;
}

// ---- Mute switches ----

bool setMuteEffectsSound(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument", .kinds = "b",
                     .kindsText = "expecting boolean arguments"})) {
        return false;
    }
    // Only the setting changes here; unlike the music switch below, this native stops nothing that
    // is playing.
    JXPSettingsController::getInstance()->setEffectsMuted(call.boolean(0));
    return true;
}

bool isMuteEffectsSound(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kNoArguments) && call.returnBool(JXPSettingsController::getInstance()->isEffectsMuted());
}

// Muting stops the music playing now and keeps its data; unmuting starts nothing.
bool setMuteBackgroundSound(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument", .kinds = "b",
                     .kindsText = "expecting boolean argument"})) {
        return false;
    }
    const bool muted = call.boolean(0);
    // The setting is written on both paths, and before the stop, so the music is already marked as
    // muted when the audio engine is called.
    JXPSettingsController::getInstance()->setMusicMuted(muted);
    if (muted) {
        fw::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    }
    return true;
}

bool isMuteBackgroundSound(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kNoArguments) && call.returnBool(JXPSettingsController::getInstance()->isMusicMuted());
}

// The number in each row is the function's length property, not a check: purchase shows 1 but
// takes two arguments. The natives check their own counts. JS_FS_END has to stay last, as the
// engine reads rows until it meets it.
const JSFunctionSpec kSystemStaticFunctions[] = {
    JS_FN("os", scriptNoConstructor, 0, kScriptFunctionAttributes),
    JS_FN("save", save, 0, kScriptFunctionAttributes),
    JS_FN("device", device, 0, kScriptFunctionAttributes),
    JS_FN("requestReview", requestReview, 0, kScriptFunctionAttributes),
    JS_FN("screenSize", screenSize, 0, kScriptFunctionAttributes),
    JS_FN("frameSize", frameSize, 0, kScriptFunctionAttributes),
    JS_FN("screenOrigin", screenOrigin, 0, kScriptFunctionAttributes),
    JS_FN("sendHapticFeedback", sendHapticFeedback, 1, kScriptFunctionAttributes),
    JS_FN("sendGlobalEvent", sendGlobalEvent, 2, kScriptFunctionAttributes),
    JS_FN("purchase", purchase, 1, kScriptFunctionAttributes),
    JS_FN("restorePurchases", restorePurchases, 0, kScriptFunctionAttributes),
    JS_FN("setMuteEffectsSound", setMuteEffectsSound, 1, kScriptFunctionAttributes),
    JS_FN("isMuteEffectsSound", isMuteEffectsSound, 0, kScriptFunctionAttributes),
    JS_FN("setMuteBackgroundSound", setMuteBackgroundSound, 1, kScriptFunctionAttributes),
    JS_FN("isMuteBackgroundSound", isMuteBackgroundSound, 0, kScriptFunctionAttributes),
    JS_FN("fps", fps, 0, kScriptFunctionAttributes),
    JS_FN("screenAdjustment", screenAdjustment, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// One row for each function in kSystemStaticFunctions, under the same name and in the same order:
// name, parameters, what they mean, result. A function added to one table needs its row in the
// other.
constexpr JXScriptFunctionDescription kSystemStaticDescriptions[] = {
    {"os", "", "", "(nothing)"},
    {"save", "", "", "(saves the player's progress and settings now)"},
    {"device", "", "", "the platform's name, \"Windows\""},
    {"requestReview", "", "", "(asks for a store review: nothing on this platform)"},
    {"screenSize", "", "",
     "the window's size in design points, a JSVec2: the design area's size on the side the general settings' "
     "\"Screen Adjustment\" keeps whole, the other as far as the window reaches (1136 x 639 in a 1280 x 720 "
     "window)"},
    {"frameSize", "", "", "the window's size, a JSVec2 in pixels"},
    {"screenOrigin", "", "", "half of what the \"Design Size\" has beyond the visible size, a JSVec2 in points"},
    {"sendHapticFeedback", "level", "level: number (only a log line on this platform)", ""},
    {"sendGlobalEvent", "name, value",
     "name, value: strings (other values as their text), sent to the player's listeners; (\"JX_Fullscreen\", "
     "\"true\") switches to full screen, another value of that name to a window",
     ""},
    {"purchase", "productId, [completion]",
     "productId: string; completion: function, called without arguments once the purchase is done (a value that "
     "is not a function starts no purchase); with no store here a purchase succeeds at once",
     ""},
    {"restorePurchases", "", "", "(asks the store to restore purchases: nothing on this platform)"},
    {"setMuteEffectsSound", "muted", "muted: boolean, for sound effects", ""},
    {"isMuteEffectsSound", "", "", "whether sound effects are muted, a boolean"},
    {"setMuteBackgroundSound", "muted", "muted: boolean, for music; true stops the music playing", ""},
    {"isMuteBackgroundSound", "", "", "whether music is muted, a boolean"},
    {"fps", "", "", "the frames drawn per second, a number (0 while no screen runs)"},
    {"screenAdjustment", "", "", "how the design area fits the window: \"kVertical\", \"kHorizontal\" or "
                                 "\"kNoBorder\""},
};

// The empty braces are the place for descriptions of object functions, which this class does not
// have.
constexpr JXScriptClassDescription kSystemDescription{
    "The player's services. No objects: its functions are called on the class itself (`System.save()`).",
    {}, kSystemStaticDescriptions};

}  // namespace

JXScriptClass& SystemScriptClassRecord()
{
    static JXScriptClass record("System", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installSystemClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The functions go in the argument after the one the sun's class uses for its object
    // functions, so they land on the class itself and need no object.
    return SystemScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr, kSystemStaticFunctions,
                                             kSystemDescription);
}
