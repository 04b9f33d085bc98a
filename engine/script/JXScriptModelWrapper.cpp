/*
 * Forwards to the shared plain-wrapper template with JXModel as its target, turning an empty model
 * into null before any object is made.
 */
#include "JXScriptModelWrapper.h"

#include "JXModel.h"
#include "JXNativeCall.h"

JSObject* createModelWrapper(JSContext* cx, const JXScriptClass& scriptClass, const std::shared_ptr<JXModel>& model)
{
    return model ? JXModelWrapper::create(cx, scriptClass, model) : nullptr;
}

JS::Value modelWrapperValue(JSContext* cx, const JXScriptClass& scriptClass, const std::shared_ptr<JXModel>& model)
{
    JSObject* object = createModelWrapper(cx, scriptClass, model);
    return object ? JS::ObjectValue(*object) : JS::NullValue();
}

std::shared_ptr<JXModel> receiverModel(const JXNativeCall& call, const JXScriptClass& scriptClass)
{
    // The receiver is rooted because target takes a handle, and a collection could move the object
    // behind a bare pointer.
    JS::RootedObject receiver(call.cx(), call.receiver());
    return JXModelWrapper::target(call.cx(), receiver, scriptClass);
}

std::shared_ptr<JXModel> wrappedModel(JSContext* cx, JS::Handle<JS::Value> value, const JXScriptClass& scriptClass)
{
    return JXModelWrapper::target(cx, value, scriptClass);
}
