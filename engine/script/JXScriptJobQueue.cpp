#include "JXScriptJobQueue.h"

#include "JXScriptRuntime.h"

#include <js/CallAndConstruct.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Utility.h>
#include <jsapi.h>

#include <algorithm>
#include <utility>

// What the engine's debugger would set aside while it runs script of its own: the jobs queued
// until then, put back when it is done.
class JXScriptJobQueue::SavedQueue : public JS::JobQueue::SavedJobQueue {
public:
    explicit SavedQueue(JXScriptJobQueue& queue) : m_queue(queue), m_jobs(std::exchange(queue.m_jobs, {})) {}
    ~SavedQueue() override
    {
        for (Rooted& job : m_queue.m_jobs) {
            m_jobs.push_back(std::move(job));
        }
        m_queue.m_jobs = std::move(m_jobs);
    }
    SavedQueue(const SavedQueue&) = delete;
    SavedQueue& operator=(const SavedQueue&) = delete;

private:
    JXScriptJobQueue& m_queue;
    std::deque<Rooted> m_jobs;
};

JXScriptJobQueue::JXScriptJobQueue(JSContext* cx)
{
    JS::SetJobQueue(cx, this);
    JS::SetPromiseRejectionTrackerCallback(cx, trackRejection, this);
}

JXScriptJobQueue::~JXScriptJobQueue() = default;

JSObject* JXScriptJobQueue::getIncumbentGlobal(JSContext* cx) { return JS::CurrentGlobalOrNull(cx); }

bool JXScriptJobQueue::enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                                         JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal)
{
    (void)promise;
    (void)allocationSite;
    (void)incumbentGlobal;
    m_jobs.push_back(std::make_unique<JS::PersistentRootedObject>(cx, job));
    return true;
}

void JXScriptJobQueue::runJobs(JSContext* cx)
{
    if (m_running) {
        return;
    }
    m_running = true;
    while (!m_jobs.empty()) {
        JS::RootedObject job(cx, m_jobs.front()->get());
        m_jobs.pop_front();
        JSAutoRealm realm(cx, job);
        JS::RootedValue result(cx);
        const bool ran = JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &result);
        JXScriptRuntime::reportCallResult(cx, ran);
        if (!ran && JXScriptRuntime::wasLastCallStopped()) {
            // The call is stopped: the jobs left go, and so do its rejections, which the stopped
            // script might still have handled (as for a call stopped before its jobs).
            clear();
        }
    }
    reportRejections(cx);
    m_running = false;
}

bool JXScriptJobQueue::empty() const { return m_jobs.empty(); }

void JXScriptJobQueue::clear()
{
    m_jobs.clear();
    m_rejected.clear();
}

js::UniquePtr<JS::JobQueue::SavedJobQueue> JXScriptJobQueue::saveJobQueue(JSContext* cx)
{
    auto saved = js::MakeUnique<SavedQueue>(*this);
    if (!saved) {
        JS_ReportOutOfMemory(cx);
    }
    return saved;
}

void JXScriptJobQueue::trackRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                                      JS::PromiseRejectionHandlingState state, void* data)
{
    (void)mutedErrors;
    auto* queue = static_cast<JXScriptJobQueue*>(data);
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        queue->m_rejected.push_back(std::make_unique<JS::PersistentRootedObject>(cx, promise));
        return;
    }
    // A handler came before the report: nothing to say of it.
    auto& rejected = queue->m_rejected;
    rejected.erase(std::remove_if(rejected.begin(), rejected.end(),
                                  [&promise](const Rooted& entry) { return entry->get() == promise.get(); }),
                   rejected.end());
}

void JXScriptJobQueue::reportRejections(JSContext* cx)
{
    std::vector<Rooted> rejected = std::exchange(m_rejected, {});
    for (const Rooted& entry : rejected) {
        JS::RootedObject promise(cx, entry->get());
        JSAutoRealm realm(cx, promise);
        JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
        // The place of a reason that is no Error: where the promise was rejected.
        JS::RootedObject site(cx, JS::GetPromiseResolutionSite(promise));
        JS::SetPendingExceptionStack(cx, JS::ExceptionStack(cx, reason, site));
        JXScriptRuntime::reportCallResult(cx, false, "uncaught promise rejection: ");
    }
}
