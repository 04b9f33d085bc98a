/*
 * Gives scripts the functions of an image widget and installs them as a class that scripts cannot
 * construct. setOpacity asks the call for the receiver's engine object under this class's record
 * and then narrows it to JXPObjectImage, so the same record serves both the installation and that
 * lookup. setVisible is the shared widget native, listed here beside it.
 */
#include "JXScriptImage.h"

#include "JXNativeCall.h"
#include "JXPObjectImage.h"
#include "JXScriptButton.h"
#include "JXScriptClass.h"

#include <js/PropertySpec.h>

namespace {

// The image's opacity factor, applied at once. A count other than 1 stops the script silently;
// nothing once the widget is gone.
bool imageSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (call.count() != 1) {
        return call.stop();
    }
    if (!call.isNumber(0)) {
        return call.fail("expecting number argument");
    }
    // A dynamic_cast of null gives null, so a receiver without an engine object and one that is
    // not an image both skip the write, and the call still succeeds with undefined.
    if (auto* image = dynamic_cast<JXPObjectImage*>(call.engineObject<JXJsObject>(ImageScriptClassRecord()))) {
        image->setAlpha(call.number(0));
    }
    return true;
}

// JS_FS_END must stay last: the engine reads entries until it meets that marker.
const JSFunctionSpec kImageFunctions[] = {
    JS_FN("setOpacity", imageSetOpacity, 1, kScriptFunctionAttributes),
    JS_FN("setVisible", scriptWidgetSetVisible, 1, kScriptFunctionAttributes),
    JS_FS_END,
};

// Once the widget is gone both do nothing.
constexpr JXScriptFunctionDescription kImageDescriptions[] = {
    {"setOpacity", "opacity", "opacity: number 0-1 (another number of arguments ends the running script)", ""},
    kScriptWidgetSetVisibleDescription,
};

constexpr JXScriptClassDescription kImageDescription{
    "An image on a UI screen. From `ui.find(name)`; `new Image()` makes none. Once the image is gone (its "
    "screen closed), its functions do nothing.",
    kImageDescriptions};

}  // namespace

JXScriptClass& ImageScriptClassRecord()
{
    static JXScriptClass record("Image", JXScriptClass::Kind::kWrapper);
    return record;
}

bool installImageClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return ImageScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kImageFunctions, nullptr,
                                            kImageDescription);
}
