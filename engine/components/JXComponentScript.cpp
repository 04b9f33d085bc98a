#include "JXComponentScript.h"

#include "JXBaseAttribute.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelScene.h"
#include "JXScriptCallAccess.h"
#include "JXScriptContextAccess.h"
#include "app/Director.h"
#include "gl/GLView.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/Touch.h"
#include "os/WindowsStandIns.h"

#include <js/Realm.h>
#include <jsapi.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The frame size of the Director's view; (0, 0) without a view.
fw::Size currentFrameSize()
{
    fw::GLView* view = fw::Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : fw::Size();
}

JS::Value objectOrNull(JSObject* object) { return object ? JS::ObjectValue(*object) : JS::NullValue(); }

JS::Value scriptObjectOf(const JXJsObject* owner) { return objectOrNull(owner ? owner->getJsObject() : nullptr); }

bool noArguments(const JXScriptCallAccess&, JSContext*, JS::RootedValueVector&) { return true; }

JS::Value stringValue(const JXScriptCallAccess& scripts, JSContext* cx, const std::string& text)
{
    JSString* string = scripts.newString(cx, text);
    return string ? JS::StringValue(string) : JS::NullValue();
}

// "asset: Hero, component: Mover" (or "scene: ..."), the way script errors name a component; the
// component's name alone when its model lies in neither.
std::string scriptComponentPlace(const std::shared_ptr<JXModel>& model)
{
    if (!model) {
        return "component: ";
    }
    const std::shared_ptr<JXModel> parent = model->getParent();
    std::string place;
    if (modelCast<JXModelAsset>(parent)) {
        place = "asset: " + parent->getName() + ", ";
    } else if (modelCastExact<JXModelScene>(parent)) {
        place = "scene: " + parent->getName() + ", ";
    }
    return place + "component: " + model->getName();
}

// An "onRemove" a close stopped, and how many calls of it the close skipped since. It is known by
// its component model, or, for a component a script made itself (no model), by its function's
// source text and place: every closure one piece of source made is the same function.
struct StoppedRemoveHook {
    std::weak_ptr<JXModel> model;
    std::string functionText;
    std::string place;
    int skipped = 0;
};

// The stopped "onRemove" hooks of the close that began at g_stoppedRemoveHooksClose
// (fw::win::closingSinceNs).
std::int64_t g_stoppedRemoveHooksClose = 0;
std::vector<StoppedRemoveHook> g_stoppedRemoveHooks;

// Forgets the stopped hooks of another close than the one that began at closingSince.
void keepOnlyTheClosesStoppedHooks(std::int64_t closingSince)
{
    if (g_stoppedRemoveHooksClose != closingSince) {
        g_stoppedRemoveHooks.clear();
        g_stoppedRemoveHooksClose = closingSince;
    }
}

// The record of the model in the present close's stopped hooks; null when its "onRemove" was not
// stopped.
StoppedRemoveHook* findStoppedRemoveHook(const std::shared_ptr<JXModel>& model)
{
    for (StoppedRemoveHook& stopped : g_stoppedRemoveHooks) {
        if (!stopped.model.owner_before(model) && !model.owner_before(stopped.model) && stopped.functionText.empty()) {
            return &stopped;
        }
    }
    return nullptr;
}

// What the script layer says of the function held in the component's own property name, asked
// inside its wrapper's realm; empty without a wrapper or once the script context is gone.
std::string ownFunctionFact(const JXJsObject& component, const char* name,
                            std::string (JXScriptCallAccess::*ask)(JSContext*, JS::Handle<JSObject*>, const char*)
                                const)
{
    const JXScriptCallAccess* scripts = JXScriptCallAccess::getInstalled();
    JXScriptContextAccess* context = JXScriptContextAccess::getApplicationContext();
    JSObject* wrapper = component.getJsObject();
    if (!scripts || !context || !wrapper || component.getScriptContext() != context) {
        return {};
    }
    JSContext* cx = context->getJsContext();
    JS::RootedObject object(cx, wrapper);
    JSAutoRealm realm(cx, object);
    return (scripts->*ask)(cx, object, name);
}

// The record of the function the component's "onRemove" holds (text: its source text, empty
// when it has none) in the present close's stopped hooks; null when none was stopped. The place
// is looked up only for a function whose text matches, and then has run already.
StoppedRemoveHook* findStoppedRemoveHook(const JXJsObject& component, const std::string& text)
{
    if (text.empty()) {
        return nullptr;
    }
    std::string place;
    for (StoppedRemoveHook& stopped : g_stoppedRemoveHooks) {
        if (stopped.functionText != text) {
            continue;
        }
        if (place.empty()) {
            place = ownFunctionFact(component, "onRemove", &JXScriptCallAccess::findOwnFunctionPlace);
        }
        if (!place.empty() && stopped.place == place) {
            return &stopped;
        }
    }
    return nullptr;
}

} // namespace

