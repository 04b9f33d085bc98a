/*
 * Calls per-frame callbacks and keyed interval timers from update, in a fixed order:
 * system-priority updates, queued functions, the other updates, then timers. Callbacks may
 * schedule and unschedule freely, because during update removal only sets a dead flag and
 * additions are held back, by _newUpdates or a fresh flag. sweep applies both once the pass is
 * over. Pausing is kept apart from the entries, as a set of targets that covers their updates and
 * timers alike.
 */
#include "app/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace fw {

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    Callback callback;
    int priority = 0;
    bool dead = false;
};

struct Scheduler::Timer {
    std::string key;
    Callback callback;
    float interval = 0.0f;
    float delay = 0.0f;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    float elapsed = -1.0f;  // -1: not armed yet
    bool useDelay = false;
    bool fresh = false;     // scheduled during the current update()
    bool dead = false;
};

struct Scheduler::TimerTarget {
    void* target = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool fresh = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Looks in both lists so that an entry added during the current update is found too. Dead entries
// are skipped: a target may have several of those until the next sweep, but only one live entry.
Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    for (const auto& list : {&_updates, &_newUpdates}) {
        for (const auto& e : *list) {
            if (e->target == target && !e->dead) return e.get();
        }
    }
    return nullptr;
}

Scheduler::TimerTarget* Scheduler::findTimerTarget(const void* target) const {
    for (const auto& t : _timerTargets) {
        if (t->target == target) return t.get();
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    TimerTarget* t = findTimerTarget(target);
    if (!t) return nullptr;
    for (const auto& timer : t->timers) {
        if (timer->key == key && !timer->dead) return timer.get();
    }
    return nullptr;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    const int priority = entry->priority;
    // upper_bound places an entry after those of equal priority, so they run in the order they
    // were inserted: a new 0 among -1, 0, 0, 5 goes just before the 5.
    const auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                     [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::schedulePerFrame(const Callback& callback, void* target, int priority, bool paused) {
    assert(target && callback);
    if (UpdateEntry* old = findUpdate(target)) old->dead = true;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->callback = callback;
    entry->priority = priority;
    if (paused) {
        // This pauses the target as a whole, its timers included. Passing false does not resume a
        // target that is already paused.
        pauseTarget(target);
    }
    if (_updating) {
        _newUpdates.push_back(std::move(entry));
    } else {
        // Removes the entry marked dead above before the new one goes in.
        sweep();
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) e->dead = true;
    if (!_updating) sweep();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    assert(target && callback);
    if (Timer* existing = findTimer(key, target)) {
        // For a key already in use only the interval changes; the callback, repeat count, delay
        // and elapsed time stay as they were, and the paused argument is ignored.
        existing->interval = interval;
        return;
    }
    TimerTarget* t = findTimerTarget(target);
    if (!t) {
        auto created = std::make_unique<TimerTarget>();
        created->target = target;
        created->fresh = _updating;
        t = created.get();
        _timerTargets.push_back(std::move(created));
        if (paused) pauseTarget(target);
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0.0f;
    timer->fresh = _updating;
    t->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) timer->dead = true;
    if (!_updating) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TimerTarget* t = findTimerTarget(target)) {
        for (auto& timer : t->timers) timer->dead = true;
    }
    if (UpdateEntry* e = findUpdate(target)) e->dead = true;
    // Dropping the pause mark keeps a later schedule for the same address from starting out
    // paused.
    _pausedTargets.erase(target);
    if (!_updating) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timerTargets) {
        for (auto& timer : t->timers) timer->dead = true;
    }
    for (const auto& list : {&_updates, &_newUpdates}) {
        for (auto& e : *list) {
            // System-priority updates survive this call, while timers are removed for every
            // target.
            if (e->priority != PRIORITY_SYSTEM) e->dead = true;
        }
    }
    if (!_updating) sweep();
}

void Scheduler::pauseTarget(void* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(void* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(void* target) const {
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queued.push_back(std::move(function));
}

// Must not run while _updating is set: the loops in runUpdates and runTimers hold indexes and raw
// pointers into these lists, and erasing would break them.
void Scheduler::sweep() {
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& e) { return e->dead; }),
                   _updates.end());
    for (auto& e : _newUpdates) {
        if (!e->dead) insertUpdate(std::move(e));
    }
    _newUpdates.clear();
    for (auto& t : _timerTargets) {
        t->fresh = false;
        auto& timers = t->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& timer) { return timer->dead; }),
                     timers.end());
        for (auto& timer : timers) timer->fresh = false;
    }
    // Targets are dropped once their last timer is gone; their pause mark stays in _pausedTargets.
    _timerTargets.erase(std::remove_if(_timerTargets.begin(), _timerTargets.end(),
                                       [](const auto& t) { return t->timers.empty(); }),
                        _timerTargets.end());
}

