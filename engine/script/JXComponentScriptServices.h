#pragma once
// The script layer's side of what the behaviour components use of scripts: hook calls on the
// application's script context, the script values components make and read, the objects
// standing for models, and the making of script components, which the application's script
// context does by running the component model's script. install connects it once at start-up,
// before any component is made (the player, every test and every benchmark program).
// Main thread only.
#include "JXScriptCallAccess.h"

class JXComponentScriptServices : public JXScriptCallAccess {
public:
    // Installs the access and the script component's maker in the component factory; installing
    // again changes nothing.
    static void install();

    bool callMethodResult(JS::Handle<JSObject*> object, const char* name, const JS::HandleValueArray& arguments,
                          JS::MutableHandle<JS::Value> result, bool quiet) const override;
    bool isCallRunning() const override;
    std::uint64_t getStoppedCallCount() const override;
    std::string findOwnFunctionText(JSContext* cx, JS::Handle<JSObject*> object, const char* name) const override;
    std::string findOwnFunctionPlace(JSContext* cx, JS::Handle<JSObject*> object, const char* name) const override;
    JSString* newString(JSContext* cx, std::string_view bytes) const override;
    std::string stringToText(JSContext* cx, JS::Handle<JSString*> string) const override;
    JS::Value numberValue(double value) const override;
    JSObject* createVec2(JSContext* cx, const fw::Vec2& value) const override;
    JSObject* createVec3(JSContext* cx, const fw::Vec3& value) const override;
    bool readVec2(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec2& out) const override;
    bool readVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out) const override;
    ModelObject readModelObject(JSContext* cx, JS::Handle<JSObject*> object) const override;
};
