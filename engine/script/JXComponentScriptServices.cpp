#include "JXComponentScriptServices.h"

#include "JXComponentFactory.h"
#include "JXComponentScript.h"
#include "JXModelComponentScript.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptContext.h"
#include "JXScriptConversion.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptRuntime.h"

#include <jsapi.h>

namespace {

// Through the application's script context; none without one.
JXComponent* makeScriptComponent(const std::shared_ptr<JXModelComponent>& model)
{
    auto* context = dynamic_cast<JXScriptContext*>(JXBaseScriptContext::getApplicationContext());
    return context ? context->createComponentScript(std::static_pointer_cast<JXModelComponentScript>(model)) : nullptr;
}

} // namespace

void JXComponentScriptServices::install()
{
    static const JXComponentScriptServices services;
    JXScriptCallAccess::install(&services);
    setComponentMaker(JXModelComponentScript::staticTypeId(), &makeScriptComponent);
}

bool JXComponentScriptServices::callMethodResult(JS::Handle<JSObject*> object, const char* name,
                                                 const JS::HandleValueArray& arguments,
                                                 JS::MutableHandle<JS::Value> result, bool quiet) const
{
    JXBaseScriptContext* context = JXBaseScriptContext::getApplicationContext();
    return context && context->callMethodResult(object, name, arguments, result, quiet);
}

bool JXComponentScriptServices::isCallRunning() const
{
    return JXScriptRuntime::isCallRunning(JXScriptRuntime::getCallMark());
}

std::uint64_t JXComponentScriptServices::getStoppedCallCount() const { return JXScriptRuntime::getStoppedCallCount(); }

JSString* JXComponentScriptServices::newString(JSContext* cx, std::string_view bytes) const
{
    return newScriptString(cx, bytes);
}

std::string JXComponentScriptServices::stringToText(JSContext* cx, JS::Handle<JSString*> string) const
{
    return scriptStringToText(cx, string);
}

JS::Value JXComponentScriptServices::numberValue(double value) const { return numberToScript(value); }

JSObject* JXComponentScriptServices::createVec2(JSContext* cx, const fw::Vec2& value) const
{
    return createJsVec2(cx, value);
}

JSObject* JXComponentScriptServices::createVec3(JSContext* cx, const fw::Vec3& value) const
{
    return createJsVec3(cx, value);
}

bool JXComponentScriptServices::readVec2(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec2& out) const
{
    return readJsVec2(cx, value, out);
}

bool JXComponentScriptServices::readVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out) const
{
    return readJsVec3(cx, value, out);
}

JXScriptCallAccess::ModelObject JXComponentScriptServices::readModelObject(JSContext* cx,
                                                                           JS::Handle<JSObject*> object) const
{
    const struct {
        ModelObjectKind kind;
        const JXScriptClass& scriptClass;
    } classes[] = {
        {ModelObjectKind::kAnimation, animationModelScriptClass()},
        {ModelObjectKind::kAsset, assetModelScriptClass()},
        {ModelObjectKind::kMesh, meshModelScriptClass()},
    };
    for (const auto& entry : classes) {
        if (entry.scriptClass.isClassOf(object)) {
            JS::RootedValue value(cx, JS::ObjectValue(*object));
            return {entry.kind, wrappedModel(cx, value, entry.scriptClass)};
        }
    }
    return {};
}
