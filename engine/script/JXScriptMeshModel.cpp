#include "JXScriptMeshModel.h"

#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

JXScriptClass& meshModelScriptClass()
{
    static JXScriptClass record("Mesh Model", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installMeshModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return meshModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr);
}
