/*
 * Lets scripts drive advertising through static functions on one class object. Each native first
 * checks its argument count and returns false on a mismatch, so a bad call never reaches a
 * controller. The ad calls then go to the shared ad controller, while the remove-ads question goes
 * to the settings controller. Nothing is kept here between calls except the class record, which is
 * made on first use and filled in by the install function.
 */
#include "JXScriptAds.h"

#include "JXNativeCall.h"
#include "JXPAdController.h"
#include "JXPSettingsController.h"
#include "JXScriptCallback.h"
#include "JXScriptClass.h"

#include <js/PropertySpec.h>

#include <functional>
#include <memory>

namespace {

constexpr JXExpectedArguments kZero{.countText = "expecting zero argumens"};

// No argument: an empty completion. A function: a completion handing the controller's two flags
// on in order, its roots kept as long as the completion. Anything else shows no video.
bool showRewardedVideo(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // No kinds are given, so this tests the count alone: zero or one argument passes, two fail.
    // The kind of the argument is tested by hand below, because a wrong kind ends the call quietly
    // instead of raising an error.
    if (!call.check({.count = 0, .countText = "expecting zero or one argumens (completion handler is optional)",
                     .optional = 1})) {
        return false;
    }
    std::function<void(bool, bool)> completion;
    if (call.count() == 1) {
        JS::HandleValue function = call.argument(0);
        // The object test must come first, since toObject may only be used on a value holding an
        // object. An explicit null or undefined counts as one argument and ends here, unlike a
        // call with no argument, which goes on to the controller.
        if (!function.isObject() || !JS_ObjectIsFunction(&function.toObject())) {
            return true;
        }
        // std::function needs a copyable target, so the lambda holds the callback by shared
        // pointer: copies of the completion share one callback, freed with the last of them.
        auto script = std::make_shared<JXScriptCallback>(cx, function, JXScriptCallback::Lifetime::kKept);
        completion = [script](bool first, bool second) {
            script->call([first, second](JSContext*, JS::RootedValueVector& arguments) {
                return arguments.append(JS::BooleanValue(first)) && arguments.append(JS::BooleanValue(second));
            });
        };
    }
    JXPAdController::getInstance().showRewardedVideo(std::move(completion));
    return true;
}

bool isRewardedVideoAvailable(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The && stops at a failed check, so the controller is asked only after the count is accepted.
    return call.check(kZero) && call.returnBool(JXPAdController::getInstance().isRewardedVideoAvailable());
}

bool showInterstitial(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZero)) {
        return false;
    }
    JXPAdController::getInstance().showInterstitial(nullptr);
    return true;
}

bool showBanner(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZero)) {
        return false;
    }
    JXPAdController::getInstance().showBanner();
    return true;
}

bool hideBanner(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kZero)) {
        return false;
    }
    JXPAdController::getInstance().hideBanner();
    return true;
}

bool isRemoveAdsPurchased(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kZero) && call.returnBool(JXPSettingsController::getInstance()->isAdsRemoved());
}

// The zero given for showRewardedVideo is the length scripts see on the function, not a limit; its
// optional completion is still accepted by the native's own check.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("showRewardedVideo", showRewardedVideo, 0, kScriptFunctionAttributes),
    JS_FN("isRewardedVideoAvailable", isRewardedVideoAvailable, 0, kScriptFunctionAttributes),
    JS_FN("showInterstitial", showInterstitial, 0, kScriptFunctionAttributes),
    JS_FN("showBanner", showBanner, 0, kScriptFunctionAttributes),
    JS_FN("hideBanner", hideBanner, 0, kScriptFunctionAttributes),
    JS_FN("isRemoveAdsPurchased", isRemoveAdsPurchased, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// No ad network serves this platform: nothing is ever shown.
constexpr JXScriptFunctionDescription kAdsStaticDescriptions[] = {
    {"showRewardedVideo", "[completion]",
     "completion: function, called with two booleans once the video is over (here at once with false, false); a "
     "value that is not a function shows nothing",
     ""},
    {"isRewardedVideoAvailable", "", "", "whether a rewarded video is ready, a boolean (false here)"},
    {"showInterstitial", "", "", "(a full-screen ad: nothing here)"},
    {"showBanner", "", "", "(a banner ad: nothing here)"},
    {"hideBanner", "", "", ""},
    {"isRemoveAdsPurchased", "", "", "whether the player bought the removal of ads, a boolean"},
};

constexpr JXScriptClassDescription kAdsDescription{
    "Advertising. No objects: its functions are called on the class itself (`Ads.showBanner()`). No ad network "
    "serves this platform, so nothing is shown.",
    {}, kAdsStaticDescriptions};

}  // namespace

JXScriptClass& AdsScriptClassRecord()
{
    static JXScriptClass record("Ads", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installAdsClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // The table goes in the place for static functions and the one for object functions stays
    // null, so scripts call these on the class itself.
    return AdsScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr, kStaticFunctions,
                                          kAdsDescription);
}
