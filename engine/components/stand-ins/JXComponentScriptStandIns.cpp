/*
 * Runs a model's script inside a generated wrapper function and hands back the component that the
 * run returns. createComponentScript takes the compiled script from a per-model cache and executes
 * it while s_madeByRun points to a local list, to which the script constructor appends every
 * component it makes. keepReturnedComponent then keeps the returned one and releases the rest. A
 * JXComponentScriptCompiler has to exist first, since its constructor installs the class that the
 * wrapper text instantiates.
 */
#include "JXComponentScriptStandIns.h"

#include "JXBaseScriptContext.h"
#include "JXComponentScript.h"
#include "JXDebugLog.h"
#include "JXModelComponentScript.h"
#include "JXNativeCall.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptRuntime.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Object.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kScriptCacheBuckets = 8;
constexpr float kScriptCacheMaxLoad = 1.0f;

JXComponentScriptCompiler* s_instance = nullptr;
// The components constructed by the script run in progress, or null outside a run.
std::vector<JXComponentScript*>* s_madeByRun = nullptr;

// new ComponentScript(): a component whose wrapper is the new object. Only the script of a
// component makes one: elsewhere nobody would own it.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!s_madeByRun) {
        return call.fail("ComponentScript is made by its component's script only");
    }
    // The component first: its construction may run the collector, which must find no unrooted
    // object. From the object's making to the adoption nothing can collect.
    auto* component = new JXComponentScript();
    JSObject* object = call.constructedObject(componentScriptWrapperClass());
    if (!object) {
        // The component is not in the run's list yet, so nothing else would release it.
        component->release();
        return false;
    }
    // Slot 0 stores the pointer as JXJsObject*, the type keepReturnedComponent reads it back as.
    // The slot keeps a bare address, so both sides must agree on the type.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(static_cast<JXJsObject*>(component)));
    component->adoptJsObject(JS::Handle<JSObject*>::fromMarkedLocation(&object));
    // From here the list answers for the reference that came with new; keepReturnedComponent
    // releases it or passes it to the caller.
    s_madeByRun->push_back(component);
    return call.returnObject(object);
}

} // namespace

JXScriptClass& componentScriptWrapperClass()
{
    static JXScriptClass record("ComponentScript", JXScriptClass::Kind::kWrapper);
    return record;
}

JXComponentScriptCompiler::JXComponentScriptCompiler(JXBaseScriptContext& context)
    : m_context(context), m_scripts(kScriptCacheBuckets)
{
    m_scripts.max_load_factor(kScriptCacheMaxLoad);
    JSContext* cx = m_context.getJsContext();
    JSAutoRealm realm(cx, m_context.getGlobalObject());
    if (!componentScriptWrapperClass().install(cx, m_context.getGlobalObject(), construct, nullptr, nullptr, nullptr)) {
        JXScriptRuntime::reportCallResult(cx, false);
    }
    s_instance = this;
}

