#pragma once
// Per-frame callbacks and timers, run by the Director once per frame on the main thread.
//
// Order within one update(dt):
//  1. system updates (priority PRIORITY_SYSTEM: the action manager);
//  2. functions queued with performFunctionInMainThread (from any thread: audio finish
//     callbacks and the like), in queue order;
//  3. per-frame updates by priority: < 0, 0, > 0; equal priorities in the order scheduled;
//  4. timers, target by target in the order the targets first scheduled one.
// Paused targets are skipped. Unscheduling (also from inside a callback) takes effect at once;
// anything scheduled during update() first runs in the next frame.
//
// Timer rule: the first tick after scheduling only arms the timer (dt is ignored). After that
// each tick adds dt to the elapsed time; when it reaches the interval (plus the delay, the first
// time) the callback gets the elapsed time and the elapsed time restarts from 0. An interval of 0
// fires every frame. repeat is the number of extra firings (0: once; REPEAT_FOREVER: no end).
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace fw {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame callback per target; scheduling again replaces it.
    void schedulePerFrame(const Callback& callback, void* target, int priority, bool paused);
    // The target's update(float) member, per frame.
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target);

    // A timer identified by (target, key). Scheduling an existing live timer again only changes
    // its interval.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    // A member function of the target as timer callback; the member itself is the key.
    template <typename T>
    void schedule(void (T::*selector)(float), T* target, float interval, unsigned int repeat, float delay,
                  bool paused) {
        schedule([target, selector](float dt) { (target->*selector)(dt); }, target, interval, repeat, delay,
                 paused, selectorKey(selector));
    }
    template <typename T>
    void schedule(void (T::*selector)(float), T* target, float interval, bool paused) {
        schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
    }
    void unschedule(const std::string& key, void* target);
    template <typename T>
    void unschedule(void (T::*selector)(float), T* target) {
        unschedule(selectorKey(selector), target);
    }
    bool isScheduled(const std::string& key, const void* target) const;
    template <typename T>
    bool isScheduled(void (T::*selector)(float), const T* target) const {
        return isScheduled(selectorKey(selector), target);
    }

    // Timers and the per-frame callback of the target.
    void unscheduleAllForTarget(void* target);
    // Everything except the system updates.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: runs the function on the main thread in the next update().
    void performFunctionInMainThread(std::function<void()> function);

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // One frame of dt seconds (scaled by the time scale).
    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;

    template <typename S>
    static std::string selectorKey(S selector) {
        std::string key("\x01selector:", 10);
        char bytes[sizeof(S)];
        std::memcpy(bytes, &selector, sizeof(S));
        key.append(bytes, sizeof(S));
        return key;
    }

    UpdateEntry* findUpdate(const void* target) const;
    TimerTarget* findTimerTarget(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target) const;
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);
    void sweep();
    // The phases of update: the per-frame updates of one kind (system or not), the functions
    // queued for the main thread, the timers.
    void runUpdates(bool system, size_t count, float dt);
    void runQueuedFunctions();
    void runTimers(float dt);

    std::vector<std::unique_ptr<UpdateEntry>> _updates;   // sorted by priority, stable
    std::vector<std::unique_ptr<UpdateEntry>> _newUpdates;  // scheduled during update()
    std::vector<std::unique_ptr<TimerTarget>> _timerTargets;
    // Every node pauses itself as it leaves the scene and resumes as it enters: a set, so that a
    // scene of many nodes enters and leaves in time linear in their number.
    std::unordered_set<const void*> _pausedTargets;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;
    float _timeScale = 1.0f;
    bool _updating = false;
};

}  // namespace fw
