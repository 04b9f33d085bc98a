/*
 * Keeps the registered listeners in one sorted list per kind and delivers events along these
 * lists. Outside a dispatch, adding and removing change the lists directly; during one, additions
 * wait in _toAdd and removals only mark their entry dead, until the outermost dispatch ends and
 * finishDispatch applies both. Scene-graph listeners are ordered by ranks taken from a walk over
 * the running scene, which is repeated only when something it depends on has changed. A touch is
 * offered to the one-by-one listeners first, and what none of them swallows goes on to the
 * all-at-once listeners. The dispatcher holds a reference to a listener from its registration
 * until its entry is gone.
 */
#include "input/EventDispatcher.h"

#include <algorithm>
#include <string>

#include "app/Director.h"
#include "input/EventAcceleration.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerAcceleration.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerMouse.h"
#include "input/EventListenerTouchAllAtOnce.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/EventMouse.h"
#include "input/EventTouch.h"
#include "os/DebugOutput.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace fw {

namespace {

void dispatcherLogLine(const std::string& text) { outputDebugLine(("[EventDispatcher] " + text).c_str()); }

// The flag matters for touches alone, which have two kinds of listener; for other events callers
// pass false.
EventListener::Type listenerTypeFor(const Event* event, bool allAtOnce) {
    switch (event->getType()) {
        case Event::Type::TOUCH:
            return allAtOnce ? EventListener::Type::TOUCH_ALL_AT_ONCE : EventListener::Type::TOUCH_ONE_BY_ONE;
        case Event::Type::KEYBOARD: return EventListener::Type::KEYBOARD;
        case Event::Type::MOUSE: return EventListener::Type::MOUSE;
        case Event::Type::ACCELERATION: return EventListener::Type::ACCELERATION;
    }
    return EventListener::Type::UNKNOWN;
}

// Bands of the dispatch order: fixed < 0, scene graph, fixed > 0.
int bandOf(const EventListener* listener) {
    if (listener->getAssociatedNode()) return 1;
    return listener->getFixedPriority() < 0 ? 0 : 2;
}

// Calls the callback of the listener's kind that matches the event (touches have their own path).
void deliver(EventListener* listener, Event* event) {
    // The downcasts are unchecked. They hold because the list was chosen by listenerTypeFor, so
    // listener and event are of matching kinds. A callback that is not set is skipped.
    switch (listener->getType()) {
        case EventListener::Type::MOUSE: {
            auto* mouse = static_cast<EventListenerMouse*>(listener);
            auto* e = static_cast<EventMouse*>(event);
            switch (e->getMouseEventType()) {
                case EventMouse::MouseEventType::MOUSE_DOWN:
                    if (mouse->onMouseDown) mouse->onMouseDown(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_UP:
                    if (mouse->onMouseUp) mouse->onMouseUp(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_MOVE:
                    if (mouse->onMouseMove) mouse->onMouseMove(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_SCROLL:
                    if (mouse->onMouseScroll) mouse->onMouseScroll(e);
                    break;
                case EventMouse::MouseEventType::MOUSE_NONE: break;
            }
            break;
        }
        case EventListener::Type::KEYBOARD: {
            auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
            auto* e = static_cast<EventKeyboard*>(event);
            const auto& callback = e->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
            if (callback) callback(e->getKeyCode(), e);
            break;
        }
        case EventListener::Type::ACCELERATION: {
            auto* acceleration = static_cast<EventListenerAcceleration*>(listener);
            auto* e = static_cast<EventAcceleration*>(event);
            if (acceleration->onAccelerationEvent) acceleration->onAccelerationEvent(e->getAccelerationPointer(), e);
            break;
        }
        case EventListener::Type::TOUCH_ONE_BY_ONE:
        case EventListener::Type::TOUCH_ALL_AT_ONCE:
        case EventListener::Type::UNKNOWN: break;
    }
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Registration ---------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // A listener can be registered once at a time, since its node, priority and order are stored
    // in the listener itself and a second registration would overwrite them.
    if (!listener || listener->_isRegistered || !listener->checkAvailable()) {
        dispatcherLogLine("listener refused: null, already registered or without its callbacks");
        return;
    }
    if (fixedPriority == 0) {
        dispatcherLogLine("listener refused: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_isPaused = false;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_isRegistered || !listener->checkAvailable()) {
        dispatcherLogLine("listener refused: null, without a node, already registered or without its callbacks");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // On a node that is not running the listener starts paused and receives nothing until
    // resumeEventListenersForTarget clears the flag.
    listener->_isPaused = !node->isRunning();
    _nodeListeners[node].push_back(listener);
    // Ranks exist only for nodes that had listeners at the last walk, so this node may have none
    // yet even though the scene graph itself is unchanged.
    _ranksValid = false;
    addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    // Set even if the entry has to wait, so that a second registration is refused and
    // removeEventListener accepts a listener still in _toAdd.
    listener->_isRegistered = true;
    listener->_registrationOrder = _nextRegistrationOrder++;
    // The lists must not grow under a running loop. A listener added from a callback therefore
    // misses the event being delivered and can receive the next outermost one.
    if (_dispatchDepth > 0) {
        _toAdd.push_back(listener);
        return;
    }
    const int type = static_cast<int>(listener->getType());
    _entries[type].push_back(Entry{listener, true});
    _orderDirty[type] = true;
    // sortIfNeeded walks the scene only for kinds where this count is above zero. Waiting
    // listeners are counted in finishDispatch, when their entry is made.
    if (listener->_node) ++_sceneGraphListenerCount[type];
}

void EventDispatcher::detachFromNode(EventListener* listener) {
    Node* node = listener->_node;
    if (!node) return;
    auto it = _nodeListeners.find(node);
    if (it != _nodeListeners.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
        // An empty list has to go, because rankSubtree takes the presence of the key to mean that
        // the node has listeners.
        if (list.empty()) _nodeListeners.erase(it);
    }
    listener->_node = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_isRegistered) return;
    listener->_isRegistered = false;
    // Read before detachFromNode, which clears _node.
    const bool sceneGraph = listener->_node != nullptr;
    detachFromNode(listener);

    // A waiting listener has no live entry and was not counted yet, so giving back its reference
    // is enough. One that was removed and registered again within the same dispatch has a dead
    // entry as well, with a reference of its own that finishDispatch releases.
    auto pending = std::find(_toAdd.begin(), _toAdd.end(), listener);
    if (pending != _toAdd.end()) {
        _toAdd.erase(pending);
        listener->release();
        return;
    }
    const int type = static_cast<int>(listener->getType());
    auto& entries = _entries[type];
    auto it = std::find_if(entries.begin(), entries.end(),
                           [listener](const Entry& e) { return e.listener == listener && e.live; });
    if (it == entries.end()) return;
    if (sceneGraph) --_sceneGraphListenerCount[type];
    // No release here: the entry keeps its reference, so a listener that removes itself from its
    // own callback outlives that call.
    if (_dispatchDepth > 0) {
        // Erased when the dispatch ends; the loop running now skips it from here on.
        it->live = false;
        _hasDeadEntries = true;
        return;
    }
    entries.erase(it);
    listener->release();
}

void EventDispatcher::forEachTarget(Node* target, bool recursive, const std::function<void(EventListener*)>& apply) {
    if (!target) return;
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        // Copy: apply may change (or erase) the node's list.
        const std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) apply(listener);
    }
    if (recursive) {
        // Also a copy, so the walk does not depend on the node's own child list staying unchanged.
        const std::vector<Node*> children = target->getChildren();
        for (Node* child : children) forEachTarget(child, true, apply);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [this](EventListener* l) { removeEventListener(l); });
}

// Reaches listeners still waiting in _toAdd too, as they enter _nodeListeners on registration.
// Fixed-priority listeners have no node and are not affected. During a dispatch the flag counts at
// once, because canReceive is asked before each call.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [](EventListener* l) { l->_isPaused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forEachTarget(target, recursive, [](EventListener* l) { l->_isPaused = false; });
}

void EventDispatcher::removeAllEventListeners() {
    // Collected first, since removeEventListener changes both containers. Dead entries are left
    // out: they were removed already and wait for finishDispatch.
    std::vector<EventListener*> all(_toAdd.begin(), _toAdd.end());
    for (auto& entries : _entries) {
        for (const Entry& e : entries) {
            if (e.live) all.push_back(e.listener);
        }
    }
    for (EventListener* listener : all) removeEventListener(listener);
}

// Order ----------------------------------------------------------------------------------------

void EventDispatcher::refreshNodeRanks() {
    Director* director = Director::peekInstance();
    const Scene* running = director ? director->getRunningScene() : nullptr;
    // The ranks stay good only while the scene graph's version, the running scene and the set of
    // nodes with listeners are the same. Raising the generation below tells each kind's list that
    // its order may be out of date.
    if (_ranksValid && _rankedSceneGraphVersion == _sceneGraphVersion && _rankedScene == running) return;
    _nodeRanks.clear();
    uint64_t counter = 0;
    if (running) rankSubtree(const_cast<Scene*>(running), &counter);
    _ranksValid = true;
    _rankedSceneGraphVersion = _sceneGraphVersion;
    _rankedScene = running;
    ++_rankGeneration;
}

// Walks the subtree in visit order (children below 0 first, then the node, then the others), so
// a larger visit order means drawn later, that is on top.
void EventDispatcher::rankSubtree(Node* node, uint64_t* counter) {
    // The loop below stops at the first child that is not below 0, so it needs the children sorted
    // by local Z. With children at -1, 0 and 2, all with listeners like their parent, the child at
    // -1 gets 1, the parent 2 and the others 3 and 4.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankSubtree(children[i], counter);
    if (_nodeListeners.count(node)) _nodeRanks[node] = NodeRank{node->getGlobalZOrder(), ++*counter};
    for (; i < children.size(); ++i) rankSubtree(children[i], counter);
}

// Fixed priorities run from low to high, scene-graph listeners from top to bottom. Among nodes, a
// higher global Z wins before visit order counts: global Z 1 with visit order 1 precedes global Z
// 0 with 5, which precedes global Z 0 with 3.
bool EventDispatcher::dispatchesBefore(const EventListener* a, const EventListener* b) const {
    const int bandA = bandOf(a);
    const int bandB = bandOf(b);
    if (bandA != bandB) return bandA < bandB;
    if (bandA != 1) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
    } else if (a->_node != b->_node) {
        auto ra = _nodeRanks.find(a->_node);
        auto rb = _nodeRanks.find(b->_node);
        const bool rankedA = ra != _nodeRanks.end();
        const bool rankedB = rb != _nodeRanks.end();
        // Nodes outside the running scene have no rank and come after those that do.
        if (rankedA != rankedB) return rankedA;
        if (rankedA) {
            if (ra->second.globalZ != rb->second.globalZ) return ra->second.globalZ > rb->second.globalZ;
            if (ra->second.visitOrder != rb->second.visitOrder) return ra->second.visitOrder > rb->second.visitOrder;
        }
    }
    // Registration numbers differ, so two listeners never compare equal and the result is fixed
    // even though std::sort is not stable. Listeners on one node run in the order they were added.
    return a->_registrationOrder < b->_registrationOrder;
}

void EventDispatcher::sortIfNeeded(EventListener::Type type) {
    const int t = static_cast<int>(type);
    if (_sceneGraphListenerCount[t] > 0) {
        refreshNodeRanks();
        // Each kind compares its own generation. If another kind has already refreshed the ranks,
        // refreshNodeRanks returns early, and this list would otherwise keep its old order.
        if (_sortedRankGeneration[t] != _rankGeneration) _orderDirty[t] = true;
    }
    if (!_orderDirty[t]) return;
    std::sort(_entries[t].begin(), _entries[t].end(),
              [this](const Entry& a, const Entry& b) { return dispatchesBefore(a.listener, b.listener); });
    _orderDirty[t] = false;
    _sortedRankGeneration[t] = _rankGeneration;
}

// Delivery -------------------------------------------------------------------------------------

bool EventDispatcher::canReceive(const Entry& entry) {
    const EventListener* l = entry.listener;
    return entry.live && !l->_isPaused && l->_isEnabled;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) return;
    // An event sent from inside a callback uses the lists in the order they already have.
    if (_dispatchDepth == 0) {
        // Sorting happens only outside a dispatch, so the lists never move under a running loop.
        if (event->getType() == Event::Type::TOUCH) {
            sortIfNeeded(EventListener::Type::TOUCH_ONE_BY_ONE);
            sortIfNeeded(EventListener::Type::TOUCH_ALL_AT_ONCE);
        } else {
            sortIfNeeded(listenerTypeFor(event, false));
        }
    }
    ++_dispatchDepth;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        dispatchToEachListener(event);
    }
    // The sender still owns the event, so no node pointer is left behind in it.
    event->setCurrentTarget(nullptr);
    // Only the outermost dispatch may tidy up; the loops further up the call stack still index
    // into the lists.
    if (--_dispatchDepth == 0) finishDispatch();
}

