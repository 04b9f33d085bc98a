/*
 * Bridges the behaviour components to the script engine through one object without state of its
 * own. Installation publishes that object as the script access and registers the maker of script
 * components, so both routes must be in place before a component is made. Hook calls and component
 * making look up the application's context each time and give false or null without one. Value
 * conversions and function lookups work on the JSContext the caller passes in, and the lookups
 * clear engine errors instead of passing them on.
 */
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

#include <js/PropertyDescriptor.h>
#include <jsapi.h>

namespace {

// Through the application's script context; none without one.
JXComponent* makeScriptComponent(const std::shared_ptr<JXModelComponent>& model)
{
    // The cast also gives null for an application context that is not a JXScriptContext, so no
    // component is made then either. The unchecked cast of the model relies on install registering
    // this maker under JXModelComponentScript's type id.
    auto* context = dynamic_cast<JXScriptContext*>(JXBaseScriptContext::getApplicationContext());
    return context ? context->createComponentScript(std::static_pointer_cast<JXModelComponentScript>(model)) : nullptr;
}

// The function held in object's own data property name; null, with nothing pending, when there
// is none or it is bound (every bound function has the same source and place).
JSFunction* ownScriptFunction(JSContext* cx, JS::Handle<JSObject*> object, const char* name)
{
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
    if (!JS_GetOwnPropertyDescriptor(cx, object, name, &descriptor)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    // An accessor is refused before its value is asked for, so looking up a hook never runs a
    // getter. A function inherited from a prototype is not found either, as the descriptor covers
    // own properties.
    if (descriptor.isNothing() || !descriptor->isDataDescriptor() || !descriptor->value().isObject() ||
        !JS_ObjectIsFunction(&descriptor->value().toObject())) {
        return nullptr;
    }
    JS::RootedValue value(cx, descriptor->value());
    JSFunction* function = JS_ValueToFunction(cx, value);
    if (!function || JS_IsFunctionBound(function)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    // The pointer is unrooted: callers root it before any engine call that may collect garbage.
    return function;
}

} // namespace

void JXComponentScriptServices::install()
{
    // Built on the first call and kept until the program ends, so the pointer handed out stays
    // valid and a repeated install passes the same one.
    static const JXComponentScriptServices services;
    JXScriptCallAccess::install(&services);
    setComponentMaker(JXModelComponentScript::staticTypeId(), &makeScriptComponent);
}

bool JXComponentScriptServices::callMethodResult(JS::Handle<JSObject*> object, const char* name,
                                                 const JS::HandleValueArray& arguments,
                                                 JS::MutableHandle<JS::Value> result, bool quiet) const
{
    // Without a context the result is left untouched, and the false looks the same as that of a
    // failed call.
    JXBaseScriptContext* context = JXBaseScriptContext::getApplicationContext();
    return context && context->callMethodResult(object, name, arguments, result, quiet);
}

bool JXComponentScriptServices::isCallRunning() const
{
    return JXScriptRuntime::isCallRunning(JXScriptRuntime::getCallMark());
}

std::uint64_t JXComponentScriptServices::getStoppedCallCount() const { return JXScriptRuntime::getStoppedCallCount(); }

std::string JXComponentScriptServices::findOwnFunctionText(JSContext* cx, JS::Handle<JSObject*> object,
                                                           const char* name) const
{
    JS::RootedFunction function(cx, ownScriptFunction(cx, object, name));
    JS::RootedString source(cx, function ? JS_DecompileFunction(cx, function) : nullptr);
    // Every character kept: two texts differing beyond 8 bits stay two.
    std::string text = source ? scriptStringToEscapedText(cx, source) : std::string();
    JS_ClearPendingException(cx);
    return text;
}

std::string JXComponentScriptServices::findOwnFunctionPlace(JSContext* cx, JS::Handle<JSObject*> object,
                                                            const char* name) const
{
    JS::RootedFunction function(cx, ownScriptFunction(cx, object, name));
    // Null for a native function, which has no script, or when the engine cannot compile a
    // function it had left lazy; the latter may leave an error to clear.
    JSScript* script = function ? JS_GetFunctionScript(cx, function) : nullptr;
    if (!script) {
        JS_ClearPendingException(cx);
        return {};
    }
    return JXBaseScriptContext::scriptPlace(JS_GetScriptFilename(script), JS_GetScriptBaseLineNumber(cx, script));
}

JSString* JXComponentScriptServices::newString(JSContext* cx, std::string_view bytes) const
{
    return newScriptString(cx, bytes);
}

std::string JXComponentScriptServices::stringToText(JSContext* cx, JS::Handle<JSString*> string) const
{
    return scriptStringToText(cx, string);
}

JS::Value JXComponentScriptServices::numberValue(double value) const { return numberToScript(value); }

// The new object comes back unrooted, so the caller must root it before making another.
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
    // The first class that matches decides the kind, and the same class is then used to unwrap the
    // model, so kind and model agree.
    for (const auto& entry : classes) {
        if (entry.scriptClass.isClassOf(object)) {
            JS::RootedValue value(cx, JS::ObjectValue(*object));
            return {entry.kind, wrappedModel(cx, value, entry.scriptClass)};
        }
    }
    // An object of none of the three classes gives a default ModelObject, with no error raised.
    return {};
}
