#include "JXScriptUi.h"

#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXNativeCall.h"
#include "JXPObjectButton.h"
#include "JXPObjectImage.h"
#include "JXPObjectText.h"
#include "JXPScreenUi.h"
#include "JXScriptClass.h"
#include "JXScriptEntity.h"

#include <js/PropertySpec.h>

#include <string>
#include <vector>

namespace {

JXPScreenUi* screenOf(const JXNativeCall& call)
{
    return dynamic_cast<JXPScreenUi*>(call.engineObject<JXJsObject>(UiScriptClassRecord()));
}

// The script object of a widget or entity a script may find on a UI screen; null for the other
// kinds of screen objects (particles, loading bars...) and for an object without one.
JSObject* findableWrapper(fw::Node* node)
{
    const JXJsObject* object = nullptr;
    if (auto* button = dynamic_cast<JXPObjectButton*>(node)) {
        object = button;
    } else if (auto* image = dynamic_cast<JXPObjectImage*>(node)) {
        object = image;
    } else if (auto* text = dynamic_cast<JXPObjectText*>(node)) {
        object = text;
    } else if (auto* entity = dynamic_cast<JXEntityAssetCc*>(node)) {
        object = entity;
    }
    return object ? object->getJsObject() : nullptr;
}

// The screen's objects of that "Name" in the order of its model-to-object map; undefined once
// the screen is gone.
bool uiFind(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1, .countText = "expecting 1 argument - name", .kinds = "s",
                     .kindsText = "expecting string argument"})) {
        return false;
    }
    const JXPScreenUi* screen = screenOf(call);
    if (!screen) {
        return true;
    }
    std::vector<JSObject*> found;
    for (fw::Node* node : screen->findObjectsByName(call.text(0))) {
        if (JSObject* wrapper = findableWrapper(node)) {
            found.push_back(wrapper);
        }
    }
    return call.returnList(found.size(), [&found](std::size_t i) { return JS::ObjectValue(*found[i]); });
}

// An entity of the named unit-actor asset (a plain one before one made for user interfaces), under
// the parent entity when one is given.
// The screen is looked for after the name's kind and before the parent: undefined once it is gone.
bool create(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check({.count = 1,
                     .countText = "expecting 1 or 2 arguments - Name of asset that can be created and optional parent",
                     .kinds = "s", .kindsText = "expecting string argument", .optional = 1})) {
        return false;
    }
    JXPScreenUi* screen = screenOf(call);
    if (!screen) {
        return true;
    }
    fw::Node* parent = nullptr;
    if (call.count() == 2) {
        JSObject* object = call.isObject(1) ? &call.argument(1).toObject() : nullptr;
        if (!EntityScriptClassRecord().isClassOf(object)) {
            return call.fail("expecting Entity parent argument");
        }
        parent = dynamic_cast<fw::Node*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
    }
    JXEntityAssetCc* entity = screen->createAssetEntity(call.text(0), parent);
    if (!entity) {
        return call.fail("Asset not found");
    }
    return call.returnWrapper(entity);
}

bool playBackgroundMusic(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    if (JXPScreenUi* screen = screenOf(call)) {
        screen->playMusic();
    }
    return true;
}

bool stopBackgroundMusic(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(kNoArguments)) {
        return false;
    }
    if (JXPScreenUi* screen = screenOf(call)) {
        screen->stopMusic();
    }
    return true;
}

// The "Camera" object of the screen's camera entity; null when it has none.
bool uiCamera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXPScreenUi* screen = call.checked(kNoArguments, screenOf);
    return screen && call.returnWrapper(screen->getUiCamera());
}

const JSFunctionSpec kUiFunctions[] = {
    JS_FN("find", uiFind, 1, kScriptFunctionAttributes),
    JS_FN("create", create, 1, kScriptFunctionAttributes),
    JS_FN("playBackgroundMusic", playBackgroundMusic, 0, kScriptFunctionAttributes),
    JS_FN("stopBackgroundMusic", stopBackgroundMusic, 0, kScriptFunctionAttributes),
    JS_FN("camera", uiCamera, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Once the screen is gone, find and create give undefined and the music functions do nothing.
constexpr JXScriptFunctionDescription kUiDescriptions[] = {
    {"find", "name", "name: string, the \"Name\" of objects on the screen",
     "array of the objects of that name: Button, Image, Label and Entity objects (other kinds left out)"},
    {"create", "asset, [parent]",
     "asset: string, the name of a unit-actor asset (or of one made for user interfaces); parent: Entity to place "
     "it under (left out: the screen)",
     "the new Entity (no asset of that name: the error \"Asset not found\")"},
    {"playBackgroundMusic", "", "", "(plays the screen's \"Music\")"},
    {"stopBackgroundMusic", "", "", ""},
    {"camera", "", "", "the Camera of the screen's entities, null without one"},
};

constexpr JXScriptClassDescription kUiDescription{
    "A UI screen (a menu, a heads-up display). From `component.ui()` (the screen shown); `new Ui()` makes none. "
    "Once the screen is gone, find, create, playBackgroundMusic and stopBackgroundMusic do nothing and give "
    "undefined; camera fails with \"null reference\".",
    kUiDescriptions};

}  // namespace

JXScriptClass& UiScriptClassRecord()
{
    static JXScriptClass record("Ui", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installUiClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return UiScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kUiFunctions, nullptr,
                                         kUiDescription);
}
