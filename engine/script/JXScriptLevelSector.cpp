/*
 * Answers scripts' questions about one level section, known only by its id. Each call starts
 * afresh: it finds the running 3D screen, takes that screen's level path, reads the id from the
 * receiver and asks the path whether it has such a section. No pointer to a section is kept
 * between calls, so one that has gone is simply not found; name reports that as an error and
 * isRemoved as a boolean.
 */
#include "JXScriptLevelSector.h"

#include "JXNativeCall.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"

#include <js/Object.h>
#include <js/PropertySpec.h>

#include <optional>
#include <string>

namespace {

// The section id a receiver of the class holds; none for any other receiver (the prototype).
std::optional<int> sectionIdOf(const JXNativeCall& call)
{
    JSObject* object = call.receiver();
    // This test must come before the slot is read: an object of another class may have no reserved
    // slot 0, and reading it would be invalid.
    if (!LevelSectorScriptClassRecord().isClassOf(object)) {
        return std::nullopt;
    }
    const JS::Value slot = JS::GetReservedSlot(object, 0);
    // A reserved slot holds undefined until it is set, so an object of the class that was never
    // given an id ends here.
    if (!slot.isNumber()) {
        return std::nullopt;
    }
    // The engine may store a number as an integer or a double; toNumber reads both forms.
    return truncateToInt(slot.toNumber());
}

// The current 3D screen after the argument check; null after "no world is running".
JXScreenScene3D* runningWorld(const JXNativeCall& call)
{
    // Arguments are checked first, so a call with a surplus argument gets that error even when no
    // world is running. After either failure the error is already reported, and callers only
    // return false.
    if (!call.check(kNoArguments)) {
        return nullptr;
    }
    JXScreenScene3D* screen = JXScreenStackAccess::currentGameScreen3D();
    if (!screen) {
        call.fail("no world is running");
    }
    return screen;
}

bool levelSectorName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXScreenScene3D* screen = runningWorld(call);
    if (!screen) {
        return false;
    }
    const JXScenePath* path = screen->getScenePath();
    const std::optional<int> id = sectionIdOf(call);
    // The order matters: the id is dereferenced only once it is known to be there, and the name is
    // asked for only when the path has the section.
    if (!path || !id || !path->hasSection(*id)) {
        return call.fail("null reference");
    }
    return call.returnText(path->getSectionName(*id));
}

// True while the section is laid out: despite its name, the reverse of the shared "isRemoved".
bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const JXScreenScene3D* screen = runningWorld(call);
    if (!screen) {
        return false;
    }
    const JXScenePath* path = screen->getScenePath();
    const std::optional<int> id = sectionIdOf(call);
    // A missing path or id gives false here and not an error. The test on `id` asks whether there
    // is a value, not whether it is nonzero, so a section with id 0 is still looked up.
    return call.returnBool(path && id && path->hasSection(*id));
}

const JSFunctionSpec kLevelSectorFunctions[] = {
    JS_FN("name", levelSectorName, 0, kScriptFunctionAttributes),
    JS_FN("isRemoved", isRemoved, 0, kScriptFunctionAttributes),
    JS_FS_END,
};

// Both fail with "no world is running" while no 3D scene runs.
constexpr JXScriptFunctionDescription kLevelSectorDescriptions[] = {
    {"name", "", "",
     "the level section's name, a string (fails with \"null reference\" when it is not laid out, as for an entity "
     "placed in the scene itself, outside any section)"},
    {"isRemoved", "", "", "true while the section is still laid out, false once it is gone (the reverse of its name)"},
};

constexpr JXScriptClassDescription kLevelSectorDescription{
    "A level section laid out on the level path, to hand to `scene.create(asset, parent)`. From `entity.level()` "
    "(a new object each time); `new LevelSector()` makes none.",
    kLevelSectorDescriptions};

}  // namespace

JXScriptClass& LevelSectorScriptClassRecord()
{
    // No finalizer is passed: slot 0 holds a plain number, so there is nothing to release when an
    // object is collected.
    static JXScriptClass record("LevelSector", JXScriptClass::Kind::kOwning);
    return record;
}

bool installLevelSectorClass(JSContext* cx, JS::Handle<JSObject*> global)
{
    return LevelSectorScriptClassRecord().install(cx, global, scriptNoConstructor, nullptr, kLevelSectorFunctions,
                                                  nullptr, kLevelSectorDescription);
}
