/*
 * Checks in which order the dispatcher calls its listeners, who keeps receiving a touch, what
 * happens when listeners or nodes go away during a dispatch, and which registrations are refused.
 * The fixture puts a fresh scene on the shared Director before a test and cleans up after it.
 * Touch listeners write "name phase" strings to a log, the test sends events by hand, and the
 * drained log is compared with the expected call order. The fixture's one touch object runs
 * through BEGAN, MOVED and ENDED, so a claimed touch is ended before the next BEGAN.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "input/EventAcceleration.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerAcceleration.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerMouse.h"
#include "input/EventListenerTouchAllAtOnce.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/EventMouse.h"
#include "input/EventTouch.h"
#include "os/DebugOutput.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/SceneGraphHost.h"

using namespace fw;

namespace {

using Code = EventTouch::EventCode;

class EventDispatcherTest : public ::testing::Test {
protected:
    // The dispatcher belongs to the Director singleton and outlives a single test, so only the
    // scene is new here. runWithScene is for the case that nothing runs yet; otherwise the scene
    // left by the previous test is replaced. The zero-length frame lets the Director take up the
    // scene before the test body starts.
    void SetUp() override {
        SceneGraphHost::install();
        dispatcher = Director::getInstance()->getEventDispatcher();
        scene = Scene::create();
        Director* director = Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(0.0f);
    }
    void TearDown() override {
        // Listeners go first, while the raw pointers in added can still be followed: the frame and
        // the pool clear below may drop the last reference to one of them.
        for (EventListener* l : added) dispatcher->removeEventListener(l);
        Director::getInstance()->replaceScene(Scene::create());
        Director::getInstance()->mainLoop(0.0f);
        AutoreleasePool::getInstance().clear();
    }

    // A one-by-one listener that logs "name phase" and claims when told to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because the callback runs after this function has
        // returned. The returned claim decides the rest of the touch: with false the listener gets
        // no moved or ended call.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        return l;
    }
    // Among equal priorities the listener registered first is called first, so the order of these
    // calls is part of a test. The priority must not be 0, which the dispatcher refuses. With the
    // defaults a listener claims without swallowing, and the listeners after it are still asked.
    EventListenerTouchOneByOne* fixed(const std::string& name, int priority, bool claim = true, bool swallow = false) {
        auto* l = touchListener(name, claim, swallow);
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        added.push_back(l);
        return l;
    }
    // The call order comes from the node's place in the drawing order instead of a number. The
    // node need not be in the scene yet; its listener simply gets no touches until it is.
    EventListenerTouchOneByOne* onNode(const std::string& name, Node* node, bool claim = true) {
        auto* l = touchListener(name, claim);
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        added.push_back(l);
        return l;
    }
    // The event is gone after the call, but it carries the fixture's own touch. Because that
    // object is the same in each phase, MOVED and ENDED can be matched with the claim made at
    // BEGAN.
    void dispatch(Code code) {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({&touch});
        dispatcher->dispatchEvent(&event);
    }
    // The swap empties the log, so the next expectation sees only what was logged after this call.
    // Some tests call it just to throw entries away.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    Touch touch;
    std::vector<std::string> log;
    std::vector<EventListener*> added;
};

// Nodes are called in reverse drawing order. Drawing goes behindBelow, below, above and last
// globalFront, whose global z 5 outranks its local -3; reversed, that is the middle of the
// expected list. The negative fixed priority comes before it and the positive ones after it in
// rising order.
TEST_F(EventDispatcherTest, FixedBelowZeroThenTopmostNodeFirstThenFixedAboveZero) {
    Node* below = Node::create();
    Node* above = Node::create();
    Node* behindBelow = Node::create();  // a child drawn before its parent
    Node* globalFront = Node::create();
    globalFront->setGlobalZOrder(5);
    scene->addChild(below, 0);
    scene->addChild(above, 1);
    scene->addChild(globalFront, -3);
    below->addChild(behindBelow, -1);

    // Registered in mixed order, so that the result cannot come from the registration order alone.
    // Only "fixed 1a" and "fixed 1b", which share a priority, depend on it.
    fixed("fixed 2", 2);
    fixed("fixed 1a", 1);
    onNode("below", below);
    fixed("fixed -1", -1);
    onNode("above", above);
    onNode("behind", behindBelow);
    onNode("global front", globalFront);
    fixed("fixed 1b", 1);
    dispatch(Code::BEGAN);
    EXPECT_EQ(take(), (std::vector<std::string>{"fixed -1 began", "global front began", "above began", "below began",
                                                "behind began", "fixed 1a began", "fixed 1b began", "fixed 2 began"}));
    // Ends the claims taken at BEGAN so that the next BEGAN starts afresh. The take after it
    // discards the "ended" entries.
    dispatch(Code::ENDED);
    take();

    // A reorder of the scene graph is seen by the next event.
    above->setLocalZOrder(-5);
    // With local z -5 the node above is now drawn first, then behindBelow, below and globalFront;
    // the calls run the other way round.
    dispatch(Code::BEGAN);
    const std::vector<std::string> after = take();
    // Entry 0 is "fixed -1 began". Entries 1 to 4 are the node listeners, the only ones whose
    // order the new z can change.
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.begin() + 5),
              (std::vector<std::string>{"global front began", "below began", "behind began", "above began"}));
    dispatch(Code::ENDED);
}

TEST_F(EventDispatcherTest, ClaimingAndSwallowingDecideWhoSeesTheRestOfATouch) {
    struct Case {
        const char* name;
        bool firstClaims;
        bool firstSwallows;
        std::vector<std::string> expected;
    };
    // In the third case the swallow flag is set on a listener that declines, and second still gets
    // the whole touch: swallowing takes effect only together with a claim.
    const Case cases[] = {
        {"both claim, no swallowing", true, false,
         {"first began", "second began", "first moved", "second moved", "first ended", "second ended"}},
        {"first swallows", true, true, {"first began", "first moved", "first ended"}},
        {"first declines", false, true, {"first began", "second began", "second moved", "second ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both have priority 1, so registering this one first is what makes it the first to be
        // asked.
        auto* first = fixed("first", 1, c.firstClaims, c.firstSwallows);
        auto* second = fixed("second", 1);
        dispatch(Code::BEGAN);
        dispatch(Code::MOVED);
        dispatch(Code::ENDED);
        EXPECT_EQ(take(), c.expected);
        // Without the removal this pair would still be registered in the next case and log under
        // the same names.
        dispatcher->removeEventListener(first);
        dispatcher->removeEventListener(second);
    }
}

// The first dispatch hands over both touches in one call and records 2. In the second the
// swallower takes both, and the callback is not called at all: a call with an empty list would
// have recorded 0 and given {2, 0}.
TEST_F(EventDispatcherTest, AllAtOnceListenersGetTheTouchesNobodySwallowed) {
    std::vector<size_t> counts;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&counts](const std::vector<Touch*>& touches, Event*) { counts.push_back(touches.size()); };
    dispatcher->addEventListenerWithFixedPriority(all, 5);
    added.push_back(all);
    Touch second;
    second.setTouchInfo(1, 0, 0);
    // No code is set before the first dispatch; the test relies on a new event standing for BEGAN.
    EventTouch event;
    event.setTouches({&touch, &second});
    dispatcher->dispatchEvent(&event);
    auto* swallower = fixed("swallower", 1, true, true);
    dispatcher->dispatchEvent(&event);
    event.setEventCode(Code::ENDED);  // the claims on these stack touches end here
    dispatcher->dispatchEvent(&event);
    dispatcher->removeEventListener(swallower);
    EXPECT_EQ(counts, (std::vector<size_t>{2}));  // the second dispatch swallowed both touches
}

// remover is called first at BEGAN. late is due in the same dispatch but is never called, while
// the added listener counts as registered at once and still has to wait. It gets no MOVED either,
// because it claimed nothing at BEGAN.
TEST_F(EventDispatcherTest, RemovalDuringADispatchStopsCallsAtOnceAndAdditionsWaitForTheNext) {
    // Declared up here because the callback captures both by reference. late is assigned only
    // after the callback is set, but before a dispatch can read it.
    EventListenerTouchOneByOne* late = nullptr;
    EventListenerTouchOneByOne* addedLater = nullptr;
    auto* remover = fixed("remover", 1);
    // This runs again at the second BEGAN. By then late is already unregistered, so removing it
    // once more must do no harm, and another "added later" listener is registered. That one waits
    // in turn, which is why the log shows the name only once.
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("remover began");
        dispatcher->removeEventListener(late);
        addedLater = touchListener("added later");
        dispatcher->addEventListenerWithFixedPriority(addedLater, 3);
        added.push_back(addedLater);
        return true;
    };
    late = fixed("late", 2);
    auto* selfRemover = fixed("self remover", 1);
    // The listener removes itself from within its own call: it logs the first MOVED, and the
    // second MOVED reaches remover alone.
    selfRemover->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("self remover moved");
        dispatcher->removeEventListener(selfRemover);
    };
    dispatch(Code::BEGAN);
    EXPECT_EQ(take(), (std::vector<std::string>{"remover began", "self remover began"}));
    EXPECT_FALSE(late->isRegistered());
    EXPECT_TRUE(addedLater->isRegistered());
    dispatch(Code::MOVED);
    dispatch(Code::MOVED);
    EXPECT_EQ(take(), (std::vector<std::string>{"remover moved", "self remover moved", "remover moved"}));
    dispatch(Code::ENDED);
    dispatch(Code::BEGAN);
    EXPECT_EQ(take(), (std::vector<std::string>{"remover ended", "remover began", "added later began"}));
    dispatch(Code::ENDED);
}

// The killer is called first, so the victim dies while its own listener is still due in the same
// dispatch. "killer ended" is logged because the replaced callback still claims the touch and the
// onTouchEnded set by touchListener stays in place.
TEST_F(EventDispatcherTest, DestroyingANodeDuringADispatchDropsItsListeners) {
    Node* victim = Node::create();
    scene->addChild(victim, 0);
    Node* killer = Node::create();
    scene->addChild(killer, 1);  // on top: called first
    AutoreleasePool::getInstance().clear();  // the scene holds the only references now
    auto* killerListener = onNode("killer", killer);
    killerListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("killer began");
        victim->removeFromParent();  // the scene held the last reference
        return true;
    };
    auto* victimListener = EventListenerTouchOneByOne::create();
    // This reference lets the test query the listener after its node is gone. The listener is not
    // put in added; the release at the end gives it up.
    victimListener->retain();
    victimListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("victim began");
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(victimListener, victim);
    dispatch(Code::BEGAN);
    dispatch(Code::ENDED);
    EXPECT_EQ(take(), (std::vector<std::string>{"killer began", "killer ended"}));
    EXPECT_FALSE(victimListener->isRegistered());
    // The back pointer has to be cleared too, or the surviving listener would point to a destroyed
    // node.
    EXPECT_EQ(victimListener->getAssociatedNode(), nullptr);
    victimListener->release();
}

// The listener is registered once, before its node has a parent. From then on only the node's
// state changes, and that alone must switch the calls on and off.
TEST_F(EventDispatcherTest, SceneGraphListenersFollowTheirNodesLife) {
    Node* node = Node::create();
    // Keeps the node alive through removeFromParent, so that its destruction comes at the point
    // chosen below.
    node->retain();
    auto* l = onNode("node", node);
    dispatch(Code::BEGAN);
    EXPECT_TRUE(take().empty()) << "a node outside the running scene";
    dispatch(Code::ENDED);

    scene->addChild(node);
    dispatch(Code::BEGAN);
    dispatch(Code::ENDED);
    EXPECT_EQ(take(), (std::vector<std::string>{"node began", "node ended"}));

    node->pause();
    dispatch(Code::BEGAN);
    EXPECT_TRUE(take().empty()) << "a paused node";
    dispatch(Code::ENDED);
    node->resume();

    node->removeFromParent();
    dispatch(Code::BEGAN);
    EXPECT_TRUE(take().empty()) << "a node that left the scene";
    dispatch(Code::ENDED);

    // Three things must precede the node's last release: the listener is retained so that it can
    // be queried afterwards, added is emptied so that TearDown does not use a pointer freed by
    // then, and the pool is cleared so that the test holds the node's only reference.
    l->retain();
    added.clear();
    AutoreleasePool::getInstance().clear();
    node->release();
    EXPECT_FALSE(l->isRegistered()) << "the node's destruction removes its listeners";
    l->release();
}

// The left click reaches both priorities; the right click is stopped by priority 1 and adds just
// "down 1". The key press adds nothing, since only onKeyReleased is set.
TEST_F(EventDispatcherTest, MouseKeyboardAndAccelerationReachEveryListenerUntilStopped) {
    std::vector<std::string> seen;
    for (int priority : {1, 2}) {
        auto* mouse = EventListenerMouse::create();
        mouse->onMouseDown = [&seen, priority](EventMouse* e) {
            seen.push_back("down " + std::to_string(priority));
            if (priority == 1 && e->getMouseButton() == EventMouse::BUTTON_RIGHT) e->stopPropagation();
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [&seen, priority](EventKeyboard::KeyCode key, Event*) {
            seen.push_back("released " + std::to_string(static_cast<int>(key)) + " " + std::to_string(priority));
        };
        auto* tilt = EventListenerAcceleration::create([&seen, priority](Acceleration* a, Event*) {
            seen.push_back("tilt " + std::to_string(static_cast<int>(a->x * 10)) + " " + std::to_string(priority));
        });
        // The casts give the braced list one element type; three different pointer types would not
        // deduce.
        for (EventListener* l : {static_cast<EventListener*>(mouse), static_cast<EventListener*>(keys),
                                 static_cast<EventListener*>(tilt)}) {
            dispatcher->addEventListenerWithFixedPriority(l, priority);
            added.push_back(l);
        }
    }
    EventMouse left(EventMouse::MouseEventType::MOUSE_DOWN);
    left.setMouseButton(EventMouse::BUTTON_LEFT);
    dispatcher->dispatchEvent(&left);
    EventMouse right(EventMouse::MouseEventType::MOUSE_DOWN);
    right.setMouseButton(EventMouse::BUTTON_RIGHT);
    dispatcher->dispatchEvent(&right);
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&pressed);
    EventKeyboard released(EventKeyboard::KeyCode::KEY_A, false);
    dispatcher->dispatchEvent(&released);
    // The sample is only queued here and reaches the listeners through the next call. Its x of 0.5
    // times 10 is logged as "tilt 5".
    injectAcceleration(0.5, -0.25, 1.0, 2.0);
    dispatchQueuedAccelerations();
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1", "down 2", "down 1", "released 124 1", "released 124 2",
                                              "tilt 5 1", "tilt 5 2"}));

    // A disabled dispatcher drops everything.
    seen.clear();
    // The dispatcher is shared with later tests, so it has to be enabled again below.
    dispatcher->setEnabled(false);
    dispatcher->dispatchEvent(&left);
    dispatcher->setEnabled(true);
    EXPECT_TRUE(seen.empty());
}

// A listener kind inherited only as a base: constructible, never registrable.
class TiltBase : public EventListenerAcceleration {
public:
    // Leaves the listener without the callback that create takes as an argument, which is the
    // reason for its refusal.
    TiltBase() = default;
};

// Three refusals are expected, with one log line each: no callback, priority 0, and a second
// registration. That makes lines[1] the one about priority 0.
TEST_F(EventDispatcherTest, RefusesListenersThatCannotWork) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be taken out again before the test
    // returns.
    setDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    TiltBase base;
    dispatcher->addEventListenerWithFixedPriority(&base, 1);
    EXPECT_FALSE(base.isRegistered()) << "no callback";
    auto* l = touchListener("zero");
    dispatcher->addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered()) << "priority 0 is the scene-graph band";
    // An earlier refusal does not spoil a listener: this call succeeds. The next one is refused
    // because the listener is already registered.
    dispatcher->addEventListenerWithFixedPriority(l, 1);
    dispatcher->addEventListenerWithFixedPriority(l, 2);
    added.push_back(l);
    dispatch(Code::BEGAN);
    EXPECT_EQ(take(), (std::vector<std::string>{"zero began"})) << "registered once";
    dispatch(Code::ENDED);
    setDebugOutputSink(nullptr);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[EventDispatcher] listener refused: fixed priority 0 is reserved for scene-graph listeners");
}

// Records the layer's hooks.
class HookLayer : public Layer {
public:
    static HookLayer* create() {
        auto* layer = new HookLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override {
        log.push_back("touches began " + std::to_string(touches.size()));
    }
    // Declining leaves no claim on the touch, so the test can send one BEGAN after another without
    // an ENDED.
    bool onTouchBegan(Touch*, Event*) override {
        log.push_back("touch began");
        return false;
    }
    void onKeyReleased(EventKeyboard::KeyCode key, Event*) override {
        log.push_back("key released " + std::to_string(static_cast<int>(key)));
    }
    std::vector<std::string> log;
};

// Four equal BEGAN events meet four settings: touch off logs nothing, all at once logs "touches
// began 1", one by one logs "touch began", and off again logs nothing. Changing the mode while
// touch is on must replace the listener, or the third event would reach both hooks.
TEST_F(EventDispatcherTest, LayerSwitchesRegisterListenersCallingItsHooks) {
    HookLayer* layer = HookLayer::create();
    scene->addChild(layer);
    dispatch(Code::BEGAN);
    layer->setTouchEnabled(true);  // all at once by default
    dispatch(Code::BEGAN);
    layer->setTouchMode(Touch::DispatchMode::ONE_BY_ONE);
    dispatch(Code::BEGAN);
    layer->setTouchEnabled(false);
    dispatch(Code::BEGAN);
    layer->setKeypadEnabled(true);
    EventKeyboard escape(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    dispatcher->dispatchEvent(&escape);
    EXPECT_EQ(layer->log, (std::vector<std::string>{"touches began 1", "touch began", "key released 6"}));
}

}  // namespace