void Scheduler::update(float dt) {
    assert(!_updating && "Scheduler::update re-entered");
    _updating = true;
    if (_timeScale != 1.0f) dt *= _timeScale;

    // Entries are never erased while _updating, so indexes stay valid; the size is read once per
    // phase so that entries added meanwhile wait for the next frame.
    const size_t updateCount = _updates.size();
    runUpdates(true, updateCount, dt);
    runQueuedFunctions();
    runUpdates(false, updateCount, dt);
    runTimers(dt);

    _updating = false;
    sweep();
}

void Scheduler::runUpdates(bool system, size_t count, float dt) {
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry* e = _updates[i].get();
        // The one sorted list is walked twice per frame, and this test picks which group the pass
        // serves.
        if ((e->priority == PRIORITY_SYSTEM) != system) continue;
        // Both flags are read just before the call, so a callback that unschedules or pauses a
        // later target takes effect in the same frame.
        if (!e->dead && !isTargetPaused(e->target)) e->callback(dt);
    }
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // The swap keeps the lock short and lets a queued function queue another without
        // deadlocking on the mutex; the new one runs in the next update.
        queued.swap(_queued);
    }
    for (auto& function : queued) function();
}

void Scheduler::runTimers(float dt) {
    const size_t targetCount = _timerTargets.size();
    for (size_t ti = 0; ti < targetCount; ++ti) {
        TimerTarget* t = _timerTargets[ti].get();
        if (t->fresh || isTargetPaused(t->target)) continue;
        const size_t timerCount = t->timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            // Timers live on the heap behind unique_ptr, so this pointer stays valid when a
            // callback adds timers and the vector reallocates.
            Timer* timer = t->timers[i].get();
            if (timer->dead || timer->fresh) continue;
            // The first visit only arms the timer and does not count this dt, so time that passed
            // before it was scheduled is left out.
            if (timer->elapsed < 0.0f) {
                timer->elapsed = 0.0f;
                continue;
            }
            timer->elapsed += dt;
            // The delay is added to the first interval: interval 2 and delay 3 fire at 5, then
            // every 2.
            const float threshold = timer->useDelay ? timer->interval + timer->delay : timer->interval;
            if (timer->elapsed < threshold) continue;
            const float elapsed = timer->elapsed;
            // Time beyond the threshold is not carried over. With interval 0.1 and dt 0.25 the
            // timer fires once per frame and the callback receives 0.25.
            timer->elapsed = 0.0f;
            timer->useDelay = false;
            // The count is compared before it is raised, so repeat 2 gives three calls, at counts
            // 0, 1 and 2.
            const bool last = timer->repeat != REPEAT_FOREVER && timer->timesExecuted >= timer->repeat;
            ++timer->timesExecuted;
            // Marked before the call, so that the callback can schedule the same key again and get
            // a new timer instead of changing this finished one.
            if (last) timer->dead = true;
            timer->callback(elapsed);
            // The callback may have paused the target.
            if (isTargetPaused(t->target)) break;
        }
    }
}

}  // namespace fw
