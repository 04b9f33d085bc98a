#include "JXScriptAnimationModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

JXScriptClass& animationModelScriptClass()
{
    static JXScriptClass record("AnimationModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installAnimationModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return animationModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr);
}
