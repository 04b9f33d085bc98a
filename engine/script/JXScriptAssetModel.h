#pragma once
// The script class "Asset Model": a plain wrapper of an asset model (a kind of JXModelAsset)
// with one function, name. The same native serves "Keyframe Animation Model".
#include "JXScriptClass.h"

#include <js/TypeDecls.h>

JXScriptClass& assetModelScriptClass();
// Installs the class on global (its realm entered); false when the engine failed.
bool installAssetModelClass(JSContext* cx, JS::Handle<JSObject*> global);
// "name": the "Name" of the receiver's model, for a receiver of "Asset Model" or "Keyframe
// Animation Model".
bool scriptModelName(JSContext* cx, unsigned argc, JS::Value* vp);
inline constexpr JXScriptFunctionDescription kScriptModelNameDescription{"name", "", "", "the model's name, a string"};
