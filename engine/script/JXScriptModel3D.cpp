#include "JXScriptModel3D.h"

#include "JXComponentAnimation3D.h"
#include "JXModelMesh.h"
#include "JXModelSpriteContainer.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptNameOrModelArgument.h"
#include "JXScriptSharedNatives.h"
#include "JXScriptSpriteModel.h"
#include "JXSprite3D.h"

#include <js/PropertySpec.h>

#include <array>
#include <string>

namespace {

constexpr float k3DPointsPerUnit = 50.0f;

// The blendings the component knows; any other name is refused.
constexpr std::array<const char*, 4> kBlendings = {"kAlphaPremultiplied", "kAlphaNonPremultiplied", "kAdditive",
                                                   "kDisabled"};

JXComponentAnimation3D* modelOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentAnimation3D*>(call.engineObject<JXJsObject>(Model3DScriptClassRecord()));
}

// The natives without arguments: "expecting 0 arguments", then "null reference", then result.
template <class Result>
bool modelResult(JSContext* cx, unsigned argc, JS::Value* vp, Result result)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model = call.checked(kNoArguments, modelOf);
    return model && result(call, *model);
}

// The getters of the node: the node's value, or the zero value without a node.
template <class Read>
bool nodeResult(JSContext* cx, unsigned argc, JS::Value* vp, Read read)
{
    return modelResult(cx, argc, vp, [&read](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(read(call.cx(), model.getSprite()));
    });
}

// The setters of the node from three numbers: the count and kinds, "null reference", then the
// node's value set when there is a node.
template <class Write>
bool nodeVectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, Write write)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model = call.checked(
        {.count = 3, .countText = countText, .kinds = "nnn", .kindsText = "expecting number arguments"}, modelOf);
    if (!model) {
        return false;
    }
    if (JXSprite3D* node = model->getSprite()) {
        write(*node, fw::Vec3(call.number(0), call.number(1), call.number(2)));
    }
    return true;
}

// The boolean setters: the count and kind, "null reference", then set.
template <class Write>
bool model3DFlagSetter(JSContext* cx, unsigned argc, JS::Value* vp, Write write)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model =
        call.checked({.count = 1, .countText = "expecting 1 arguments - bool", .kinds = "b",
                      .kindsText = "expecting boolean argument"},
                     modelOf);
    if (!model) {
        return false;
    }
    write(*model, call.boolean(0));
    return true;
}

// ---- The node's transform ----

bool model3DPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeResult(cx, argc, vp, [](JSContext* context, const JXSprite3D* node) {
        return createJsVec3(context, node ? node->getPosition3D() / k3DPointsPerUnit : fw::Vec3());
    });
}

bool model3DRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeResult(cx, argc, vp, [](JSContext* context, const JXSprite3D* node) {
        return createJsVec3(context, node ? node->getRotation3D() : fw::Vec3());
    });
}

bool model3DRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeResult(cx, argc, vp, [](JSContext* context, const JXSprite3D* node) {
        return createJsQuaternion(context, node ? node->getRotationQuat() : fw::Quaternion::identity());
    });
}

bool model3DScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeResult(cx, argc, vp, [](JSContext* context, const JXSprite3D* node) {
        return createJsVec3(context, node ? fw::Vec3(node->getScaleX(), node->getScaleY(), node->getScaleZ()) /
                                                k3DPointsPerUnit
                                          : fw::Vec3());
    });
}

bool model3DSetPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVectorSetter(cx, argc, vp, "expecting 3 arguments - x,y,z position",
                            [](JXSprite3D& node, const fw::Vec3& units) { node.setPosition3D(units * k3DPointsPerUnit); });
}

bool model3DSetRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVectorSetter(cx, argc, vp, "expecting 3 arguments - x,y,z rotation",
                            [](JXSprite3D& node, const fw::Vec3& degrees) { node.setRotation3D(degrees); });
}

// The argument is read only when there is a node to turn.
bool model3DSetRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model =
        call.checked({.count = 1, .countText = "expecting 1 argument - Quaternion", .kinds = "o",
                      .kindsText = "expecting Quaternion argument"},
                     modelOf);
    if (!model) {
        return false;
    }
    JXSprite3D* node = model->getSprite();
    if (!node) {
        return true;
    }
    fw::Quaternion value;
    if (!toQuaternion(cx, call.argument(0), value)) {
        return call.fail("parsing arguments error");
    }
    node->setRotationQuat(value);
    return true;
}