void EventDispatcher::dispatchToEachListener(Event* event) {
    const auto& entries = entriesOf(listenerTypeFor(event, false));
    // Indexes, not iterators: entries are neither added nor erased during a dispatch, only marked.
    for (size_t i = 0; i < entries.size() && !event->isStopped(); ++i) {
        if (!canReceive(entries[i])) continue;
        event->setCurrentTarget(entries[i].listener->_node);
        deliver(entries[i].listener, event);
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        if (dispatchTouchOneByOne(event, touch)) unswallowed.push_back(touch);
        if (event->isStopped()) break;
    }
    // These listeners get the remaining touches in a single call: of three touches with one
    // swallowed, they see two. If all were swallowed, they are not called.
    if (!event->isStopped() && !unswallowed.empty()) dispatchTouchesAllAtOnce(event, unswallowed);
    // Outside the check for a stopped event, so claims end with the touch even when a listener
    // stopped its propagation.
    const auto code = event->getEventCode();
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        dropClaims(event->getTouches());
    }
}

// Returns false once a listener has swallowed the touch, true if it is still open to the
// all-at-once listeners. True after a stopped event has no effect, as the caller then skips them.
bool EventDispatcher::dispatchTouchOneByOne(EventTouch* event, Touch* touch) {
    const auto& entries = entriesOf(EventListener::Type::TOUCH_ONE_BY_ONE);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!canReceive(entries[i])) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entries[i].listener);
        event->setCurrentTarget(listener->_node);
        bool claimed = false;
        switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN:
                claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // A listener that removed itself in onTouchBegan gets no claim recorded, though
                // its answer still counts for swallowing below.
                if (claimed && entries[i].live) listener->claim(touch);
                break;
            case EventTouch::EventCode::MOVED:
                // From here on the claim made at BEGAN decides. A claimer without a callback for
                // this phase still counts as having the touch, and so can still swallow it.
                claimed = listener->hasClaimed(touch);
                if (claimed && listener->onTouchMoved) listener->onTouchMoved(touch, event);
                break;
            case EventTouch::EventCode::ENDED:
                claimed = listener->hasClaimed(touch);
                if (claimed && listener->onTouchEnded) listener->onTouchEnded(touch, event);
                break;
            case EventTouch::EventCode::CANCELLED:
                claimed = listener->hasClaimed(touch);
                if (claimed && listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                break;
        }
        // A claimer that swallows keeps the touch to itself, even when its callback removed it.
        if (claimed && listener->_swallowTouches) return false;
        if (event->isStopped()) return true;
    }
    return true;
}

