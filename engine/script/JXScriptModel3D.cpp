/*
 * Binds the mesh display component to scripts through a table of natives, many of them stamped
 * from templates over modelOf, which turns a call's receiver into the component or null. A stamped
 * native ends in a small function here or directly in a component member. The transform functions
 * go one step further, to the component's node, and convert between scene points and model units
 * with one shared factor. setTexture and setMesh accept a name or a wrapper object, so they work
 * from the raw call instead. The installer hands the table and its descriptions to the same class
 * record that modelOf checks receivers against.
 */
#include "JXScriptModel3D.h"

#include "JXComponentAnimation3D.h"
#include "JXModelMesh.h"
#include "JXModelSpriteContainer.h"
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

// Scene points in one model unit. Getters divide by it and setters multiply by it, so a value read
// and set again lands where it was: 100 points read as 2 units, and setting 2 units stores 100
// points. Change it in neither direction alone.
constexpr float k3DPointsPerUnit = 50.0f;

// The blendings the component knows; any other name is refused.
constexpr std::array<const char*, 4> kBlendings = {"kAlphaPremultiplied", "kAlphaNonPremultiplied", "kAdditive",
                                                   "kDisabled"};

// The class record yields only the base type JXJsObject, so the cast narrows it to the component.
// A null from engineObject passes through dynamic_cast as null, and an object of another type
// becomes null too, so callers need a single null test.
JXComponentAnimation3D* modelOf(const JXNativeCall& call)
{
    return dynamic_cast<JXComponentAnimation3D*>(call.engineObject<JXJsObject>(Model3DScriptClassRecord()));
}

// Each instantiation is a separate plain function that fits a JSNative slot, with the argument
// rules and the action fixed at compile time. Expected is a reference parameter, so the rules must
// be objects with static storage, which is why they stand as constants at namespace scope and not
// inside functions.
template <const JXExpectedArguments& Expected, auto Act>
constexpr JSNative model3DNative = objectNative<modelOf, Expected, Act>;
template <auto Get>
constexpr JSNative model3DGetter = objectGetter<modelOf, Get>;
template <const JXExpectedArguments& Expected, auto Set>
constexpr JSNative model3DSetter = objectSetter<modelOf, Expected, Set>;

// Shared by setVisible, setReceiveShadows and setCastShadow, so a change to the text or the rule
// reaches all three.
constexpr JXExpectedArguments kModel3DFlag = oneFlagArgument("expecting 1 arguments - bool");

// ---- The node's transform ----
//
// The getters read zero values without a node; the setters set nothing without one.

fw::Vec3 model3DPosition(const JXComponentAnimation3D& model)
{
    const JXSprite3D* node = model.getSprite();
    // The node keeps scene points: a node at (100, 50, 0) reads as (2, 1, 0).
    return node ? node->getPosition3D() / k3DPointsPerUnit : fw::Vec3();
}

fw::Vec3 model3DRotation(const JXComponentAnimation3D& model)
{
    const JXSprite3D* node = model.getSprite();
    // Angles are degrees on both sides, so the unit factor must not be applied here.
    return node ? node->getRotation3D() : fw::Vec3();
}

fw::Vec3 model3DScale(const JXComponentAnimation3D& model)
{
    const JXSprite3D* node = model.getSprite();
    // Scale carries the factor as well: a node scale of 50 reads as 1, the mesh's own size. The
    // node offers the three axes only one by one here, so they are gathered into a vector before
    // the division.
    return node ? fw::Vec3(node->getScaleX(), node->getScaleY(), node->getScaleZ()) / k3DPointsPerUnit : fw::Vec3();
}

constexpr JXExpectedArguments kModel3DSetPositionArguments = threeNumberArguments("expecting 3 arguments - x,y,z position");

void model3DSetPosition(JXComponentAnimation3D& model, const fw::Vec3& units)
{
    if (JXSprite3D* node = model.getSprite()) {
        // The inverse of model3DPosition: x = 2 is stored as 100 points.
        node->setPosition3D(units * k3DPointsPerUnit);
    }
}

constexpr JXExpectedArguments kModel3DSetRotationArguments = threeNumberArguments("expecting 3 arguments - x,y,z rotation");

void model3DSetRotation(JXComponentAnimation3D& model, const fw::Vec3& degrees)
{
    if (JXSprite3D* node = model.getSprite()) {
        node->setRotation3D(degrees);
    }
}

constexpr JXExpectedArguments kModel3DSetScaleArguments = threeNumberArguments("expecting 3 arguments - x,y,z scale");

