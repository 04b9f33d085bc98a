/*
 * Binds JXModelEntity to script: natives for the model's tree and its vectors, plus the record
 * that installs them. Each native follows one path: a JXNativeCall wraps the engine's arguments,
 * its checked step tests them and fetches the model through entityModelOf, and the getters and
 * lists hand their answer back through the same call object. Related models are wrapped under the
 * same class record, so a script can walk from a model to its children and parents with the same
 * functions. The vector natives share two templates that take the member function to call.
 */
#include "JXScriptEntityModel.h"

#include "JXModelEntity.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"

#include <js/PropertySpec.h>

#include <cstdint>
#include <vector>

namespace {

// Handed to checked in each native as the step from the script receiver to the model:
// receiverModel looks the receiver up against this class's record, then modelCast narrows the
// result to an entity model.
std::shared_ptr<JXModelEntity> entityModelOf(const JXNativeCall& call)
{
    return modelCast<JXModelEntity>(receiverModel(call, entityModelScriptClass()));
}

bool modelId(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, entityModelOf);
    if (!model) {
        // False tells the engine that the call failed, so the native must leave here without
        // touching the model or setting a result.
        return false;
    }
    // The id crosses as an unsigned 32-bit number: a negative one would not stay negative, -1
    // reaching the script as 4294967295.
    return call.returnNumber(static_cast<std::uint32_t>(model->getId()));
}

bool modelChildren(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, entityModelOf);
    if (!model) {
        return false;
    }
    // Held in a local because the callback captures by reference and indexes the list while the
    // script array is being filled.
    const auto models = model->getChildrenKindOf<JXModelEntity>();
    return call.returnList(models.size(),
                           [&](std::size_t i) { return modelWrapperValue(cx, entityModelScriptClass(), models[i]); });
}

bool parents(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, entityModelOf);
    if (!model) {
        return false;
    }
    // Filtered into a list of its own because returnList needs the final count first. Parents that
    // are not entity models drop out without leaving a gap: of three parents with the second of
    // another kind, the script gets two entries, at 0 and 1.
    std::vector<std::shared_ptr<JXModelEntity>> entityParents;
    for (const auto& parent : model->getParents()) {
        if (auto entity = modelCast<JXModelEntity>(parent)) {
            entityParents.push_back(std::move(entity));
        }
    }
    return call.returnList(entityParents.size(), [&](std::size_t i) {
        return modelWrapperValue(cx, entityModelScriptClass(), entityParents[i]);
    });
}

// The getter is a template argument because the function table holds plain function pointers,
// which cannot carry data; each instantiation is a native of its own.
template <fw::Vec3 (JXModelEntity::*Get)() const>
bool getVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, entityModelOf);
    if (!model) {
        return false;
    }
    return call.returnObject(createJsVec3(cx, ((*model).*Get)()));
}

// With its extra message parameter this does not have the signature of a native, so the three
// functions below fix the setter and the text and are what the table lists.
template <void (JXModelEntity::*Set)(const fw::Vec3&)>
bool modelSetVector(const char* countMessage, JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // One "n" for each of the three arguments. The number(0) to number(2) reads below rely on this
    // test having passed.
    auto model = call.checked(
        {.count = 3, .countText = countMessage, .kinds = "nnn", .kindsText = "expecting 3 number arguments"},
        entityModelOf);
    if (!model) {
        return false;
    }
    ((*model).*Set)(fw::Vec3(call.number(0), call.number(1), call.number(2)));
    return true;
}

bool modelSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelSetVector<&JXModelEntity::setPosition>("expecting 3 arguments - x,y,z position", cx, argc, vp);
}

bool modelSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelSetVector<&JXModelEntity::setRotation>("expecting 3 arguments - x,y,z rotation", cx, argc, vp);
}

bool modelSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelSetVector<&JXModelEntity::setScale>("expecting 3 arguments - x,y,z scale", cx, argc, vp);
}

// The number in each row only sets the function's "length" in script; the argument count is
// enforced by checked. JS_FS_END must stay last, as the engine reads rows until it meets it. A row
// added here needs its entry in kModelDescriptions too.
const JSFunctionSpec kModelFunctions[] = {
    JS_FN("id", modelId, 0, kScriptFunctionAttributes),
    JS_FN("children", modelChildren, 0, kScriptFunctionAttributes),
    JS_FN("parents", parents, 0, kScriptFunctionAttributes),
    JS_FN("position", getVector<&JXModelEntity::getPosition>, 0, kScriptFunctionAttributes),
    JS_FN("rotation", getVector<&JXModelEntity::getRotation>, 0, kScriptFunctionAttributes),
    JS_FN("scale", getVector<&JXModelEntity::getScale>, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", modelSetPosition, 3, kScriptFunctionAttributes),
    JS_FN("setRotation", modelSetRotation, 3, kScriptFunctionAttributes),
    JS_FN("setScale", modelSetScale, 3, kScriptFunctionAttributes),
    JS_FS_END,
};

// The model's values are what a new entity of it starts with; an entity shown from it follows a
// change.
constexpr JXScriptFunctionDescription kModelDescriptions[] = {
    {"id", "", "", "the model's id, a number"},
    {"children", "", "", "array of the EntityModel objects of its child entities"},
    {"parents", "", "", "array of the EntityModel objects of the entities it is a child of"},
    {"position", "", "", "its \"Position\", a JSVec3 in model units"},
    {"rotation", "", "", "its \"Rotation\", a JSVec3 of angles in degrees"},
    {"scale", "", "", "its \"Scale\", a JSVec3"},
    {"setPosition", "x, y, z", "numbers, model units", ""},
    {"setRotation", "x, y, z", "numbers, angles in degrees", ""},
    {"setScale", "x, y, z", "numbers, scale factors", ""},
};

constexpr JXScriptClassDescription kModelDescription{
    "An entity's model: what the scene's data says of it. From `entity.model()`; `new EntityModel()` makes none.",
    kModelDescriptions};

}  // namespace

// Built on the first call and kept for the rest of the program. Receiver lookup, wrapping and
// installation all use this one instance.
JXScriptClass& entityModelScriptClass()
{
    static JXScriptClass record("EntityModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installEntityModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return entityModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kModelFunctions, nullptr,
                                            kModelDescription);
}
