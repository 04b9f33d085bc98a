/*
 * Steps a scheduler by hand with fixed time steps and checks which callbacks run, in what order
 * and with what elapsed time. An update runs the per-frame callbacks first and the timers after
 * them. A timer's first update only arms it, so a timer with interval 0 fires one time fewer than
 * it is updated. Callbacks are registered under a target's address, and that address is also what
 * pausing and removal go by.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/Scheduler.h"

using namespace fw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts firings and keeps the time passed to each. For a timer that is the time summed since it
// was armed or last fired, not the length of the last frame.
struct Target {
    int fired = 0;
    std::vector<float> elapsed;
    void tick(float dt) {
        ++fired;
        elapsed.push_back(dt);
    }
};

}  // namespace

TEST(SchedulerTest, TimerArmsOnFirstTickAndRestartsFromZeroAfterFiring) {
    Scheduler s;
    Target t;
    s.schedule(&Target::tick, &t, 1.0f, Scheduler::REPEAT_FOREVER, 0.0f, false);
    // Tick 1 arms. 60 frames of 1/60 (as float) sum to just under 1.0, so the timer fires on the
    // 61st adding tick, then starts again from 0: one firing every 61 frames.
    for (int frame = 1; frame <= 62; ++frame) {
        s.update(kFrame);
        EXPECT_EQ(t.fired, frame == 62 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_NEAR(t.elapsed[0], 61 * kFrame, 1e-5f);
    for (int frame = 63; frame <= 600; ++frame) s.update(kFrame);
    EXPECT_EQ(t.fired, 9);  // frames 62, 123, ..., 550
}

TEST(SchedulerTest, RepeatIntervalZeroAndDelay) {
    Scheduler s;
    Target once, thrice, every, delayed;
    // The repeat count is the number of firings after the first: 0 gives one firing, and 2 gives
    // three.
    s.schedule([&](float dt) { once.tick(dt); }, &once, 0.1f, 0, 0.0f, false, "once");
    s.schedule([&](float dt) { thrice.tick(dt); }, &thrice, 0.0f, 2, 0.0f, false, "thrice");
    s.schedule([&](float dt) { every.tick(dt); }, &every, 0.0f, false, "every");
    s.schedule([&](float dt) { delayed.tick(dt); }, &delayed, 0.05f, Scheduler::REPEAT_FOREVER, 0.1f, false, "d");
    s.update(0.0f);  // arms all
    EXPECT_EQ(every.fired, 0);
    for (int i = 0; i < 20; ++i) s.update(0.05f);
    EXPECT_EQ(once.fired, 1);
    // A timer that has used up its repeats is removed, so its key is no longer found.
    EXPECT_FALSE(s.isScheduled("once", &once));
    EXPECT_EQ(thrice.fired, 3);
    EXPECT_EQ(every.fired, 20);
    // First firing after interval + delay (3 ticks of 0.05), then every tick of 0.05.
    ASSERT_FALSE(delayed.elapsed.empty());
    EXPECT_NEAR(delayed.elapsed[0], 0.15f, 1e-6f);
    EXPECT_EQ(delayed.fired, 1 + 17);
}

TEST(SchedulerTest, UnschedulingInsideCallbacksTakesEffectAtOnce) {
    Scheduler s;
    Target a, b;
    int updates = 0;
    s.schedule(
        [&](float) {
            ++a.fired;
            // The timer arms in frame 1 and fires in frames 2, 3 and 4. Two more updates follow,
            // so a removal that came late would push the count above 3.
            if (a.fired == 3) s.unschedule("self", &a);
        },
        &a, 0.0f, false, "self");
    // b's timer and b's update remove everything of b from a's earlier update.
    s.schedulePerFrame(
        [&](float) {
            ++updates;
            // This update has priority 0 and b's has priority 1, so in frame 2 b's entry is
            // removed during the same pass that was about to reach it.
            if (updates == 2) s.unscheduleAllForTarget(&b);
        },
        &a, 0, false);
    s.schedule([&](float) { ++b.fired; }, &b, 0.0f, false, "b");
    s.schedulePerFrame([&](float) { ++b.fired; }, &b, 1, false);
    for (int i = 0; i < 6; ++i) s.update(kFrame);
    EXPECT_EQ(a.fired, 3);
    EXPECT_EQ(updates, 6);
    // Frame 1: b's update (+1), timer arms; frame 2: removed before either runs.
    EXPECT_EQ(b.fired, 1);
    EXPECT_FALSE(s.isScheduled("b", &b));
}

TEST(SchedulerTest, FrameOrderPrioritiesAndEntriesAddedDuringUpdate) {
    Scheduler s;
    std::vector<std::string> order;
    // Only the addresses of these variables matter, as distinct targets; their values are never
    // read.
    int t1, t2, t3, sys, late;
    bool addedLate = false;
    s.schedule([&](float) { order.push_back("timer"); }, &t1, 0.0f, false, "k");
    s.schedulePerFrame([&](float) { order.push_back("p1"); }, &t1, 1, false);
    s.schedulePerFrame([&](float) { order.push_back("p0a"); }, &t2, 0, false);
    s.schedulePerFrame([&](float) { order.push_back("p0b"); }, &t3, 0, false);
    s.schedulePerFrame(
        [&](float) {
            order.push_back("neg");
            if (!addedLate) {
                addedLate = true;
                // Although -5 sorts before the running entry, the new entry waits for the next
                // update, as does the function queued below. The flag keeps the second frame from
                // adding them again.
                s.schedulePerFrame([&](float) { order.push_back("late"); }, &late, -5, false);
                s.performFunctionInMainThread([&] { order.push_back("queued-late"); });
            }
        },
        &sys, -1, false);
    s.schedulePerFrame([&](float) { order.push_back("system"); }, &order, Scheduler::PRIORITY_SYSTEM, false);
    // Joining before the first update guarantees that the function is already queued when that
    // update runs.
    std::thread([&] { s.performFunctionInMainThread([&] { order.push_back("queued"); }); }).join();

    s.update(kFrame);  // the timer only arms
    EXPECT_EQ(order, (std::vector<std::string>{"system", "queued", "neg", "p0a", "p0b", "p1"}));
    order.clear();
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "queued-late", "late", "neg", "p0a", "p0b", "p1", "timer"}));
}

TEST(SchedulerTest, PausedTargetsAreSkippedUntilResumed) {
    Scheduler s;
    Target t;
    int updates = 0;
    s.schedulePerFrame([&](float) { ++updates; }, &t, 0, true);
    // Pausing belongs to the target, not to the entry: passing false here does not resume a target
    // that the line above registered as paused.
    s.schedule([&](float dt) { t.tick(dt); }, &t, 0.0f, false, "k");
    EXPECT_TRUE(s.isTargetPaused(&t));
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(t.fired, 0);
    s.resumeTarget(&t);
    for (int i = 0; i < 3; ++i) s.update(kFrame);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(t.fired, 2);  // armed on the first resumed tick
    s.pauseTarget(&t);
    s.update(kFrame);
    EXPECT_EQ(updates, 3);
}