// Takes the three numbers as one vector and writes each axis by itself, so an uneven scale such as
// (1, 2, 1) reaches the node as 50, 100, 50. A script value of 0 stays 0 and flattens that axis.
void model3DSetScale(JXComponentAnimation3D& model, const fw::Vec3& units)
{
    if (JXSprite3D* node = model.getSprite()) {
        node->setScaleX(units.x * k3DPointsPerUnit);
        node->setScaleY(units.y * k3DPointsPerUnit);
        node->setScaleZ(units.z * k3DPointsPerUnit);
    }
}

// ---- Texture ----

// A texture name, or a "SpriteModel" object for that texture. A "SpriteModel" object whose model
// is gone names no texture: "null reference", the texture kept.
bool model3DSetTexture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // One text serves both the wrong count and the wrong kind, so a script sees the same message
    // for no argument and for a number.
    constexpr const char* kExpected = "expecting 1 arguments - name or SpriteModel";
    if (!call.check({.count = 1, .countText = kExpected})) {
        return false;
    }
    JS::HandleValue argument = call.argument(0);
    // isObject has to come first, because toObject may only be called on a value that holds an
    // object. An object of another class, a Mesh Model for instance, leaves this false and is
    // refused below.
    const bool spriteObject = argument.isObject() && spriteModelScriptClass().isClassOf(&argument.toObject());
    if (!argument.isString() && !spriteObject) {
        return call.fail(kExpected);
    }
    // The receiver is looked up only once the argument has passed, so a bad argument on a removed
    // component reports the argument and not the missing receiver.
    JXComponentAnimation3D* model = modelOf(call);
    if (!model) {
        return call.fail("null reference");
    }
    // Only a string can get here without being a SpriteModel object, since the kinds test has
    // refused everything else. That makes text(0) the texture's name.
    if (!spriteObject) {
        model->setTexture(call.text(0));
        return true;
    }
    // The wrapper holds its model weakly, so this shared pointer is what keeps the model alive
    // until the component has taken it. The result is tested before the component is touched, so a
    // failure leaves the old texture in place.
    auto texture = modelCast<JXModelSpriteContainer>(wrappedModel(cx, argument, spriteModelScriptClass()));
    if (!texture) {
        return call.fail("null reference");
    }
    model->setTextureModel(texture);
    return true;
}

// Two numbers for one of the texture's 2D values.
constexpr JXExpectedArguments kSetTextureScaleArguments{.count = 2,
                                                        .countText = "expecting 2 arguments - x,y scale",
                                                        .kinds = "nn",
                                                        .kindsText = "expecting number arguments"};
constexpr JXExpectedArguments kSetTextureOffsetArguments{.count = 2,
                                                         .countText = "expecting 2 arguments - x,y offset",
                                                         .kinds = "nn",
                                                         .kindsText = "expecting number argument"};

// ---- Mesh ----

// A mesh name, or a "Mesh Model" object for that mesh; either rebuilds the node. A "Mesh Model"
// object whose model is gone names no mesh: "null reference", the node kept.
bool model3DSetMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The template does the argument checks, the receiver lookup and the choice between the two
    // lambdas; just one of them runs, and only with a live receiver. The model class is passed as
    // a function and not as a record, so the record is fetched when a call needs it. The first
    // lambda serves a string argument, the second a wrapper whose model is still held.
    return scriptSetNameOrModel<JXModelMesh>(
        cx, argc, vp,
        {.countText = "expecting 1 arguments - name or object of the mesh",
         .kindText = "expecting string or Mesh argument", .modelClass = meshModelScriptClass},
        modelOf, [](JXComponentAnimation3D& model, const std::string& name) { model.setMeshByName(name); },
        [](JXComponentAnimation3D& model, const std::shared_ptr<JXModelMesh>& model3DMesh) { model.setMesh(model3DMesh); });
}

// Makes a new wrapper on each call, so two results for the same mesh are different objects to a
// script's === test. An empty getMeshModel() makes no wrapper, and the script receives null.
bool model3DMesh(const JXNativeCall& call, JXComponentAnimation3D& model)
{
    return call.returnObject(createModelWrapper(call.cx(), meshModelScriptClass(), model.getMeshModel()));
}

// ---- Shadows ----

// The material is rebuilt with the new flag, which stays.
void model3DSetReceiveShadows(JXComponentAnimation3D& model, bool receive) { model.setReceiveShadows(receive, true); }

// A blended node never casts.
bool model3DCastsShadow(const JXComponentAnimation3D& model) { return model.isCastShadow() && !model.hasBlending(); }

// ---- Blending ----

constexpr JXExpectedArguments kSetBlendingArguments{.count = 1, .countText = "expecting 1 arguments - blending",
                                                    .kinds = "s"};

