#include "JXScriptScenePath.h"

#include "JXPlainWrapper.h"
#include "JXSceneStandIns.h"
#include "JXScriptClass.h"

JXScriptClass& ScenePathScriptClassRecord()
{
    static JXScriptClass record("ScenePath", JXScriptClass::Kind::kOwning, JXPlainWrapper<JXScenePath>::finalize);
    return record;
}

bool installScenePathClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ScenePathScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, nullptr, nullptr);
}

JSObject* createScenePathObject(JSContext* cx, const JXScenePath* path)
{
    return path ? JXPlainWrapper<JXScenePath>::create(cx, ScenePathScriptClassRecord(), path->getLivenessHandle())
                : nullptr;
}
