/*
 * Gives scripts the "ComponentScript" class, through which a script reaches its own component, its
 * entity, the scene and the components linked to it. Each native wraps its raw arguments in a
 * JXNativeCall, obtains the JXComponentScript behind the script object, and turns what the engine
 * answers into a script value. The stricter lookups build on the plain one by also asking for a
 * model or a compound, and a native names the weakest one that covers what it reads. Attributes
 * take one of two paths: a value attribute is converted by its exact class, while a port is
 * answered by the components at the other end of its links. One shared class record serves
 * construction, lookup and installation, so all three agree on which objects belong to the class.
 */
#include "JXScriptComponentScript.h"

#include "JXAllModelClasses.h"
#include "JXAnimationNode.h"
#include "JXAttributeAvailableComponents.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeAsset.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeComponent.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFont.h"
#include "JXAttributeMesh.h"
#include "JXAttributePoint.h"
#include "JXAttributeRichText.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXBaseScriptContext.h"
#include "JXComponentAnimation.h"
#include "JXComponentScript.h"
#include "JXEntityAssetCc.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentScript.h"
#include "JXModelMesh.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXNativeCall.h"
#include "JXPScreen.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptAssetModel.h"
#include "JXScriptClass.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSharedNatives.h"
#include "JXScriptSoundModel.h"
#include "JXScriptSpriteModel.h"
#include "JXScriptTileSheetModel.h"

#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <cstdint>

namespace {

// Runs for `new ComponentScript()`. It pairs a fresh component with a fresh script object: the
// object keeps a pointer to the component in its slot, and the component adopts the object. The
// component made here is given no entity and no model, which is why the stricter lookups below
// exist.
bool scriptConstruct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The component belongs to the context whose script constructs it, which need not be the
    // application's yet: the start-up scripts run before it is. A component without context would
    // keep no wrapper, and the object a script kept would outlive the component unnoticed.
    JXScriptContextAccess* context = JXBaseScriptContext::ofCurrentRealm(call.cx());
    // The component first: its construction may run the collector, which must find no unrooted
    // object. From the object's making to the adoption nothing can collect.
    auto* component = new JXComponentScript(context ? context : JXScriptContextAccess::getApplicationContext());
    JSObject* object = call.constructedObject(componentScriptWrapperClass());
    // Without an object nothing refers to the new component, so the reference from its
    // construction is given up at once. Returning false tells the engine that the constructor
    // failed.
    if (!object) {
        component->release();
        return false;
    }
    // The cast to JXJsObject comes before the pointer loses its type in the private value. With
    // several base classes the address of that base can differ from the component's own, so
    // whoever reads slot 0 must take it back as a JXJsObject and cast down from there.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(static_cast<JXJsObject*>(component)));
    component->adoptJsObject(JS::Handle<JSObject*>::fromMarkedLocation(&object));
    // Gives up the construction's reference later rather than now, so the component is still alive
    // while the object is being returned. This has to follow the adoption, which still uses the
    // component.
    component->autorelease();
    return call.returnObject(object);
}

// The weakest of the three lookups: it only asks that the script object still leads to a
// component. Null means there is none, and the callers turn that into a failed call.
JXComponentScript* scriptComponentOf(const JXNativeCall& call)
{
    return call.engineObject<JXComponentScript>(componentScriptWrapperClass());
}

// The component when it has a model. A component a script made itself has none: the functions
// that read the model answer "null reference" for it.
JXComponentScript* componentWithModel(const JXNativeCall& call)
{
    JXComponentScript* component = scriptComponentOf(call);
    return component && component->getModel() ? component : nullptr;
}

// The same for the functions that also need the compound that holds the component.
JXComponentScript* componentInCompound(const JXNativeCall& call)
{
    // Builds on the model check, so a component that passes here has both a model and a compound,
    // and callers need not test either again.
    JXComponentScript* component = componentWithModel(call);
    return component && component->getCompound() ? component : nullptr;
}

// Turns a missing object into script null, because JS::ObjectValue needs a real object to refer
// to.
JS::Value scriptObjectOrNull(JSObject* object) { return object ? JS::ObjectValue(*object) : JS::NullValue(); }