bool model3DSetScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeVectorSetter(cx, argc, vp, "expecting 3 arguments - x,y,z scale",
                            [](JXSprite3D& node, const fw::Vec3& units) {
                                node.setScaleX(units.x * k3DPointsPerUnit);
                                node.setScaleY(units.y * k3DPointsPerUnit);
                                node.setScaleZ(units.z * k3DPointsPerUnit);
                            });
}

// ---- Texture ----

// A texture name, or a "SpriteModel" object for that texture. A "SpriteModel" object whose model
// is gone names no texture: "null reference", the texture kept.
bool model3DSetTexture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    constexpr const char* kExpected = "expecting 1 arguments - name or SpriteModel";
    if (!call.check({.count = 1, .countText = kExpected})) {
        return false;
    }
    JS::HandleValue argument = call.argument(0);
    const bool spriteObject = argument.isObject() && spriteModelScriptClass().isClassOf(&argument.toObject());
    if (!argument.isString() && !spriteObject) {
        return call.fail(kExpected);
    }
    JXComponentAnimation3D* model = modelOf(call);
    if (!model) {
        return call.fail("null reference");
    }
    if (!spriteObject) {
        model->setTexture(call.text(0));
        return true;
    }
    auto texture = modelCast<JXModelSpriteContainer>(wrappedModel(cx, argument, spriteModelScriptClass()));
    if (!texture) {
        return call.fail("null reference");
    }
    model->setTextureModel(texture);
    return true;
}

// Two numbers for one of the texture's 2D values.
template <class Write>
bool textureVectorSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* countText, const char* kindsText,
                         Write write)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model =
        call.checked({.count = 2, .countText = countText, .kinds = "nn", .kindsText = kindsText}, modelOf);
    if (!model) {
        return false;
    }
    write(*model, fw::Vec2(call.number(0), call.number(1)));
    return true;
}

bool setTextureScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return textureVectorSetter(cx, argc, vp, "expecting 2 arguments - x,y scale", "expecting number arguments",
                               [](JXComponentAnimation3D& model, const fw::Vec2& value) { model.setTextureScale(value); });
}

bool textureScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsVec2(call.cx(), model.getTextureScale()));
    });
}

bool setTextureOffset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return textureVectorSetter(cx, argc, vp, "expecting 2 arguments - x,y offset", "expecting number argument",
                               [](JXComponentAnimation3D& model, const fw::Vec2& value) { model.setTextureOffset(value); });
}

bool textureOffset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsVec2(call.cx(), model.getTextureOffset()));
    });
}

// ---- Colour ----

// Three or four numbers, channels 0..255; the alpha is 255 when not given.
bool model3DSetColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const char* kKinds = call.count() == 4 ? "nnnn" : "nnn";
    JXComponentAnimation3D* model =
        call.checked({.count = 3, .countText = "expecting 3 or 4 arguments, RGB[A]", .kinds = kKinds,
                      .kindsText = "expecting number arguments", .optional = 1},
                     modelOf);
    if (!model) {
        return false;
    }
    const float alpha = call.count() == 4 ? call.number(3) : 255.0f;
    model->setColor(fw::Color4F(call.number(0), call.number(1), call.number(2), alpha));
    return true;
}

// Each stored channel truncated to an integer byte.
bool model3DColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        const fw::Color4F& stored = model.getColor();
        const fw::Color4B channels(truncateToLowByte(stored.r), truncateToLowByte(stored.g),
                                   truncateToLowByte(stored.b), truncateToLowByte(stored.a));
        return call.returnObject(createJsColor4B(call.cx(), channels));
    });
}

// ---- Mesh ----

// A mesh name, or a "Mesh Model" object for that mesh; either rebuilds the node. A "Mesh Model"
// object whose model is gone names no mesh: "null reference", the node kept.
bool model3DSetMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return scriptSetNameOrModel<JXModelMesh>(
        cx, argc, vp,
        {.countText = "expecting 1 arguments - name or object of the mesh",
         .kindText = "expecting string or Mesh argument", .modelClass = meshModelScriptClass},
        modelOf, [](JXComponentAnimation3D& model, const std::string& name) { model.setMeshByName(name); },
        [](JXComponentAnimation3D& model, const std::shared_ptr<JXModelMesh>& model3DMesh) { model.setMesh(model3DMesh); });
}

bool model3DMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createModelWrapper(call.cx(), meshModelScriptClass(), model.getMeshModel()));
    });
}

// ---- Boxes ----

bool model3DLocalAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsAabb(call.cx(), model.getLocalAABB()));
    });
}

