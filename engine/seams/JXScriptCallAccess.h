#pragma once
// What the behaviour components use of the script layer beyond the script context itself
// (JXScriptContextAccess): calls of script functions by name on the application's context, the
// script values the components make and read, and the objects that stand for data models. While
// nothing is installed (getInstalled is null) components call no script and drop the script
// values they cannot read. Main thread only.
//
// Implemented by the script layer's component services (JXComponentScriptServices, script), which
// install it at start-up, before any component is made.
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <js/TypeDecls.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class JXModel;
namespace JS {
class HandleValueArray;
}

class JXScriptCallAccess {
public:
    // Script objects that stand for a model, by their script class.
    enum class ModelObjectKind {
        kNone,       // an object of none of the three classes
        kAnimation,  // "AnimationModel"
        kAsset,      // "Asset Model"
        kMesh,       // "Mesh Model"
    };
    struct ModelObject {
        ModelObjectKind kind = ModelObjectKind::kNone;
        std::shared_ptr<JXModel> model;  // null when the model is gone
    };

    virtual ~JXScriptCallAccess() = default;

    // The function property name of object called on the application's script context with the
    // arguments, its result in result; false without a context, when the property is missing
    // (logged unless quiet) or when the call failed (reported).
    virtual bool callMethodResult(JS::Handle<JSObject*> object, const char* name, const JS::HandleValueArray& arguments,
                                  JS::MutableHandle<JS::Value> result, bool quiet) const = 0;

    // Whether a call into script runs now, and how many calls into script a close has stopped so
    // far (the script engine's grace period): a call made while none ran that raised the count was
    // stopped for outliving its own grace period.
    virtual bool isCallRunning() const = 0;
    virtual std::uint64_t getStoppedCallCount() const = 0;

    // The function held in object's own property name, found without running a getter: its
    // source text, and the place of its first line as the script engine's lines name it. Every
    // closure made by one piece of source has the same text and place. Empty when the property is
    // no plain function of script (missing, inherited, a getter, another value, a native or bound
    // function). The text needs no compilation of the function, the place may compile it.
    virtual std::string findOwnFunctionText(JSContext* cx, JS::Handle<JSObject*> object, const char* name) const = 0;
    virtual std::string findOwnFunctionPlace(JSContext* cx, JS::Handle<JSObject*> object, const char* name) const = 0;

    // A new script string of the bytes; null when the engine cannot make it.
    virtual JSString* newString(JSContext* cx, std::string_view bytes) const = 0;
    // The string's characters as bytes.
    virtual std::string stringToText(JSContext* cx, JS::Handle<JSString*> string) const = 0;
    // An integral value that is not -0 and fits as an integer number, anything else as a double.
    virtual JS::Value numberValue(double value) const = 0;
    // New "JSVec2" / "JSVec3" objects, unrooted; null when they cannot be made.
    virtual JSObject* createVec2(JSContext* cx, const fw::Vec2& value) const = 0;
    virtual JSObject* createVec3(JSContext* cx, const fw::Vec3& value) const = 0;
    // "x", "y" (and "z") of an object, each a script number; false, with nothing pending, when
    // the value is no such object. out is written only on success.
    virtual bool readVec2(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec2& out) const = 0;
    virtual bool readVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out) const = 0;
    // The model an object stands for, its classes tested in the order of ModelObjectKind.
    virtual ModelObject readModelObject(JSContext* cx, JS::Handle<JSObject*> object) const = 0;

    // Not owned: it lives until the process ends or is uninstalled with null.
    static void install(const JXScriptCallAccess* access);
    static const JXScriptCallAccess* getInstalled();
};