// Hands out the script object the engine object already has and creates none. A null engine
// object, or one without a script object, gives script null.
JS::Value wrapperOf(const JXJsObject* object) { return scriptObjectOrNull(object ? object->getJsObject() : nullptr); }

// Compares type ids for equality, so an attribute of a derived class does not match its base. That
// is why the text classes are listed one by one in scriptIsText, and why the order of the tests in
// scriptAttributeValue does not matter.
template <class Attribute>
bool isExactly(const JXBaseAttribute& attribute)
{
    return attribute.typeId() == Attribute::staticTypeId();
}

// An unchecked downcast: the caller must have established the class first, as each branch of
// scriptAttributeValue does with isExactly or scriptIsText.
template <class Attribute>
const Attribute& as(const JXBaseAttribute& attribute)
{
    return static_cast<const Attribute&>(attribute);
}

// Collects which axes of a point or vector were left empty, so that the script vector can tell an
// empty axis from a number. For a point that can be empty and has only x unset, x is marked, y is
// not, and z keeps its default. An attribute that cannot be empty leaves every flag at its
// default.
template <class Axes>
JXEmptyAxes emptyAxesOf(const Axes& attribute)
{
    JXEmptyAxes empty;
    if (attribute.canBeEmpty()) {
        empty.x = attribute.isXEmpty();
        empty.y = attribute.isYEmpty();
        // Decided at compile time, so isZEmpty is not even looked up for an attribute class with
        // two axes, which need not have it.
        if constexpr (Axes::kAxes == 3) {
            empty.z = attribute.isZEmpty();
        }
    }
    return empty;
}

// The classes whose value scriptAttributeValue reads through JXAttributeString. A class added here
// must derive from it, because the cast there is not checked.
bool scriptIsText(const JXBaseAttribute& attribute)
{
    return isExactly<JXAttributeString>(attribute) || isExactly<JXAttributeStringList>(attribute) ||
           isExactly<JXAttributeRichText>(attribute) || isExactly<JXAttributeAvailableComponents>(attribute) ||
           isExactly<JXAttributeFont>(attribute);
}

// What "attribute" gives for a value attribute (connection type 0), by its exact class. Every
// call on a randomised attribute draws anew.
JS::Value scriptAttributeValue(JSContext* cx, const JXBaseAttribute& attribute)
{
    if (isExactly<JXAttributeFloat>(attribute)) {
        const auto& number = as<JXAttributeFloat>(attribute);
        // An empty number becomes null instead of 0, so scripts can tell "not set" from a real
        // zero.
        return number.isEmpty() ? JS::NullValue() : numberToScript(number.getRandomizedValue());
    }
    if (isExactly<JXAttributeBool>(attribute)) {
        return JS::BooleanValue(as<JXAttributeBool>(attribute).getValue());
    }
    if (isExactly<JXAttributePoint>(attribute)) {
        const auto& point = as<JXAttributePoint>(attribute);
        return scriptObjectOrNull(createJsVec2(cx, point.getRandomizedValue(), emptyAxesOf(point)));
    }
    if (isExactly<JXAttributeVector3D>(attribute)) {
        const auto& vector = as<JXAttributeVector3D>(attribute);
        return scriptObjectOrNull(createJsVec3(cx, vector.getRandomizedValue(), emptyAxesOf(vector)));
    }
    if (isExactly<JXAttributeColor>(attribute)) {
        // Each channel is narrowed to one byte on its own, since the script colour holds bytes
        // while the attribute holds floats.
        const fw::Color4F& colour = as<JXAttributeColor>(attribute).getValue();
        return scriptObjectOrNull(createJsColor4B(cx, fw::Color4B(truncateToLowByte(colour.r), truncateToLowByte(colour.g),
                                                            truncateToLowByte(colour.b), truncateToLowByte(colour.a))));
    }
    if (scriptIsText(attribute)) {
        JSString* text = newScriptString(cx, as<JXAttributeString>(attribute).getValue());
        return text ? JS::StringValue(text) : JS::NullValue();
    }
    if (isExactly<JXAttributeAnimation>(attribute)) {
        return modelWrapperValue(cx, animationModelScriptClass(), as<JXAttributeAnimation>(attribute).getValue());
    }
    if (isExactly<JXAttributeMesh>(attribute)) {
        return modelWrapperValue(cx, meshModelScriptClass(), as<JXAttributeMesh>(attribute).getValue());
    }
    if (isExactly<JXAttributeSprite>(attribute)) {
        return modelWrapperValue(cx, spriteModelScriptClass(), as<JXAttributeSprite>(attribute).getValue());
    }
    if (isExactly<JXAttributeAsset>(attribute)) {
        return modelWrapperValue(cx, assetModelScriptClass(), as<JXAttributeAsset>(attribute).getValue());
    }
    if (isExactly<JXAttributeSound>(attribute)) {
        return modelWrapperValue(cx, soundModelScriptClass(), as<JXAttributeSound>(attribute).getValue());
    }
    if (isExactly<JXAttributeComponent>(attribute)) {
        // The attribute can hold other component models too, so the value is narrowed to a tile
        // sheet model before it is wrapped under the tile sheet class.
        return modelWrapperValue(cx, tileSheetModelScriptClass(),
                                 modelCast<JXModelComponentTileSheet>(as<JXAttributeComponent>(attribute).getValue()));
    }
    // Reached by any class not tested above. The script gets null, not an error.
    return JS::NullValue();
}