JXComponentScriptCompiler::~JXComponentScriptCompiler()
{
    clear();
    // A newer compiler may have taken the slot meanwhile, and it must stay registered when an
    // older one goes.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

JXComponentScriptCompiler* JXComponentScriptCompiler::getInstance() { return s_instance; }

std::string JXComponentScriptCompiler::wrapperText(const std::string& script)
{
    return "function root() { var component = new ComponentScript();" + script +
           "\n"
           "if (typeof init === \"function\") { component.init = init; }"
           "if (typeof start === \"function\") { component.start = start; }"
           "if (typeof onRemove === \"function\") { component.onRemove = onRemove; }"
           "if (typeof update === \"function\") { component.update = update; }"
           "if (typeof signal === \"function\") { component.signal = signal; }"
           "return component; } root();";
}

void JXComponentScriptCompiler::clear()
{
    // Destroying the entries drops the persistent roots and the cache's hold on the models.
    // m_compileCount goes on, so a model compiled again afterwards counts twice.
    m_scripts.clear();
    m_scripts.rehash(kScriptCacheBuckets);
}

JSScript* JXComponentScriptCompiler::compiledScript(const std::shared_ptr<JXModelComponentScript>& model)
{
    // The key compares by pointer: two models with equal text compile separately, and a text
    // changed after its first compile is not noticed until clear.
    auto cached = m_scripts.find(model);
    if (cached != m_scripts.end()) {
        return cached->second->get();
    }
    JSContext* cx = m_context.getJsContext();
    const std::u16string text = widenSourceText(wrapperText(model->getScript()));
    JS::SourceText<char16_t> source;
    // The file name leads error reports back to the model (JXBaseScriptContext::reportError).
    const std::string fileName = std::to_string(static_cast<std::uint32_t>(model->getId()));
    JS::CompileOptions options(cx);
    options.setFileAndLine(fileName.c_str(), 1);
    JS::RootedScript script(cx);
    // Borrowed means the source only points into text, which must live until Compile returns.
    if (source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed)) {
        script = JS::Compile(cx, options, source);
    }
    // A failure is not cached, so the next call for this model compiles and reports again.
    if (!script) {
        JXScriptRuntime::reportCallResult(cx, false);
        debugLog("[JSAPI] ComponentScript compiling error");
        return nullptr;
    }
    ++m_compileCount;
    m_scripts.emplace(model, std::make_unique<JS::PersistentRooted<JSScript*>>(cx, script));
    return script;
}

JXComponentScript* JXComponentScriptCompiler::createComponentScript(const std::shared_ptr<JXModelComponentScript>& model)
{
    if (!model) {
        return nullptr;
    }
    JSContext* cx = m_context.getJsContext();
    JSAutoRealm realm(cx, m_context.getGlobalObject());
    JS::RootedScript script(cx, compiledScript(model));
    if (!script) {
        return nullptr;
    }
    std::vector<JXComponentScript*> made;
    // Saved and put back because a script may cause another component script to run inside its
    // own. Each run then collects only its own components, and the pointer never outlasts the
    // local list.
    std::vector<JXComponentScript*>* outerRun = s_madeByRun;
    s_madeByRun = &made;
    JS::RootedValue result(cx);
    const bool ran = JS_ExecuteScript(cx, script, &result);
    s_madeByRun = outerRun;
    if (!ran) {
        JXScriptRuntime::reportCallResult(cx, false);
        debugLog("[JSAPI] ComponentScript execution error");
        // With an undefined result nothing is kept, so components made before the error are all
        // released.
        result.setUndefined();
    }
    return keepReturnedComponent(result, made);
}

JXComponentScript* JXComponentScriptCompiler::keepReturnedComponent(JS::Handle<JS::Value> result,
                                                                    std::vector<JXComponentScript*>& made)
{
    JXComponentScript* returned = nullptr;
    // The class is checked before slot 0 is read, as other classes may use that slot differently.
    if (result.isObject() && componentScriptWrapperClass().isClassOf(&result.toObject())) {
        auto* engineObject = JS::GetMaybePtrFromReservedSlot<JXJsObject>(&result.toObject(), 0);
        returned = dynamic_cast<JXComponentScript*>(engineObject);
    }
    // Only a component made by this run has a reference for the caller.
    if (std::find(made.begin(), made.end(), returned) == made.end()) {
        // This is the case of a script returning a component from an earlier run, for instance one
        // it kept in a global.
        returned = nullptr;
    }
    // If the run made A and B and returned B, A is released here and B's reference goes to the
    // caller; with null, both are released.
    for (JXComponentScript* component : made) {
        if (component != returned) {
            component->release();
        }
    }
    return returned;
}

JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>& model)
{
    JXComponentScriptCompiler* compiler = JXComponentScriptCompiler::getInstance();
    return compiler ? compiler->createComponentScript(model) : nullptr;
}