JXComponentScript::JXComponentScript(JXScriptContextAccess* context) : JXComponent(context) {}

JXComponentScript::~JXComponentScript()
{
    removeTouchListener();
    runRemoveHook();
}

void JXComponentScript::runRemoveHook()
{
    if (m_removeHookRun) {
        return;
    }
    m_removeHookRun = true;
    const std::int64_t closingSince = fw::win::closingSinceNs();
    const std::shared_ptr<JXModel> model = getModel();
    const JXScriptCallAccess* scripts = JXScriptCallAccess::getInstalled();
    if (closingSince == 0 || !scripts) {
        call("onRemove", true, noArguments);
        return;
    }
    keepOnlyTheClosesStoppedHooks(closingSince);
    // The function's text is read before the call only when a function was stopped already.
    std::string functionText;
    if (!model && std::any_of(g_stoppedRemoveHooks.begin(), g_stoppedRemoveHooks.end(),
                              [](const StoppedRemoveHook& stopped) { return !stopped.functionText.empty(); })) {
        functionText = ownFunctionFact(*this, "onRemove", &JXScriptCallAccess::findOwnFunctionText);
    }
    if (StoppedRemoveHook* stopped =
            model ? findStoppedRemoveHook(model) : findStoppedRemoveHook(*this, functionText)) {
        ++stopped->skipped;
        return;
    }
    // A hook called inside another call shares that call's grace period: its stop says nothing
    // of the hook itself.
    const bool ownGrace = !scripts->isCallRunning();
    const std::uint64_t stopsBefore = scripts->getStoppedCallCount();
    call("onRemove", true, noArguments);
    if (!ownGrace || scripts->getStoppedCallCount() == stopsBefore) {
        return;
    }
    if (model) {
        g_stoppedRemoveHooks.push_back({model, std::string(), scriptComponentPlace(model), 0});
        return;
    }
    // The function has run: its place needs no compilation.
    if (functionText.empty()) {
        functionText = ownFunctionFact(*this, "onRemove", &JXScriptCallAccess::findOwnFunctionText);
    }
    std::string place = ownFunctionFact(*this, "onRemove", &JXScriptCallAccess::findOwnFunctionPlace);
    if (!functionText.empty() && !place.empty()) {
        g_stoppedRemoveHooks.push_back({{}, std::move(functionText), std::move(place), 0});
    }
}

void JXComponentScript::reportSkippedRemoveHooks()
{
    for (const StoppedRemoveHook& stopped : g_stoppedRemoveHooks) {
        if (stopped.skipped > 0) {
            debugLog("JXComponentScript - the player is closing: \"onRemove\" skipped %d more %s after its stop [%s]",
                     stopped.skipped, stopped.skipped == 1 ? "time" : "times", stopped.place.c_str());
        }
    }
    g_stoppedRemoveHooks.clear();
    g_stoppedRemoveHooksClose = 0;
}

template <class Build, class UseResult>
void JXComponentScript::call(const char* name, bool quiet, Build buildArguments, UseResult useResult)
{
    const JXScriptCallAccess* scripts = JXScriptCallAccess::getInstalled();
    JXScriptContextAccess* context = JXScriptContextAccess::getApplicationContext();
    JSObject* wrapper = getJsObject();
    // A component outliving its script context (shut-down) calls nothing: the context is gone
    // once it is no longer the application's.
    if (!scripts || !context || !wrapper || getScriptContext() != context) {
        return;
    }
    JSContext* cx = context->getJsContext();
    JS::RootedObject object(cx, wrapper);
    JSAutoRealm realm(cx, object);
    JS::RootedValueVector arguments(cx);
    if (!buildArguments(*scripts, cx, arguments)) {
        JS_ClearPendingException(cx);
        return;
    }
    // The context's warning of a missing function names the function alone: this line names the
    // script that lacks it, so that an author with many scripts finds which.
    bool found = true;
    if (!quiet && !JS_HasProperty(cx, object, name, &found)) {
        JS_ClearPendingException(cx);
    } else if (!found) {
        debugLog("JS Warning [%s] - the script defines no \"%s\" function: the call is skipped",
                 scriptComponentPlace(getModel()).c_str(), name);
    }
    JS::RootedValue result(cx);
    if (scripts->callMethodResult(object, name, arguments, &result, quiet)) {
        useResult(result);
    }
}

template <class Build>
void JXComponentScript::call(const char* name, bool quiet, Build buildArguments)
{
    call(name, quiet, buildArguments, [](JS::Handle<JS::Value>) {});
}

void JXComponentScript::init() { call("init", true, noArguments); }

void JXComponentScript::start()
{
    m_frameSize = currentFrameSize();
    call("start", true, noArguments);
}

