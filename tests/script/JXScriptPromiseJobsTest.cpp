// Promise jobs of script components on a running 3D screen, at the edges an author meets: a
// promise resolved in one frame and awaited since an earlier one, a job that fails, a job that
// removes its own entity, an await that resumes after its component is gone, a job stopped
// without an error, and more jobs in one frame than the engine's heap holds.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXModelAssetUnitActor.h"
#include "JXModelComponentScript.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class PromiseJobs : public ScriptPhysicsTest {
protected:
    void SetUp() override
    {
        ScriptPhysicsTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(context().evaluate("var calls = [];"));
    }
    // An entity of a stored asset of that name whose one component is the script "Brain", so
    // that error lines name both; its object in the global of the asset's name.
    JXEntityAssetCc* scripted(const char* assetName, const std::string& text)
    {
        auto model = JXModelComponentScript::create();
        model->setName("Brain");
        model->setScript(text);
        auto asset = JXModelAssetUnitActor::create();
        asset->setName(assetName);
        asset->addChild(model);
        JXModelController::getInstance()->addModel(asset);
        JXModelController::getInstance()->addModel(model);
        return entityOf(asset, fw::Vec3(), assetName);
    }
    // Frames as the player runs them: the screen's update, then the autorelease pool, which
    // takes the purged entities.
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            screen->update(physicstest::kDt);
            fw::AutoreleasePool::getInstance().clear();
        }
    }
};

// An await begun in init resumes in the frame whose update resolves its promise, not later; a job
// that throws is one line naming the script and the line of the throw, and the frames go on.
TEST_F(PromiseJobs, AnAwaitResumesInTheFrameThatResolvesAndAFailingJobIsOneLine)
{
    scripted("Crate", R"(var open; var gate = new Promise(function (r) { open = r; }); var frame = 0;
async function wait() { var v = await gate; calls.push('got ' + v + ' in ' + frame); }
function init() { wait(); }
function update(dt) {
    frame++;
    if (frame == 2) open(7);
    if (frame == 3) Promise.resolve().then(function () {
        throw new Error('job failed'); });
    calls.push(frame);
})");
    logLines.clear();
    step(4);
    EXPECT_EQ(json("calls"), R"([1,2,"got 7 in 2",3,4])");
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "JS Error [asset: Crate, component: Brain, line: 8] - uncaught promise rejection: job failed"}));
}

// A job removes its own entity: the entity goes at the next frame, its onRemove runs, and a job
// queued there runs at that hook's end. An await that resumes after the component is gone fails
// on the gone entity with one line naming the script and line; the other entity goes on.
TEST_F(PromiseJobs, AJobRemovesItsEntityAndAnAwaitResumesAfterItsComponentIsGone)
{
    scripted("Crate", R"(var frame = 0;
function update(dt) {
    if (++frame == 2) Promise.resolve().then(function () { component.entity().remove(); calls.push('removed'); });
}
function onRemove() { calls.push('onRemove'); Promise.resolve().then(function () { calls.push('after onRemove'); }); })");
    scripted("Barrel", R"(var gate = new Promise(function (r) { globalThis.openGate = r; }); var frames = 0;
async function init() {
    await gate;
    calls.push('resumed');
    calls.push(component.entity().name());
})");
    scripted("Clock", "var n = 0;\nfunction update(dt) { globalThis.ticks = ++n; }");
    step(3);
    EXPECT_EQ(json("calls"), R"(["removed","onRemove","after onRemove"])");
    ASSERT_TRUE(context().evaluate("Barrel.remove();"));
    step(1);
    logLines.clear();
    ASSERT_TRUE(context().evaluate("openGate();"));
    EXPECT_EQ(json("calls.slice(3)"), R"(["resumed"])");
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "JS Error [asset: Barrel, component: Brain, line: 5] - uncaught promise rejection: null "
                            "reference"}));
    step(2);
    EXPECT_EQ(json("ticks"), "6");
}

// A job that ends without an error (a call that stops the running script, as entity() does on a
// component of no entity) ends that job alone, its finally blocks unrun: its promise stays pending,
// so an await of it never resumes and nothing is logged; the jobs queued after it run, and the
// frames go on.
TEST_F(PromiseJobs, AJobStoppedWithoutAnErrorLeavesItsPromisePendingAndTheRestRuns)
{
    scripted("Crate", R"(var frame = 0;
async function orphan() {
    calls.push('awaiting'); await null; calls.push('resumed');
    try { new ComponentScript().entity(); calls.push('never'); } finally { calls.push('finally'); }
}
async function waiter() { try { await orphan(); calls.push('waiter resumed'); } catch (e) { calls.push('caught'); } }
function update(dt) {
    calls.push(++frame);
    if (frame == 1) {
        waiter().finally(function () { calls.push('settled'); });
        Promise.resolve().then(function () { calls.push('later job'); });
    }
})");
    logLines.clear();
    step(3);
    EXPECT_EQ(json("calls"), R"([1,"awaiting","resumed","later job",2,3])");
    EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
}

// A frame that queues more jobs than the engine's heap holds ends its update with one out-of-memory
// error naming the script and line; the jobs queued before it run. The heap is then collected, so
// that the next frames have it back: the engine itself collects after an exhaustion at most once a
// minute, and until then every script that needs more memory would fail too.
TEST_F(PromiseJobs, MoreJobsThanTheHeapHoldsFailOnceAndTheNextFramesHaveTheHeapBack)
{
    scripted("Crate", R"(var frame = 0; var ran = 0;
function update(dt) {
    var wanted = ++frame == 1 ? 400000 : 20000; var before = ran;
    for (var i = 0; i < wanted; i++) Promise.resolve(i).then(function () { ran++; });
    if (frame > 1) Promise.resolve().then(function () { calls.push(ran - before); });
})");
    logLines.clear();
    step(1);
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "JS Log Error: Out of Memory",
                            "JS Error [asset: Crate, component: Brain, line: 4] - uncaught exception: out of memory"}));
    logLines.clear();
    step(3);
    EXPECT_EQ(json("calls"), "[20000,20000,20000]");
    EXPECT_TRUE(logLines.empty()) << ::testing::PrintToString(logLines);
}

}  // namespace
