/*
 * Carries accelerometer readings from the injecting threads to the listeners through a queue
 * guarded by a mutex, which the dispatch empties in one swap.
 */
#include "input/EventAcceleration.h"

#include <mutex>
#include <vector>

#include "app/Director.h"
#include "input/EventDispatcher.h"

namespace fw {

namespace {

std::mutex g_queueMutex;
std::vector<Acceleration> g_queue;

}  // namespace

void injectAcceleration(double x, double y, double z, double timestamp) {
    const std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queue.push_back(Acceleration{x, y, z, timestamp});
}

void dispatchQueuedAccelerations() {
    std::vector<Acceleration> readings;
    {
        // The lock ends with this block: a listener that injects a reading would otherwise lock
        // the same non-recursive mutex twice.
        const std::lock_guard<std::mutex> lock(g_queueMutex);
        readings.swap(g_queue);
    }
    Director* director = Director::peekInstance();
    if (!director) return;
    for (const Acceleration& reading : readings) {
        EventAcceleration event(reading);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
}

}  // namespace fw
