#include "JXScriptComponentSound.h"

#include "JXComponentSound.h"
#include "JXModel.h"
#include "JXModelComponentSound.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptSharedNatives.h"
#include "JXSound.h"

#include <js/PropertySpec.h>
#include <js/Warnings.h>

namespace {

constexpr const char* kOneShotWarning =
    "Sound nodes can only be adjusted in runtime if they are looped or non-overlapping.";

JXComponentSound* soundComponentOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentSound*>(call.engineObject<JXJsObject>(ComponentSoundScriptClassRecord()));
}

// The warning of a component that fires one-shots. It goes through the engine's warning report,
// which logs it with the file and line of the call; the native then goes on as usual, since an
// error left pending could not be combined with a result. False only when the engine failed.
bool warnWhenOneShot(const JXNativeCall& call, const JXComponentSound& component)
{
    const auto model = modelCast<JXModelComponentSound>(component.getModel());
    if (!model || !model->isOverlapping() || model->isLooped()) {
        return true;
    }
    return JS::WarnUTF8(call.cx(), "%s", kOneShotWarning);
}

// The checks every native of the class makes: the arguments, "null reference", then the
// warning. Null after a reported failure.
JXComponentSound* checkedComponent(const JXNativeCall& call, const JXExpectedArguments& expected)
{
    JXComponentSound* component = call.checked(expected, soundComponentOf);
    if (!component || !warnWhenOneShot(call, *component)) {
        return nullptr;
    }
    return component;
}

// The sound the component keeps, or the reported failure when it keeps none.
JXSound* playingSound(const JXNativeCall& call, const JXComponentSound& component)
{
    JXSound* sound = component.getSoundInstance();
    if (!sound) {
        call.fail("Sound Node has no actively playing Sound");
    }
    return sound;
}

bool isPlaying(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSound* component = checkedComponent(call, kNoArguments);
    return component && call.returnBool(component->isPlaying());
}

bool soundSetVolume(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSound* component = checkedComponent(
        call, {.count = 1, .countText = "expecting 1 argument - volume", .kinds = "n",
               .kindsText = "expecting number argument"});
    JXSound* sound = component ? playingSound(call, *component) : nullptr;
    if (!sound) {
        return false;
    }
    sound->setVolume(call.number(0));
    return true;
}

bool soundVolume(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentSound* component = checkedComponent(call, kNoArguments);
    JXSound* sound = component ? playingSound(call, *component) : nullptr;
    return sound && call.returnNumber(sound->getVolume());
}

const JSFunctionSpec kSoundFunctions[] = {
    JS_FN("isPlaying", isPlaying, 0, kScriptFunctionAttributes),
    JS_FN("setVolume", soundSetVolume, 1, kScriptFunctionAttributes),
    JS_FN("volume", soundVolume, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// A component whose sound is "Overlapping" and not "Looped" also gets a warning line from each.
constexpr JXScriptFunctionDescription kSoundDescriptions[] = {
    {"isPlaying", "", "",
     "whether its sound has started, a boolean: true from the first start until the sound is gone (a "
     "stop or pause leaves it true); false for a one-shot sound"},
    {"setVolume", "volume", "volume: number, 1 as made (fails before the sound has started and once it is gone)", ""},
    {"volume", "", "", "the volume of its sound, a number (fails before the sound has started and once it is gone)"},
    kScriptComponentNameDescription,
};

constexpr JXScriptClassDescription kSoundDescription{
    "A sound component. From `entity.component(name)` and the functions that give components; "
    "`new ComponentSound()` makes none. On a component whose sound is a one-shot (\"Overlapping\" on, "
    "\"Looped\" off) each function also logs \"Sound nodes can only be adjusted in runtime if they are "
    "looped or non-overlapping.\" with the script's line, and goes on.",
    kSoundDescriptions};

}  // namespace

JXScriptClass& ComponentSoundScriptClassRecord()
{
    static JXScriptClass record("ComponentSound", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installComponentSoundClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ComponentSoundScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kSoundFunctions, nullptr,
                                                     kSoundDescription);
}
