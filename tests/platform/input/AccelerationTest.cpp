// Accelerometer readings: injected readings wait for the end of the frame, every listener of one
// reading shares its record, and a node may carry an unregistered listener as a second base.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Director.h"
#include "app/HeadlessDriver.h"
#include "base/AutoreleasePool.h"
#include "input/EventAcceleration.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerAcceleration.h"
#include "platform/fixtures/FreshDirector.h"
#include "scene/Node.h"

using namespace fw;

namespace {

// Starts each test from a fresh Director (the application test purges it at its end).
class AccelerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fwtest::freshDirector();
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override {
        dispatchQueuedAccelerations();  // leave no reading behind
        for (EventListener* l : added) dispatcher->removeEventListener(l);
        AutoreleasePool::getInstance().clear();
    }
    EventListenerAcceleration* listen(int priority, std::function<void(Acceleration*)> onReading) {
        auto* l = EventListenerAcceleration::create([onReading](Acceleration* a, Event*) { onReading(a); });
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        added.push_back(l);
        return l;
    }

    EventDispatcher* dispatcher = nullptr;
    std::vector<EventListener*> added;
};

// x and y to two decimals; an axis zeroed by multiplying by 0 may be -0, shown as 0.00.
std::string reading(const Acceleration& a) {
    return std::to_string(a.x + 0.0).substr(0, 4) + "," + std::to_string(a.y + 0.0).substr(0, 4);
}

TEST_F(AccelerationTest, ListenersOfOneReadingShareItsRecord) {
    std::vector<std::string> seen;
    // The tilt control's way: the first listener zeroes an axis in the reading itself.
    listen(1, [&seen](Acceleration* a) {
        seen.push_back("first " + reading(*a));
        a->y *= 0;
    });
    EventListenerAcceleration* second = listen(1, [&seen](Acceleration* a) { seen.push_back("second " + reading(*a)); });

    injectAcceleration(0.3, -0.4, 1.0, 1.0);
    injectAcceleration(0.5, 0.2, 1.0, 2.0);
    EXPECT_TRUE(seen.empty()) << "nothing arrives before the queue is dispatched";
    dispatchQueuedAccelerations();
    EXPECT_EQ(seen, (std::vector<std::string>{"first 0.30,-0.4", "second 0.30,0.00", "first 0.50,0.20",
                                              "second 0.50,0.00"}));

    seen.clear();
    dispatcher->removeEventListener(second);
    added.pop_back();
    injectAcceleration(0.1, 0.1, 1.0, 3.0);
    dispatchQueuedAccelerations();
    dispatchQueuedAccelerations();  // the queue was emptied: nothing twice
    EXPECT_EQ(seen, (std::vector<std::string>{"first 0.10,0.10"}));
}

// Injects a reading from its per-frame update on frame 2 and records when readings arrive.
class TiltApp : public Application {
public:
    std::vector<std::string> log;
    int frame = 0;

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getScheduler()->schedulePerFrame(
            [this](float) {
                ++frame;
                log.push_back("update " + std::to_string(frame));
                if (frame == 2) injectAcceleration(0.25, 0.0, 0.0, 0.0);
            },
            this, 0, false);
        auto* listener = EventListenerAcceleration::create([this](Acceleration* a, Event*) {
            log.push_back("reading " + std::to_string(a->x).substr(0, 4) + " after frame " + std::to_string(frame));
        });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(AccelerationTest, ReadingInjectedDuringAFrameArrivesAfterThatFrame) {
    TiltApp app;
    HeadlessDriver driver(4);
    Director::getInstance()->setFrameDriver(&driver);
    ASSERT_EQ(app.run(), 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"update 1", "update 2", "reading 0.25 after frame 2", "update 3",
                                                 "update 4"}));
}

// The tilt control's shape: a node that inherits the acceleration listener only as a base and
// takes its readings through a separate listener it registers itself.
class TiltNode : public Node, public EventListenerAcceleration {
public:
    explicit TiltNode(std::vector<std::string>* log) : _log(log) {
        _listener = EventListenerAcceleration::create([this](Acceleration* a, Event*) { onAcceleration(a); });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, 1);
    }
    ~TiltNode() override { Director::getInstance()->getEventDispatcher()->removeEventListener(_listener); }
    void onAcceleration(Acceleration* a) { _log->push_back("tilt " + std::to_string(a->x).substr(0, 4)); }
    EventListenerAcceleration* listener() const { return _listener; }

private:
    std::vector<std::string>* _log;
    EventListenerAcceleration* _listener = nullptr;  // held by the dispatcher while registered
};

TEST_F(AccelerationTest, NodeWithAnUnregisteredListenerBaseLivesAndDiesCleanly) {
    std::vector<std::string> log;
    auto* tilt = new TiltNode(&log);
    EventListenerAcceleration* base = tilt;
    EXPECT_FALSE(base->isRegistered());
    EXPECT_FALSE(base->checkAvailable()) << "the base has no callback and cannot be registered";
    EXPECT_TRUE(tilt->listener()->isRegistered());
    // Two reference counts: callers name the one they mean.
    EXPECT_EQ(tilt->Node::getReferenceCount(), 1u);
    EXPECT_EQ(tilt->EventListenerAcceleration::getReferenceCount(), 1u);

    injectAcceleration(0.75, 0, 0, 0);
    dispatchQueuedAccelerations();
    EXPECT_EQ(log, (std::vector<std::string>{"tilt 0.75"}));

    delete tilt;  // never autoreleased, like the process-wide control
    injectAcceleration(0.5, 0, 0, 0);
    dispatchQueuedAccelerations();
    EXPECT_EQ(log.size(), 1u) << "the separate listener left with its object";
}

}  // namespace
