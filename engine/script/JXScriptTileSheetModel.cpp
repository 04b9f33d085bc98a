/*
 * Lets scripts read a tile sheet's model: its picture, numbered tile sizes and padding. Each
 * native function wraps the raw call in a JXNativeCall, which checks the arguments and takes the
 * model from the receiver in one step; without a model the function returns false at once. One
 * class record serves both that receiver lookup and the installation on a global.
 */
#include "JXScriptTileSheetModel.h"

#include "JXAttributePoint.h"
#include "JXAttributeUInt.h"
#include "JXModel.h"
#include "JXModelSpriteContainer.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSpriteModel.h"

#include <js/PropertySpec.h>

#include <string>

namespace {

// The "Tile Size" attribute of the pair numbered number, null when the model has none.
JXAttributePoint* tileSizeAttribute(const JXModel& model, unsigned number)
{
    return model.getAttribute<JXAttributePoint>("Tile Size " + std::to_string(number));
}

// The pairs are numbered from 1 without gaps.
unsigned pairCount(const JXModel& model)
{
    unsigned count = 0;
    // Probes upward until a name is missing, so a gap hides what follows it: with sizes 1, 2 and 4
    // the count is 2. Nothing is cached; each call looks the names up again.
    while (tileSizeAttribute(model, count + 1)) {
        ++count;
    }
    return count;
}

std::shared_ptr<JXModel> tileSheetModelOf(const JXNativeCall& call)
{
    return receiverModel(call, tileSheetModelScriptClass());
}

bool texture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, tileSheetModelOf);
    if (!model) {
        return false;
    }
    return call.returnObject(
        createModelWrapper(cx, spriteModelScriptClass(), model->getFirstChild<JXModelSpriteContainer>()));
}

bool tileSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked({.count = 1, .countText = "expecting 1 argument - index", .kinds = "n"}, tileSheetModelOf);
    if (!model) {
        return false;
    }
    // A negative index taken as unsigned lies past every pair.
    const auto index = static_cast<unsigned>(call.integer(0));
    // Script indices start at 0, names at 1: with three pairs, index 2 reads "Tile Size 3" and
    // index 3 gives null. An index that passes has an attribute, so the lookup below can be
    // dereferenced.
    if (index >= pairCount(*model)) {
        return call.returnNull();
    }
    return call.returnObject(createJsVec2(cx, tileSizeAttribute(*model, index + 1)->getValue()));
}

bool padding(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    auto model = call.checked(kNoArguments, tileSheetModelOf);
    if (!model) {
        return false;
    }
    const auto* attribute = model->getAttribute<JXAttributeUInt>("Padding");
    // A model without the attribute reports 0, which a script cannot tell from a padding set to 0.
    return call.returnNumber(attribute ? attribute->getValue() : 0u);
}

// The engine reads entries up to JS_FS_END, so new ones go before it. The number is only the
// function's length property in script; the check inside each function enforces the argument
// count.
const JSFunctionSpec kTileSheetModelFunctions[] = {
    JS_FN("texture", texture, 0, kScriptFunctionAttributes),
    JS_FN("tileSize", tileSize, 1, kScriptFunctionAttributes),
    JS_FN("padding", padding, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

constexpr JXScriptFunctionDescription kTileSheetModelDescriptions[] = {
    {"texture", "", "", "the sheet's picture, a SpriteModel, null without one"},
    {"tileSize", "index", "index: number, whole, from 0 for \"Tile Size 1\"",
     "that tile size, a JSVec2; null past the last"},
    {"padding", "", "", "its \"Padding\", a number"},
};

constexpr JXScriptClassDescription kTileSheetModelDescription{
    "A tile sheet component's model. From `component.attribute(name)` of an attribute that names a tile sheet; "
    "`new TileSheetModel()` makes none.",
    kTileSheetModelDescriptions};

}  // namespace

JXScriptClass& tileSheetModelScriptClass()
{
    static JXScriptClass record("TileSheetModel", JXScriptClass::Kind::kOwning, JXModelWrapper::finalize);
    return record;
}

bool installTileSheetModelClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return tileSheetModelScriptClass().install(cx, global, scriptNoConstructor, nullptr, kTileSheetModelFunctions,
                                               nullptr, kTileSheetModelDescription);
}