// What "attribute" gives for a port: for each linked component, in link order, the answer of a
// script component's "requested" (its wrapper when that is undefined), else the component's
// wrapper; null without links.
bool returnLinkedComponents(const JXNativeCall& call, JXComponentScript* asking, const JXBaseAttribute& port)
{
    JSContext* cx = call.cx();
    const auto connections = asking->collectConnectedComponents(&port);
    if (connections.empty()) {
        return call.returnNull();
    }
    // The "requested" functions called in the loop are script code and may run the collector, so
    // the answers gathered so far are kept in rooted storage until the list has been built.
    JS::RootedValueVector elements(cx);
    JS::RootedValue element(cx);
    for (const auto& [linked, linkedAttribute] : connections) {
        // The wrapper is the default and is replaced only by a defined answer. With links to a
        // plain component A, a script component B that answers 7 and a script component C that
        // answers undefined, the list is [A, 7, C]. An answer of null is not undefined, so it
        // stays in the list as null.
        element = wrapperOf(linked);
        const auto model = linked->getModel();
        auto* script = dynamic_cast<JXComponentScript*>(linked);
        // Only a component whose model is exactly a script component's model is asked. Any other
        // linked component contributes its wrapper.
        if (script && model && model->typeId() == JXModelComponentScript::staticTypeId()) {
            JS::RootedValue answer(cx);
            // The linked script is told the name of the port at its own end of the link, not the
            // name the asking script used. It also receives the caller's second argument and the
            // component that asks.
            script->callRequested(linkedAttribute->getName(), call.argument(1), asking, &answer);
            if (!answer.isUndefined()) {
                // The answer may come from a script running in another compartment, and such a
                // value must be wrapped for the current one before it can be stored in a list
                // here. If wrapping fails, the whole call fails.
                if (!JS_WrapValue(cx, &answer)) {
                    return false;
                }
                element = answer;
            }
        }
        if (!elements.append(element)) {
            JS_ReportOutOfMemory(cx);
            return false;
        }
    }
    return call.returnList(elements.length(), [&](std::size_t i) { return elements[i].get(); });
}

// The names of the model's attributes with the connection type, in model order.
bool returnAttributeNames(const JXNativeCall& call, const JXModel& model, const int* connectionType)
{
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        if (!connectionType || attribute->getConnectionType() == *connectionType) {
            names.push_back(attribute->getName());
        }
    }
    return call.returnList(names.size(), [&](std::size_t i) {
        JSString* name = newScriptString(call.cx(), names[i]);
        return name ? JS::StringValue(name) : JS::NullValue();
    });
}

