/*
 * Defines and installs a class without functions, whose objects only carry a model from one native
 * to another.
 */
#include "JXScriptSoundModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

namespace {

constexpr JXScriptClassDescription kSoundModelDescription{
    "A sound's model, to hand to `BackgroundMusic.play(sound)`. From `component.attribute(name)` of a sound "
    "attribute; `new SoundModel()` makes none.",
    {}};

}  // namespace

JXScriptClass& soundModelScriptClass()
{
    // Built on the first call; later calls return the same record. JXModelWrapper::finalize runs
    // when the garbage collector frees an object.
    static JXScriptClass record("SoundModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installSoundModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return soundModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr,
                                           kSoundModelDescription);
}
