#pragma once
// The engine's queue of promise jobs (a `then` reaction, the step of an `async` function after
// an `await`) and its record of rejected promises that no handler has taken yet. Without a queue
// the engine cannot run a promise reaction at all.
//
// When jobs run: at the end of the outermost call into script (JXScriptRuntime::ScriptCall),
// the call that queued them, as a browser's microtask checkpoint: jobs in the order queued, each
// in its own realm, the ones they queue after them, until none is left. A job that fails is
// logged as any call into script (JXScriptRuntime::reportCallResult). When a job is stopped
// because the player is closing, the jobs left are dropped with it, and the rejections with no
// handler yet are not reported.
//
// Then every promise still rejected without a handler gives one error line, with the place of
// its reason (an Error names where it was made) or else the place where the promise was
// rejected: the text of a rejection that no script will ever see.
//
// One per engine context, owned by JXScriptRuntime; clear() must run before the engine context
// is destroyed (it holds persistent roots). Main thread only.
#include <js/Promise.h>
#include <js/RootingAPI.h>

#include <deque>
#include <memory>
#include <vector>

class JXScriptJobQueue : public JS::JobQueue {
public:
    // Installs this queue and the rejection tracker on cx.
    explicit JXScriptJobQueue(JSContext* cx);
    ~JXScriptJobQueue() override;

    JXScriptJobQueue(const JXScriptJobQueue&) = delete;
    JXScriptJobQueue& operator=(const JXScriptJobQueue&) = delete;

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    // Runs the jobs as described above, then reports the unhandled rejections. Does nothing while
    // it is already running.
    void runJobs(JSContext* cx) override;
    bool empty() const override;

    // Whether there are jobs or unreported rejections.
    bool hasWork() const { return !m_jobs.empty() || !m_rejected.empty(); }
    // Drops the jobs and the rejections without running or reporting them.
    void clear();

private:
    class SavedQueue;

    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;
    static void trackRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                               JS::PromiseRejectionHandlingState state, void* data);
    void reportRejections(JSContext* cx);

    using Rooted = std::unique_ptr<JS::PersistentRootedObject>;
    std::deque<Rooted> m_jobs;
    // In the order they were rejected.
    std::vector<Rooted> m_rejected;
    bool m_running = false;
};
