#include "JXScriptSoundModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

JXScriptClass& soundModelScriptClass()
{
    static JXScriptClass record("SoundModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installSoundModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return soundModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr);
}
