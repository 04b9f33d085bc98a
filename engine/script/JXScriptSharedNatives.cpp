/*
 * Natives that several wrapper classes install unchanged: whether an object is gone, a node's
 * visibility and removal, and a component's owning entity and depth. Arguments are checked before
 * the receiver is resolved to its engine object, so a wrong count is reported ahead of a lost
 * object. The entity natives accept receivers of the classes they list, the component natives a
 * wrapper whose engine object is a JXComponent.
 */
#include "JXScriptSharedNatives.h"

#include "JXComponent.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelScene.h"
#include "JXScriptButton.h"
#include "JXScriptEntity.h"
#include "JXScriptLinker.h"
#include "JXScriptPointLight.h"
#include "JXScriptSpotLight.h"
#include "JXScreenScene3D.h"

namespace {

// The entity node of a receiver of one of the classes listed; null for any other receiver and
// once the entity is gone.
JXEntityCc* entityNodeOf(const JXNativeCall& call, std::initializer_list<const JXScriptClass*> classes)
{
    // dynamic_cast passes null through, so a lost object and an engine object of another type both
    // end as null.
    return dynamic_cast<JXEntityCc*>(call.engineObject<JXJsObject>(classes));
}

// The component's entity is in a 3D screen whose scene is in essential 2D mode.
bool inEssential2DScene(const JXComponent& component)
{
    const JXEntityAssetCc* entity = component.getEntity();
    const JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    // The conditional makes a temporary; binding it to the const reference keeps it alive to the
    // end of the function.
    const auto& scene = screen ? screen->getModel() : nullptr;
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

}  // namespace

bool scriptIsRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    // Null is the answer here and not a failure, so this does not go through checked, which would
    // report it.
    return call.returnBool(call.anyEngineObject<JXJsObject>() == nullptr);
}

bool scriptEntityIsVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const fw::Node* node = call.checked(kNoArguments, [](const JXNativeCall& checkedCall) {
        // The cast stops at fw::Node, which has the flag, so the listed classes need not share an
        // entity type.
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

bool scriptComponentGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponent* component = call.checked(
        kNoArguments, [](const JXNativeCall& checkedCall) { return checkedCall.anyEngineObject<JXComponent>(); });
    // The sign is turned here and in setGlobalDepth, so both speak the same scale: a script's 5
    // reaches the component as -5 and reads as 5.
    return component && call.returnNumber(-component->getGlobalDepth());
}

bool scriptComponentSetGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponent* component = call.checked(
        {.count = 1, .countText = "expecting 1 arguments - z", .kinds = "n", .kindsText = "expecting number argument"},
        [](const JXNativeCall& checkedCall) { return checkedCall.anyEngineObject<JXComponent>(); });
    if (!component) {
        return false;
    }
    if (inEssential2DScene(*component)) {
        component->setGlobalDepth(-call.number(0));
    }
    return true;
}
