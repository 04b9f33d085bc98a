#pragma once
// Delivers events to listeners, on the main thread. The Director owns the one dispatcher.
//
// Order, per kind of listener: fixed priorities below 0 (ascending), then scene-graph listeners
// (the node drawn on top first: higher global Z first, then later in visit order), then fixed
// priorities above 0 (ascending); ties in registration order. The scene-graph order is computed
// again only when the scene graph (or the set of listeners) changed since the last sort.
//
// Changes during a dispatch: a removed listener gets no further call at once; a listener added
// during a dispatch receives events from the next dispatch on. The dispatcher retains every
// registered listener, and keeps a removed one alive until the dispatch that was running ends.
//
// Scene-graph listeners are paused while their node is not running (Node::onEnter/onExit and
// pause/resume drive this) and are removed when their node is destroyed.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "input/EventListener.h"

namespace fw {

class Event;
class EventTouch;
class Node;
class Scene;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // fixedPriority must not be 0 (0 is the scene-graph band). A listener is registered once; a
    // second add, a null listener or one whose checkAvailable() fails is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);

    // A disabled dispatcher drops every event.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    bool isDispatching() const { return _dispatchDepth > 0; }

    // Called by Node whenever children are added, removed or reordered anywhere, so the
    // scene-graph order is sorted again before the next dispatch.
    static void sceneGraphChanged() { ++_sceneGraphVersion; }

private:
    static constexpr int kTypeCount = 6;
    struct Entry {
        EventListener* listener;  // retained
        bool live;                // false once removed during a dispatch
    };
    struct NodeRank {
        float globalZ;
        uint64_t visitOrder;
    };

    std::vector<Entry>& entriesOf(EventListener::Type type) { return _entries[static_cast<int>(type)]; }
    void addListener(EventListener* listener);
    void detachFromNode(EventListener* listener);
    // Applies to the node's listeners, then (recursive) to those of its descendants.
    void forEachTarget(Node* target, bool recursive, const std::function<void(EventListener*)>& apply);

    // Sorting.
    void sortIfNeeded(EventListener::Type type);
    void refreshNodeRanks();
    void rankSubtree(Node* node, uint64_t* counter);
    bool dispatchesBefore(const EventListener* a, const EventListener* b) const;

    // Delivery.
    static bool canReceive(const Entry& entry);
    void dispatchTouchEvent(EventTouch* event);
    // False when the touch was swallowed.
    bool dispatchTouchOneByOne(EventTouch* event, Touch* touch);
    void dispatchTouchesAllAtOnce(EventTouch* event, const std::vector<Touch*>& touches);
    void dispatchToEachListener(Event* event);
    void dropClaims(const std::vector<Touch*>& touches);
    void finishDispatch();

    std::vector<Entry> _entries[kTypeCount];
    bool _orderDirty[kTypeCount] = {};
    uint64_t _sortedRankGeneration[kTypeCount] = {};
    int _sceneGraphListenerCount[kTypeCount] = {};

    std::vector<EventListener*> _toAdd;  // retained; registered when the running dispatch ends
    bool _hasDeadEntries = false;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListeners;
    // Draw order of the nodes that hold listeners, for the scene graph as it was at the last
    // ranking; nodes outside the running scene have none and come after all ranked ones.
    std::unordered_map<const Node*, NodeRank> _nodeRanks;
    bool _ranksValid = false;
    uint64_t _rankedSceneGraphVersion = 0;
    const Scene* _rankedScene = nullptr;
    uint64_t _rankGeneration = 1;
    uint64_t _nextRegistrationOrder = 1;
    int _dispatchDepth = 0;
    bool _isEnabled = true;

    static inline uint64_t _sceneGraphVersion = 0;
};

}  // namespace fw
