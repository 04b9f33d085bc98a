#pragma once
// A component written by the game's author in JavaScript. The script's own "new ComponentScript()"
// makes it (see createComponentScript), so its wrapper is the very object the script works with.
// It forwards its lifecycle, the signals that reach it, frame-size changes and touches to functions
// of that object:
//
//   init, start, update (dt), onRemove            quiet: a missing function is skipped silently
//   screenResize (width, height)                  quiet; before "update" when the frame size changed
//   signal (port name, value, sender's object)    a missing function logs a warning at every call
//   touchBegan / touchMove / touchEnded (location, touch id)   the same
//   requested (name, value, requester's object)   quiet
//
// The functions "init", "start", "onRemove", "update" and "signal" defined at the script's top level
// are copied onto the object by the wrapper text; the others are found only when the script sets
// them on its component object. Without a wrapper (no script made it) no function is called.
//
// A close calls "onRemove" for every entity, each call with its own grace period, after which the
// script engine stops it (JXScriptRuntime). Once one call of a component model's "onRemove" has
// been stopped so, that function is called for no other entity in the same close: every
// entity of an asset whose hook never returns would otherwise hold the close for a grace period
// each. A component a script made itself has no model: its "onRemove" is skipped once a function
// of the same source text and place (a closure made by the same piece of script) was stopped.
// The other hooks, and every hook before such a stop, are called as ever, and none is cut short.
// reportSkippedRemoveHooks says what was skipped.
// Main thread only.
#include "JXComponent.h"
#include "JXPObjectTouchHandler.h"
#include "base/Size.h"

#include <js/TypeDecls.h>

#include <string>

namespace JS {
class HandleValueArray;
}

class JXComponentScript : public JXComponent, public JXPObjectTouchHandler {
public:
    // context: the script context whose script makes the component (not owned; see JXComponent).
    explicit JXComponentScript(JXScriptContextAccess* context);
    // Removes the touch listener, then calls "onRemove" unless it ran already.
    ~JXComponentScript() override;

    // Calls "onRemove" the first time only, unless the close stopped the same component model's
    // "onRemove", or for a component without model the same function, before (above). The compound calls it while the entity and all its components are
    // still whole, before it releases any of them; the destructor then calls nothing more.
    void runRemoveHook();
    // The end of a close: one line for each "onRemove" the close stopped and then skipped, with how
    // many calls it skipped and its component (or its function's place); what the close recorded
    // is then forgotten.
    static void reportSkippedRemoveHooks();

    void update(float dt) override;
    void init() override;
    // Records the frame size first, so the first update after start calls no "screenResize".
    void start() override;
    // The value passes to "signal" unchanged.
    void onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    // An integral value (not -0) that fits passes as an integer number, anything else as a double.
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;
    // Vectors pass as new JSVec2 / JSVec3 objects, null when they cannot be made.
    void onVec2Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec2 value) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;
    void onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value) override;
    // The entity's script object, or null.
    void onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* value) override;

    // Not claimed, and no script call, while the owning entity is hidden; otherwise the script's
    // boolean answer, any other answer claiming the touch. Locations go to the script with the
    // origin at the top left (y = window height - y).
    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // Registers the touch listener with the fixed priority (a second call replaces the first).
    void enableTouch(bool swallowTouches, int priority);
    // The script's "requested" answer for a linked component asking for a value; undefined when
    // the script has no such function or no wrapper.
    void callRequested(const std::string& name, JS::Handle<JS::Value> value, JXComponent* requester,
                       JS::MutableHandle<JS::Value> result);

    // The window frame size seen last; (0, 0) until start.
    const fw::Size& getFrameSize() const { return m_frameSize; }

private:
    // Calls the function of the wrapper with the arguments buildArguments (script access, engine
    // context, arguments) appends inside the wrapper's realm, and useResult with its result when
    // the call succeeded. Nothing is called without a wrapper, once the script context is gone
    // or while the script layer has installed no access.
    template <class Build, class UseResult>
    void call(const char* name, bool quiet, Build buildArguments, UseResult useResult);
    template <class Build>
    void call(const char* name, bool quiet, Build buildArguments);
    // "signal" (port name, the value makeValue (script access, engine context) makes in the
    // realm, sender's object).
    template <class MakeValue>
    void signal(JXComponent* sender, JXBaseAttribute* port, MakeValue makeValue);
    // "touchBegan" / "touchMove" / "touchEnded" (location from the top left, touch id).
    template <class UseResult>
    void callTouch(const char* name, fw::Touch* touch, UseResult useResult);

    fw::Size m_frameSize;
    bool m_removeHookRun = false;
};