// Ports are named by their direction and values by their exact class. The table is narrower than
// scriptAttributeValue: a rich text, font, available-components or component attribute can give a
// value there but has no name here, so its type is reported as null.
const char* attributeTypeName(const JXBaseAttribute& attribute)
{
    switch (attribute.getConnectionType()) {
    case JXBaseAttribute::kConnectionNone:
        break;
    case JXBaseAttribute::kConnectionInput:
        return "input";
    // Every connection type other than none and input is reported as "output".
    default:
        return "output";
    }
    const struct {
        std::uint32_t type;
        const char* name;
    } kNames[] = {
        {JXAttributeFloat::staticTypeId(), "number"},     {JXAttributeBool::staticTypeId(), "bool"},
        {JXAttributePoint::staticTypeId(), "vec2"},       {JXAttributeVector3D::staticTypeId(), "vec3"},
        {JXAttributeColor::staticTypeId(), "color"},      {JXAttributeString::staticTypeId(), "string"},
        {JXAttributeStringList::staticTypeId(), "string"}, {JXAttributeAnimation::staticTypeId(), "animation2d"},
        {JXAttributeMesh::staticTypeId(), "mesh"},         {JXAttributeSprite::staticTypeId(), "texture"},
        {JXAttributeAsset::staticTypeId(), "asset"},       {JXAttributeSound::staticTypeId(), "sound"},
    };
    for (const auto& entry : kNames) {
        if (attribute.typeId() == entry.type) {
            return entry.name;
        }
    }
    return nullptr;
}

// Only the name is checked for its kind; the value goes on unchanged, whatever it is. The compound
// is required because the signal travels along the links it holds.
bool emitSignal(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // checked() tests the arguments and then runs the given lookup. A null result means the call
    // has been refused, so the native only has to return false. The other natives that use
    // checked() follow the same pattern.
    JXComponentScript* component = call.checked({.count = 2,
                                                 .countText = "expecting 2 arguments - name, value",
                                                 .kinds = "s",
                                                 .kindsText = "expecting string as 1st argument"},
                                                componentInCompound);
    if (!component) {
        return false;
    }
    component->emitSignal(call.text(0), call.argument(1));
    return true;
}

bool scene(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked(kNoArguments, scriptComponentOf);
    if (!component) {
        return false;
    }
    // Three sources are tried from the most specific to the most general: the screen of the
    // entity, the component's own scene, then the 3D game screen now in play. The last lets a
    // component without an entity still find a scene.
    JXScreenScene3D* screen = nullptr;
    if (JXEntityAssetCc* entity = component->getEntity()) {
        screen = entity->getScreen();
    }
    if (!screen) {
        screen = component->getScene();
    }
    if (!screen) {
        screen = JXScreenStackAccess::currentGameScreen3D();
    }
    return call.returnWrapper(screen);
}

bool ui(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    // The component is not used further, but the call still fails when its object no longer leads
    // to one, as the other functions do.
    if (!call.checked(kNoArguments, scriptComponentOf)) {
        return false;
    }
    // The screen is cast across to its script side; one without such a side gives a null pointer
    // here, as does having no screen.
    return call.returnWrapper(dynamic_cast<const JXJsObject*>(JXScreenStackAccess::currentUiScreen()));
}

bool entity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked(kNoArguments, scriptComponentOf);
    if (!component) {
        return false;
    }
    JXEntityAssetCc* owner = component->getEntity();
    if (!owner) {
        // Uses stop() instead of returning null, so the script does not run on with an entity it
        // does not have.
        return call.stop("entity() on a component without an entity, as a script's own is before init");
    }
    return call.returnWrapper(owner);
}

bool attribute(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked({.count = 1,
                                                 .countText = "expecting 1 or 2 arguments - name, value[optional]",
                                                 .kinds = "s",
                                                 .kindsText = "expecting string argument",
                                                 .optional = 1},
                                                componentWithModel);
    if (!component) {
        return false;
    }
    // An unknown name is answered with null, not with an error, so scripts can probe for
    // attributes.
    const JXBaseAttribute* found = component->getAttribute(call.text(0));
    if (!found) {
        return call.returnNull();
    }
    // Any type but none makes this a port, whose answer comes from the linked components. Only
    // then does the optional second argument matter; for a value attribute it is ignored.
    if (found->getConnectionType() != JXBaseAttribute::kConnectionNone) {
        return returnLinkedComponents(call, component, *found);
    }
    call.result().set(scriptAttributeValue(cx, *found));
    return true;
}

bool attributeNames(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked(kNoArguments, componentWithModel);
    if (!component) {
        return false;
    }
    return returnAttributeNames(call, *component->getModel(), nullptr);
}

