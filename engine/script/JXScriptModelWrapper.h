#pragma once
// Plain wrappers of data models (the classes "SoundModel", "AnimationModel", "Mesh Model",
// "Asset Model", "SpriteModel", "TileSheetModel", "EntityModel" and "Keyframe Animation Model"):
// a new object on every call, holding a weak handle to the model's own shared pointer. The model
// store keeps models alive; a model that is gone all the same (a wrapper kept past a reload)
// gives no model, so the natives answer "null reference". Two wrappers of one model are two
// objects: natives that take one use its model, never the object's identity.
#include "JXPlainWrapper.h"

#include <js/TypeDecls.h>

#include <memory>

class JXModel;
class JXNativeCall;

using JXModelWrapper = JXPlainWrapper<JXModel>;

// A new wrapper of model of scriptClass, in the current realm; null for an empty model or when
// the engine cannot make it.
JSObject* createModelWrapper(JSContext* cx, const JXScriptClass& scriptClass, const std::shared_ptr<JXModel>& model);
// createModelWrapper as a script value: null in place of no object.
JS::Value modelWrapperValue(JSContext* cx, const JXScriptClass& scriptClass, const std::shared_ptr<JXModel>& model);
// The model of the receiver of a native when it is an object of scriptClass whose model lives.
std::shared_ptr<JXModel> receiverModel(const JXNativeCall& call, const JXScriptClass& scriptClass);
// The model of value when it is an object of scriptClass whose model lives.
std::shared_ptr<JXModel> wrappedModel(JSContext* cx, JS::Handle<JS::Value> value, const JXScriptClass& scriptClass);