// Validates the name here so that the component is handed only one of the listed blendings. An
// unknown name fails before setBlending is reached and the current blending stays.
bool setBlending(const JXNativeCall& call, JXComponentAnimation3D& model)
{
    const std::string name = call.text(0);
    for (const char* known : kBlendings) {
        // This compares the text and not the pointers, because name is a std::string. The match is
        // exact and case-sensitive: "kAdditive" is accepted, "kadditive" and "Additive" run
        // through the loop and fail.
        if (name == known) {
            model.setBlending(name);
            return true;
        }
    }
    return call.fail("invalid blending type");
}

// Tells the shared node natives how to get from this component to its node. They take it as a
// template argument, hence a compile-time constant.
constexpr auto kModel3DNode = &JXComponentAnimation3D::getSprite;

// Entries whose template has a comma in its argument list stand in parentheses, since the macro
// would otherwise split them into two arguments. The number is the function's reported length in
// scripts and limits nothing: setColor says 3 though a fourth channel may follow. The engine reads
// the table up to JS_FS_END, so new entries go before it. An entry added here also needs its line
// in k3DDescriptions.
const JSFunctionSpec k3DFunctions[] = {
    JS_FN("position", model3DGetter<model3DPosition>, 0, kScriptFunctionAttributes),
    JS_FN("rotation", model3DGetter<model3DRotation>, 0, kScriptFunctionAttributes),
    JS_FN("rotationQuat", model3DGetter<scriptNodeRotationQuat<kModel3DNode>>, 0, kScriptFunctionAttributes),
    JS_FN("scale", model3DGetter<model3DScale>, 0, kScriptFunctionAttributes),
    JS_FN("setPosition", (model3DSetter<kModel3DSetPositionArguments, model3DSetPosition>), 3, kScriptFunctionAttributes),
    JS_FN("setRotation", (model3DSetter<kModel3DSetRotationArguments, model3DSetRotation>), 3, kScriptFunctionAttributes),
    JS_FN("setRotationQuat", (model3DNative<kScriptQuaternionArgument, scriptSetNodeRotationQuat<kModel3DNode>>), 1,
          kScriptFunctionAttributes),
    JS_FN("setScale", (model3DSetter<kModel3DSetScaleArguments, model3DSetScale>), 3, kScriptFunctionAttributes),
    JS_FN("setTexture", model3DSetTexture, 1, kScriptFunctionAttributes),
    JS_FN("setTextureScale", (model3DSetter<kSetTextureScaleArguments, &JXComponentAnimation3D::setTextureScale>), 2,
          kScriptFunctionAttributes),
    JS_FN("textureScale", model3DGetter<&JXComponentAnimation3D::getTextureScale>, 0, kScriptFunctionAttributes),
    JS_FN("setTextureOffset", (model3DSetter<kSetTextureOffsetArguments, &JXComponentAnimation3D::setTextureOffset>), 2,
          kScriptFunctionAttributes),
    JS_FN("textureOffset", model3DGetter<&JXComponentAnimation3D::getTextureOffset>, 0, kScriptFunctionAttributes),
    JS_FN("setColor", (model3DSetter<kScriptColorArguments, &JXComponentAnimation3D::setColor>), 3,
          kScriptFunctionAttributes),
    JS_FN("color", model3DGetter<scriptColorBytes<JXComponentAnimation3D>>, 0, kScriptFunctionAttributes),
    JS_FN("setMesh", model3DSetMesh, 1, kScriptFunctionAttributes),
    JS_FN("mesh", (model3DNative<kNoArguments, model3DMesh>), 0, kScriptFunctionAttributes),
    JS_FN("localAABB", model3DGetter<&JXComponentAnimation3D::getLocalAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedAABB", model3DGetter<&JXComponentAnimation3D::getTransformedAABB>, 0, kScriptFunctionAttributes),
    JS_FN("worldAABB", model3DGetter<&JXComponentAnimation3D::getWorldAABB>, 0, kScriptFunctionAttributes),
    JS_FN("transformedOBB", model3DGetter<&JXComponentAnimation3D::getTransformedOBB>, 0, kScriptFunctionAttributes),
    JS_FN("worldOBB", model3DGetter<&JXComponentAnimation3D::getWorldOBB>, 0, kScriptFunctionAttributes),
    JS_FN("setVisible", (model3DSetter<kModel3DFlag, scriptSetNodeVisible<kModel3DNode>>), 1, kScriptFunctionAttributes),
    JS_FN("isVisible", model3DGetter<scriptNodeIsVisible<kModel3DNode>>, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", scriptIsRemoved, 0, kScriptFunctionAttributes),
    JS_FN("setReceiveShadows", (model3DSetter<kModel3DFlag, model3DSetReceiveShadows>), 1, kScriptFunctionAttributes),
    JS_FN("receivesShadows", model3DGetter<&JXComponentAnimation3D::isReceiveShadows>, 0, kScriptFunctionAttributes),
    JS_FN("setCastShadow", (model3DSetter<kModel3DFlag, &JXComponentAnimation3D::setCastShadow>), 1,
          kScriptFunctionAttributes),
    JS_FN("castsShadow", model3DGetter<model3DCastsShadow>, 0, kScriptFunctionAttributes),
    JS_FN("globalDepth", scriptComponentGlobalDepth, 0, kScriptFunctionAttributes),
    JS_FN("setGlobalDepth", scriptComponentSetGlobalDepth, 1, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FN("blending", model3DGetter<&JXComponentAnimation3D::getBlending>, 0, kScriptFunctionAttributes),
    JS_FN("setBlending", (model3DNative<kSetBlendingArguments, setBlending>), 1, kScriptFunctionAttributes),
    JS_FS_END,
};

// Before the component's mesh node is built, the node's setters do nothing and its getters give
// zeros (the identity rotation, false).
constexpr JXScriptFunctionDescription k3DDescriptions[] = {
    {"position", "", "", "the model's position in its entity, a JSVec3 in model units"},
    {"rotation", "", "", "its rotation in its entity, a JSVec3 of angles in degrees"},
    {"rotationQuat", "", "", "the same rotation, a Quaternion"},
    {"scale", "", "", "its scale, a JSVec3 (1 is the mesh's own size)"},
    {"setPosition", "x, y, z", "numbers, the position in its entity in model units", ""},
    {"setRotation", "x, y, z", "numbers, angles in degrees about each axis", ""},
    kScriptSetRotationQuatDescription,
    {"setScale", "x, y, z", "numbers, the scale along each axis (1 is the mesh's own size)", ""},
    {"setTexture", "texture",
     "texture: string, a texture's name (a name no sprite container bears changes nothing, and the log names it once), "
     "or SpriteModel",
     ""},
    {"setTextureScale", "x, y", "numbers, how often the texture repeats across the model", ""},
    {"textureScale", "", "", "the texture's scale, a JSVec2"},
    {"setTextureOffset", "x, y", "numbers, how far the texture is shifted (1 is its whole width or height)", ""},
    {"textureOffset", "", "", "the texture's offset, a JSVec2"},
    {"setColor", "r, g, b, [a]", "numbers 0-255, a 255 when left out", ""},
    {"color", "", "", "the colour, {r, g, b, a} 0-255"},
    {"setMesh", "mesh",
     "mesh: Mesh Model, or string, a mesh's name (a name no mesh bears changes nothing, and the log names it once)", ""},
    {"mesh", "", "", "the mesh shown, a Mesh Model, null without one"},
    {"localAABB", "", "", "the box around the mesh in its own space, a JSAABB"},
    {"transformedAABB", "", "", "that box as the model stands in its entity, a JSAABB in model units"},
    {"worldAABB", "", "", "that box in the scene, a JSAABB in model units"},
    {"transformedOBB", "", "", "that box as an oriented box in its entity, a JSOBB"},
    {"worldOBB", "", "", "the oriented box in the scene, a JSOBB"},
    {"setVisible", "visible", "visible: boolean", ""},
    {"isVisible", "", "", "whether it is shown, a boolean"},
    kScriptIsRemovedDescription,
    {"setReceiveShadows", "on", "on: boolean", ""},
    {"receivesShadows", "", "", "whether shadows fall on it, a boolean"},
    {"setCastShadow", "on", "on: boolean (a blended model casts none)", ""},
    {"castsShadow", "", "", "whether it casts a shadow, a boolean"},
    kScriptComponentGlobalDepthDescription,
    kScriptComponentSetGlobalDepthDescription,
    kScriptComponentNameDescription,
    {"blending", "", "", "the blending, a string as setBlending takes it"},
    {"setBlending", "blending",
     "blending: string, \"kAlphaPremultiplied\", \"kAlphaNonPremultiplied\", \"kAdditive\" or \"kDisabled\"",
     ""},
};

// Joins the class text with the function descriptions above; install receives it beside
// k3DFunctions, so the two tables travel together but are kept in step by hand.
constexpr JXScriptClassDescription k3DDescription{
    "A 3D model component (\"3D Model\"): a mesh shown on an entity. From `entity.component(name)`, "
    "`entity.createComponent(\"3D Model\", ...)`, `subScene.meshComponents()` and the functions that give "
    "components; `new Model3D()` makes none.",
    k3DDescriptions};

}  // namespace

// The static local is built on the first call and shared by later ones, so installation and the
// receiver checks in modelOf use one and the same record. Unlike Mesh Model it is of the wrapper
// kind and gets no finalizer, because the component is not the script object's to free.
JXScriptClass& Model3DScriptClassRecord()
{
    static JXScriptClass record("Model3D", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installModel3DClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    // scriptNoConstructor stands in the constructor's place, so scripts get these objects from
    // natives and not from new.
    return Model3DScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, k3DFunctions, nullptr,
                                              k3DDescription);
}