bool attributeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component =
        call.checked({.count = 1, .countText = "expecting 1 argument - name", .kinds = "s"}, componentWithModel);
    if (!component) {
        return false;
    }
    const JXBaseAttribute* found = component->getAttribute(call.text(0));
    // An unknown name and a class without a type name both end as null, so a script cannot tell
    // them apart by this answer.
    const char* name = found ? attributeTypeName(*found) : nullptr;
    return name ? call.returnText(name) : call.returnNull();
}

bool scriptAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked(
        {.count = 1, .countText = "expecting 1 argument - name", .kinds = "s", .kindsText = "expecting string argument"},
        scriptComponentOf);
    if (!component) {
        return false;
    }
    JXEntityAssetCc* owner = component->getEntity();
    // The search covers only the component's own entity. A component without an entity, an unknown
    // name and a component of another kind all leave this null and share the null answer below.
    const auto* named =
        dynamic_cast<const JXComponentAnimation*>(owner ? owner->getComponentByName(call.text(0)) : nullptr);
    const auto model = named ? named->getModel() : nullptr;
    // The model must be exactly the 2D animation component's model; a component whose model is of
    // a derived class is treated as not found.
    if (!model || model->typeId() != JXModelComponentAnimation::staticTypeId()) {
        return call.returnNull();
    }
    // The animation node makes its own "Animation" object; a component without node gives null.
    return call.returnWrapper(dynamic_cast<const JXJsObject*>(named->getAnimationNode()));
}

// With more than two arguments no kinds are examined and the defaults hold.
bool enableTouch(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    bool swallow = false;
    int priority = 1;
    if (call.count() == 1) {
        if (!call.isBoolean(0)) {
            return call.fail("expecting bool argument");
        }
        swallow = call.boolean(0);
    } else if (call.count() == 2) {
        if (!call.isBoolean(0) || !call.isNumber(1)) {
            return call.fail("expecting 1 bool and 1 number argument");
        }
        swallow = call.boolean(0);
        priority = call.integer(1);
    }
    JXComponentScript* component = scriptComponentOf(call);
    if (!component) {
        return call.fail("null reference");
    }
    component->enableTouch(swallow, priority);
    return true;
}

bool connectedComponents(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked({.count = 1,
                                                 .countText = "expecting 1 argument - connection name",
                                                 .kinds = "s",
                                                 .kindsText = "expecting string argument"},
                                                componentInCompound);
    if (!component) {
        return false;
    }
    const auto connections = component->getConnectedComponents(call.text(0));
    // Unlike attribute() on a port, this lists the wrappers of the linked components and runs none
    // of their "requested" functions. Without links the list is empty instead of null.
    return call.returnList(connections.size(), [&](std::size_t i) { return wrapperOf(connections[i].first); });
}

// The engine's function table takes plain function pointers, which cannot carry a connection type,
// so each port kind gets its own instance of this template.
template <int ConnectionType>
bool portNames(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    JXComponentScript* component = call.checked(kNoArguments, componentWithModel);
    if (!component) {
        return false;
    }
    // A template argument has no address, so it is copied to a local that returnAttributeNames can
    // point at. The local outlives the call that reads it.
    const int connectionType = ConnectionType;
    return returnAttributeNames(call, *component->getModel(), &connectionType);
}