bool model3DTransformedAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsAabb(call.cx(), model.getTransformedAABB()));
    });
}

bool model3DWorldAABB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsAabb(call.cx(), model.getWorldAABB()));
    });
}

bool model3DTransformedOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsObb(call.cx(), model.getTransformedOBB()));
    });
}

bool model3DWorldOBB(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnObject(createJsObb(call.cx(), model.getWorldOBB()));
    });
}

// ---- Visibility and shadows ----

bool model3DSetVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return model3DFlagSetter(cx, argc, vp, [](JXComponentAnimation3D& model, bool visible) {
        if (JXSprite3D* node = model.getSprite()) {
            node->setVisible(visible);
        }
    });
}

bool model3DIsVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        const JXSprite3D* node = model.getSprite();
        return call.returnBool(node && node->isVisible());
    });
}

// The material is rebuilt with the new flag, which stays.
bool model3DSetReceiveShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return model3DFlagSetter(cx, argc, vp,
                      [](JXComponentAnimation3D& model, bool receive) { model.setReceiveShadows(receive, true); });
}

bool receivesShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnBool(model.isReceiveShadows());
    });
}

bool setCastShadow(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return model3DFlagSetter(cx, argc, vp, [](JXComponentAnimation3D& model, bool cast) { model.setCastShadow(cast); });
}

// A blended node never casts.
bool model3DCastsShadow(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnBool(model.isCastShadow() && !model.hasBlending());
    });
}

// ---- Blending ----

bool blending(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return modelResult(cx, argc, vp, [](const JXNativeCall& call, JXComponentAnimation3D& model) {
        return call.returnText(model.getBlending());
    });
}

bool setBlending(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentAnimation3D* model = call.checked(
        {.count = 1, .countText = "expecting 1 arguments - blending", .kinds = "s"}, modelOf);
    if (!model) {
        return false;
    }
    const std::string name = call.text(0);
    for (const char* known : kBlendings) {
        if (name == known) {
            model->setBlending(name);
            return true;
        }
    }
    return call.fail("invalid blending type");
}

const JSFunctionSpec k3DFunctions[] = {
    JS_FN("position", model3DPosition, 0, kScriptFunctionAttributes),
    JS_FN("rotation", model3DRotation, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", model3DRotationQuat, 0, kScriptFunctionAttributes),
    JS_FN("scale", model3DScale, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", model3DSetPosition, 1, kScriptFunctionAttributes),
    JS_FN("setRotation", model3DSetRotation, 1, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", model3DSetRotationQuat, 1, kScriptFunctionAttributes),
    JS_FN("setScale", model3DSetScale, 1, kScriptFunctionAttributes),
    JS_FN("setTexture", model3DSetTexture, 1, kScriptFunctionAttributes),
    JS_FN("setTextureScale", setTextureScale, 2, kScriptFunctionAttributes),
    JS_FN("textureScale", textureScale, 0, kScriptFunctionAttributes),
    JS_FN("setTextureOffset", setTextureOffset, 2, kScriptFunctionAttributes),
    JS_FN("textureOffset", textureOffset, 0, kScriptFunctionAttributes),
    JS_FN("setColor", model3DSetColor, 1, kScriptFunctionAttributes),
    JS_FN("color", model3DColor, 0, kScriptFunctionAttributes),
    JS_FN("setMesh", model3DSetMesh, 1, kScriptFunctionAttributes),
    JS_FN("mesh", model3DMesh, 0, kScriptFunctionAttributes),
    JS_FN("localAABB", model3DLocalAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", model3DTransformedAABB, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", model3DWorldAABB, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", model3DTransformedOBB, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", model3DWorldOBB, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", model3DSetVisible, 1, kScriptFunctionAttributes),
    JS_FN("isVisible", model3DIsVisible, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("setReceiveShadows", model3DSetReceiveShadows, 1, kScriptFunctionAttributes),
    JS_FN("receivesShadows", receivesShadows, 0, kScriptFunctionAttributes),
    JS_FN("setCastShadow", setCastShadow, 1, kScriptFunctionAttributes),
    JS_FN("castsShadow", model3DCastsShadow, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FN("blending", blending, 0, kScriptFunctionAttributes),
    JS_FN("setBlending", setBlending, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

}  // namespace

JXScriptClass& Model3DScriptClassRecord()
{
    static JXScriptClass record("Model3D", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installModel3DClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return Model3DScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, k3DFunctions, nullptr);
}
