#include "JXScriptSharedNatives.h"

#include "JXComponent.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXScriptButton.h"
#include "JXScriptEntity.h"
#include "JXScriptLinker.h"
#include "JXScriptPointLight.h"
#include "JXScriptSpotLight.h"

namespace {

// The entity node of a receiver of one of the classes listed; null for any other receiver and
// once the entity is gone.
JXEntityCc* entityNodeOf(const JXNativeCall& call, std::initializer_list<const JXScriptClass*> classes)
{
    return dynamic_cast<JXEntityCc*>(call.engineObject<JXJsObject>(classes));
}

}  // namespace

bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    return call.returnBool(call.anyEngineObject<JXJsObject>() == nullptr);
}

bool scriptEntityIsVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const fw::Node* node = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        return dynamic_cast<fw::Node*>(
            checkedCall.engineObject<JXJsObject>({&EntityScriptClassRecord(), &SpotLightScriptClassRecord(),
                                                  &PointLightScriptClassRecord(), &ButtonScriptClassRecord()}));
    });
    return node && call.returnBool(node->isVisible());
}

bool scriptEntityRemove(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXEntityCc* entity = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        return entityNodeOf(checkedCall,
                            {&EntityScriptClassRecord(), &SpotLightScriptClassRecord(), &LinkerScriptClassRecord()});
    });
    if (!entity) {
        return false;
    }
    entity->remove();
    return true;
}

bool scriptComponentParentEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponent* component = call.checked(
        kNoArguments, [](const JXNativeCall& checkedCall) { return checkedCall.anyEngineObject<JXComponent>(); });
    return component && call.returnWrapper(component->getEntity());
}