void EventDispatcher::dispatchTouchesAllAtOnce(EventTouch* event, const std::vector<Touch*>& touches) {
    const auto& entries = entriesOf(EventListener::Type::TOUCH_ALL_AT_ONCE);
    for (size_t i = 0; i < entries.size() && !event->isStopped(); ++i) {
        if (!canReceive(entries[i])) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(entries[i].listener);
        event->setCurrentTarget(listener->_node);
        // A pointer avoids copying the std::function. It stays valid during the call even if the
        // callback removes the listener, since the entry holds its reference until the dispatch
        // ends.
        const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
        switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN: callback = &listener->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: callback = &listener->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: callback = &listener->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: callback = &listener->onTouchesCancelled; break;
        }
        if (callback && *callback) (*callback)(touches, event);
    }
}

// A touch that ended or was cancelled is over for every listener, also for those that were paused,
// disabled or swallowed away from its end and so never heard of it.
void EventDispatcher::dropClaims(const std::vector<Touch*>& touches) {
    for (const Entry& entry : entriesOf(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener);
        for (Touch* touch : touches) listener->dropClaim(touch);
    }
}

void EventDispatcher::finishDispatch() {
    if (_hasDeadEntries) {
        for (auto& entries : _entries) {
            // The partition keeps the live entries in order, so the list needs no new sort, and
            // moves the dead ones whole to the tail, where the loop below still reads their
            // listeners. std::remove_if would leave unspecified values there.
            auto dead = std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.live; });
            std::vector<EventListener*> released;
            for (auto it = dead; it != entries.end(); ++it) released.push_back(it->listener);
            entries.erase(dead, entries.end());
            // Released only after the erase, because this may destroy the listener, and by then no
            // entry points to it.
            for (EventListener* listener : released) listener->release();
        }
        _hasDeadEntries = false;
    }
    if (!_toAdd.empty()) {
        std::vector<EventListener*> added;
        // Emptied before the loop, so that a listener is either waiting or in the lists, never
        // both.
        added.swap(_toAdd);
        for (EventListener* listener : added) {
            const int type = static_cast<int>(listener->getType());
            _entries[type].push_back(Entry{listener, true});
            // The new entry sits at the end for now; sortIfNeeded moves it to its place before the
            // next outermost dispatch of its kind.
            _orderDirty[type] = true;
            if (listener->_node) ++_sceneGraphListenerCount[type];
        }
    }
}

}  // namespace fw