void JXComponentScript::update(float dt)
{
    const fw::Size frameSize = currentFrameSize();
    if (frameSize.width != m_frameSize.width || frameSize.height != m_frameSize.height) {
        m_frameSize = frameSize;
        call("screenResize", true, [&](const JXScriptCallAccess&, JSContext*, JS::RootedValueVector& arguments) {
            return arguments.append(JS::NumberValue(frameSize.width)) &&
                   arguments.append(JS::NumberValue(frameSize.height));
        });
    }
    call("update", true,
         [&](const JXScriptCallAccess&, JSContext*, JS::RootedValueVector& arguments) {
             return arguments.append(JS::DoubleValue(dt));
         });
}

template <class MakeValue>
void JXComponentScript::signal(JXComponent* sender, JXBaseAttribute* port, MakeValue makeValue)
{
    call("signal", false, [&](const JXScriptCallAccess& scripts, JSContext* cx, JS::RootedValueVector& arguments) {
        return arguments.append(stringValue(scripts, cx, port ? port->getName() : std::string())) &&
               arguments.append(makeValue(scripts, cx)) && arguments.append(scriptObjectOf(sender));
    });
}

void JXComponentScript::onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value)
{
    // The value comes from another script object, possibly of another realm: wrap it into ours.
    signal(sender, port, [&](const JXScriptCallAccess&, JSContext* cx) {
        JS::RootedValue wrapped(cx, value);
        return JS_WrapValue(cx, &wrapped) ? wrapped.get() : JS::UndefinedValue();
    });
}

void JXComponentScript::onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value)
{
    signal(sender, port, [&](const JXScriptCallAccess&, JSContext*) { return JS::BooleanValue(value); });
}

void JXComponentScript::onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value)
{
    signal(sender, port, [&](const JXScriptCallAccess& scripts, JSContext*) { return scripts.numberValue(value); });
}

void JXComponentScript::onVec2Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec2 value)
{
    signal(sender, port, [&](const JXScriptCallAccess& scripts, JSContext* cx) {
        return objectOrNull(scripts.createVec2(cx, value));
    });
}

void JXComponentScript::onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value)
{
    signal(sender, port, [&](const JXScriptCallAccess& scripts, JSContext* cx) {
        return objectOrNull(scripts.createVec3(cx, value));
    });
}

void JXComponentScript::onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value)
{
    signal(sender, port, [&](const JXScriptCallAccess& scripts, JSContext* cx) {
        return stringValue(scripts, cx, value);
    });
}

void JXComponentScript::onEntitySignal(JXComponent* sender, JXBaseAttribute* port, JXEntityCc* value)
{
    signal(sender, port, [&](const JXScriptCallAccess&, JSContext*) { return scriptObjectOf(value); });
}

template <class UseResult>
void JXComponentScript::callTouch(const char* name, fw::Touch* touch, UseResult useResult)
{
    fw::Vec2 location = touch->getLocation();
    location.y = fw::Director::getInstance()->getWinSize().height - location.y;
    call(
        name, false,
        [&](const JXScriptCallAccess& scripts, JSContext* cx, JS::RootedValueVector& arguments) {
            return arguments.append(objectOrNull(scripts.createVec2(cx, location))) &&
                   arguments.append(JS::Int32Value(touch->getID()));
        },
        useResult);
}

bool JXComponentScript::onTouchBegan(fw::Touch* touch, fw::Event*)
{
    if (JXEntityAssetCc* entity = getEntity(); entity && !entity->isVisible()) {
        return false;
    }
    bool claimed = true;
    callTouch("touchBegan", touch, [&](JS::Handle<JS::Value> result) {
        if (result.isBoolean()) {
            claimed = result.toBoolean();
        }
    });
    return claimed;
}

void JXComponentScript::onTouchMoved(fw::Touch* touch, fw::Event*)
{
    callTouch("touchMove", touch, [](JS::Handle<JS::Value>) {});
}

void JXComponentScript::onTouchEnded(fw::Touch* touch, fw::Event*)
{
    callTouch("touchEnded", touch, [](JS::Handle<JS::Value>) {});
}

void JXComponentScript::enableTouch(bool swallowTouches, int priority)
{
    registerTouchListener(priority);
    if (fw::EventListenerTouchOneByOne* listener = getTouchListener()) {
        listener->setSwallowTouches(swallowTouches);
    }
}

void JXComponentScript::callRequested(const std::string& name, JS::Handle<JS::Value> value, JXComponent* requester,
                                      JS::MutableHandle<JS::Value> result)
{
    result.setUndefined();
    call(
        "requested", true,
        [&](const JXScriptCallAccess& scripts, JSContext* cx, JS::RootedValueVector& arguments) {
            JS::RootedValue wrapped(cx, value);
            return JS_WrapValue(cx, &wrapped) && arguments.append(stringValue(scripts, cx, name)) &&
                   arguments.append(wrapped) && arguments.append(scriptObjectOf(requester));
        },
        [&](JS::Handle<JS::Value> answer) { result.set(answer); });
}
