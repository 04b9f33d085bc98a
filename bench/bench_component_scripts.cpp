// A script-heavy frame: 1,000 asset entities of one asset, each with one script component whose
// "update" does a little arithmetic and one native call (component.attribute ("Speed")).
//
// - BM_ComponentUpdatesOfOneStep: one fixed step's component updates, entity by entity, through
//   the compounds and the script component's hook dispatch.
// - BM_DirectUpdateCalls: the same 1,000 "update" functions called directly through the
//   engine's call by name. The ratio of the two per-item times is the share the hook dispatch
//   adds.
// Both report "heap_bytes", the script heap in use after the 1,000 components were made, and
// "heap_share", that amount against the engine's 16 MiB heap limit.
#include "JXAttributeFloat.h"
#include "JXComponentScript.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelComponentScript.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "JXScriptContext.h"
#include "base/AutoreleasePool.h"
#include "ScriptBenchFolder.h"

#include <benchmark/benchmark.h>
#include <js/GCAPI.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntities = 1000;
constexpr float kStep = 1.0f / 60;
constexpr double kHeapLimit = 16.0 * 1024 * 1024;

const char* const kScript = R"(
var travelled = 0;
function update(dt) { travelled = travelled * 0.5 + dt * component.attribute("Speed"); }
)";

// The player's script context, a 3D screen and the entities, set up and started.
class ScriptFrame {
public:
    ScriptFrame() : m_context(std::make_unique<JXScriptContext>())
    {
        JXBaseScriptContext::setApplicationContext(m_context.get());
        auto script = JXModelComponentScript::create();
        script->setName("Mover");
        script->setScript(kScript);
        auto* speed = new JXAttributeFloat("Speed", script.get());
        speed->setValue(3.0f);
        auto asset = JXModelAsset::create();
        asset->addChild(script);
        m_screen = JXScreenScene3D::create(JXModelScene::create());
        for (int i = 0; i < kEntities; ++i) {
            auto model = JXModelEntityAsset::create();
            model->setAsset(asset);
            m_entities.push_back(JXEntityAssetCc::create(model, m_screen));
        }
        fw::AutoreleasePool::getInstance().clear();
        for (JXEntityAssetCc* entity : m_entities) {
            entity->initComponents();
            entity->startComponents();
        }
        JS_GC(m_context->getJsContext());
        m_heapBytes = static_cast<double>(JS_GetGCParameter(m_context->getJsContext(), JSGC_BYTES));
    }
    ~ScriptFrame()
    {
        for (JXEntityAssetCc* entity : m_entities) {
            entity->release();
        }
        m_screen->release();
        fw::AutoreleasePool::getInstance().clear();
        JSContext* cx = m_context->getJsContext();
        m_context.reset();
        JS_GC(cx);
    }

    JXScriptContext& context() { return *m_context; }
    const std::vector<JXEntityAssetCc*>& entities() const { return m_entities; }
    void report(benchmark::State& state) const
    {
        state.SetItemsProcessed(state.iterations() * kEntities);
        state.counters["heap_bytes"] = m_heapBytes;
        state.counters["heap_share"] = m_heapBytes / kHeapLimit;
    }

private:
    std::unique_ptr<JXScriptContext> m_context;
    JXScreenScene3D* m_screen = nullptr;
    std::vector<JXEntityAssetCc*> m_entities;
    double m_heapBytes = 0;
};

void BM_ComponentUpdatesOfOneStep(benchmark::State& state)
{
    bench::ScriptFolder folder("scripts");
    ScriptFrame frame;
    for (auto _ : state) {
        for (JXEntityAssetCc* entity : frame.entities()) {
            entity->updateComponents(kStep);
        }
    }
    frame.report(state);
}

void BM_DirectUpdateCalls(benchmark::State& state)
{
    bench::ScriptFolder folder("scripts");
    ScriptFrame frame;
    JSContext* cx = frame.context().getJsContext();
    JSAutoRealm realm(cx, frame.context().getGlobalObject());
    JS::RootedObjectVector objects(cx);
    for (JXEntityAssetCc* entity : frame.entities()) {
        if (!objects.append(entity->getComponents().front()->getJsObject())) {
            state.SkipWithError("out of memory");
            return;
        }
    }
    JS::RootedValueArray<1> arguments(cx);
    arguments[0].setDouble(kStep);
    JS::RootedValue result(cx);
    JS::RootedObject object(cx);
    for (auto _ : state) {
        for (JSObject* each : objects) {
            object = each;
            if (!frame.context().callMethodResult(object, "update", arguments, &result, true)) {
                state.SkipWithError("an update failed");
                return;
            }
        }
    }
    frame.report(state);
}

}  // namespace

BENCHMARK(BM_ComponentUpdatesOfOneStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectUpdateCalls)->Unit(benchmark::kMicrosecond);