// The number in each entry is only the `length` scripts see on the function; the natives check
// their arguments themselves. JS_FS_END must stay last, because the engine reads the table up to
// it.
const JSFunctionSpec kScriptFunctions[] = {
    JS_FN("emitSignal", emitSignal, 2, kScriptFunctionAttributes),
    JS_FN("scene", scene, 0, kScriptFunctionAttributes),
    JS_FN("ui", ui, 0, kScriptFunctionAttributes),
    JS_FN("entity", entity, 0, kScriptFunctionAttributes),
    JS_FN("attribute", attribute, 1, kScriptFunctionAttributes),
    JS_FN("attributeNames", attributeNames, 0, kScriptFunctionAttributes),
    JS_FN("attributeType", attributeType, 1, kScriptFunctionAttributes),
    JS_FN("animation", scriptAnimation, 1, kScriptFunctionAttributes),
    JS_FN("enableTouch", enableTouch, 0, kScriptFunctionAttributes),
    JS_FN("connectedComponents", connectedComponents, 1, kScriptFunctionAttributes),
    JS_FN("inputSignals", portNames<JXBaseAttribute::kConnectionInput>, 0, kScriptFunctionAttributes),
    JS_FN("outputSignals", portNames<JXBaseAttribute::kConnectionOutput>, 0, kScriptFunctionAttributes),
    JS_FN("name", scriptComponentName<JXComponent>, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// The help texts for the table above, with the same names in the same order. A function added,
// renamed or given other arguments there needs its entry changed here as well.
constexpr JXScriptFunctionDescription kScriptDescriptions[] = {
    {"emitSignal", "name, value",
     "name: string, one of the component's output ports; value: any, sent to every component linked to that port "
     "(nothing while the scene is paused, nor for a name the component has not, misspelt or in another case, "
     "which is not logged)",
     ""},
    {"scene", "", "", "the Scene of the component's entity (else the 3D scene being played), null when none"},
    {"ui", "", "", "the Ui screen shown, null when none"},
    {"entity", "", "",
     "the Entity the component belongs to; on a component of the scene itself, of an object of a 2D level or "
     "made by `new ComponentScript()` the running script ends, with no error line. At the script's top level, "
     "before `init`, the component has no entity yet: the script ends there, none of its hooks run, and the log "
     "names the line"},
    {"attribute", "name, [value]",
     "name: string, one of the component's attributes or ports; value: any, handed to the \"requested\" function "
     "of the script components linked to a port",
     "the attribute's value (a randomised one drawn anew): number, boolean, JSVec2, JSVec3, colour {r, g, b, a} "
     "0-255, string, or a model object (AnimationModel, Mesh Model, SpriteModel, Asset Model, SoundModel, "
     "TileSheetModel); for a port, array of the linked components' objects (or what their \"requested\" "
     "returns); null when none has that name, and for an attribute of another kind (a number declared as "
     "\"JXAttributeInt\", \"JXAttributeUInt\" or \"JXAttributeDouble\": declare numbers as \"JXAttributeFloat\")"},
    {"attributeNames", "", "", "array of the names of the component's attributes and ports"},
    {"attributeType", "name", "name: string, one of the component's attributes or ports",
     "\"number\", \"bool\", \"vec2\", \"vec3\", \"color\", \"string\", \"animation2d\", \"mesh\", "
     "\"texture\", \"asset\", \"sound\", \"input\" or \"output\"; null for another kind or an unknown name"},
    {"animation", "name", "name: string, the name of a 2D animation component of the same entity",
     "the Animation it shows, null when none"},
    {"enableTouch", "[swallow], [priority]",
     "swallow: boolean, true to keep the touches it gets from the listeners after it (left out: false); "
     "priority: number, given after swallow (left out: 1)",
     "(from then on the player calls the \"touchBegan\", \"touchMove\" and \"touchEnded\" that the script has "
     "set on `component`)"},
    {"connectedComponents", "name", "name: string, one of the component's ports",
     "array of the objects of the components linked to it"},
    {"inputSignals", "", "", "array of the names of the component's input ports"},
    {"outputSignals", "", "", "array of the names of the component's output ports"},
    kScriptComponentNameDescription,
};

constexpr JXScriptClassDescription kScriptDescription{
    "The script component whose script runs: the `component` its script text sees (the player calls its hooks, "
    "\"A component script: its hooks and its input\" above). `new ComponentScript()` makes one that belongs to no "
    "entity and has no model: its `scene()`, `ui()`, `animation(name)` and `enableTouch()` answer as for the "
    "script's own, and the functions that read a model (`name()`, `attribute`, `emitSignal`, the port lists) "
    "fail with \"null reference\".",
    kScriptDescriptions};

} // namespace

// Holds the one record of the class, made on the first call and kept for the rest of the run.
// Construction, lookup and installation must all go through it, so that an object made by one is
// recognised by the others.
JXScriptClass& componentScriptWrapperClass()
{
    static JXScriptClass record("ComponentScript", JXScriptClass::Kind::kWrapper);
    return record;
}

// Puts the constructor, the function table and the help texts on the global. Its result is that of
// the install call, so false means the class could not be set up.
bool installComponentScriptClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return componentScriptWrapperClass().install(cx, global, scriptConstruct, nullptr, kScriptFunctions, nullptr,
                                                 kScriptDescription);
}
