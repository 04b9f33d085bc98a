#include "JXScriptBackgroundMusic.h"

#include "JXModelSound.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSoundModel.h"
#include "JXSound.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <cmath>
#include <memory>

namespace {

constexpr const char* kPlayCountText = "expecting 1 or 2 arguments - sound attribute and looped[optional]";

// The sound model of play's first argument; null after a reported failure: not a "SoundModel"
// object, an object without a model ("null reference"), a model the store no longer holds
// ("null ptr reference").
std::shared_ptr<JXModelSound> soundArgument(const JXNativeCall& call)
{
    JSObject* object = call.isObject(0) ? &call.argument(0).toObject() : nullptr;
    JS::RootedObject rooted(call.cx(), object);
    if (!object || !JS_InstanceOf(call.cx(), rooted, soundModelScriptClass().getJsClass(), nullptr)) {
        call.fail("expecting Sound argument");
        return nullptr;
    }
    if (call.count() == 2 && !call.isBoolean(1)) {
        call.fail(kPlayCountText);
        return nullptr;
    }
    const auto* handle = JS::GetMaybePtrFromReservedSlot<std::weak_ptr<JXModel>>(object, 0);
    if (!handle) {
        call.fail("null reference");
        return nullptr;
    }
    std::shared_ptr<JXModelSound> sound = modelCast<JXModelSound>(handle->lock());
    if (!sound) {
        call.fail("null ptr reference");
    }
    return sound;
}

// A new music sound that deletes itself when it stops. While music is muted it does not start,
// and is deleted at once rather than left waiting for a stop that never comes.
bool backgroundMusicPlay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = kPlayCountText, .optional = 1})) {
        return false;
    }
    std::shared_ptr<JXModelSound> model = soundArgument(call);
    if (!model) {
        return false;
    }
    const bool looped = call.count() == 2 && call.boolean(1);
    auto* music = new JXSound(std::move(model), 0);
    music->setDeleteWhenFinished(true);
    music->play(looped, true);
    if (music->getState() != JXSound::kStatePlaying) {
        delete music;
    }
    return true;
}

bool stop(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.countText = "expecting zero"})) {
        return false;
    }
    if (JXSound* music = JXSound::getCurrentMusic()) {
        music->stop();
    }
    return true;
}

// Clamped to 0..1; NaN gives 1. Nothing without music.
bool setVolume(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument - volume [0.0, 1.0]", .kinds = "n",
                     .kindsText = "expecting number argument"})) {
        return false;
    }
    const float requested = call.number(0);
    const float volume = requested < 0.0f ? 0.0f : (requested >= 1.0f || std::isnan(requested) ? 1.0f : requested);
    if (JXSound* music = JXSound::getCurrentMusic()) {
        music->setVolume(volume);
    }
    return true;
}

// Undefined without music.
bool volume(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    const JXSound* music = JXSound::getCurrentMusic();
    return !music || call.returnNumber(music->getVolume());
}

const JSFunctionSpec kBackgroundMusicStaticFunctions[] = {
    JS_FN("play", backgroundMusicPlay, 1, kScriptFunctionAttributes),
    JS_FN("stop", stop, 0, kScriptFunctionAttributes),
    JS_FN("setVolume", setVolume, 1, kScriptFunctionAttributes),
    JS_FN("volume", volume, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// There is one music at a time; while none plays, setVolume does nothing and volume gives
// undefined.
constexpr JXScriptFunctionDescription kBackgroundMusicStaticDescriptions[] = {
    {"play", "sound, [looped]",
     "sound: SoundModel; looped: boolean, true to repeat it (left out: false); replaces the music playing (while "
     "music is muted nothing starts)",
     ""},
    {"stop", "", "", ""},
    {"setVolume", "volume",
     "volume: number 0-1 (held to that range), for the current music (none: nothing changes)", ""},
    {"volume", "", "",
     "the current music's volume, a number 0-1; undefined when there is none (nothing played yet, or after "
     "stop; music muted by System.setMuteBackgroundSound stays current)"},
};

constexpr JXScriptClassDescription kBackgroundMusicDescription{
    "The music. No objects: its functions are called on the class itself (`BackgroundMusic.stop()`).", {},
    kBackgroundMusicStaticDescriptions};

}  // namespace

JXScriptClass& BackgroundMusicScriptClassRecord()
{
    static JXScriptClass record("BackgroundMusic", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installBackgroundMusicClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return BackgroundMusicScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr,
                                                      kBackgroundMusicStaticFunctions, kBackgroundMusicDescription);
}
