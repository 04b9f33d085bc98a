#pragma once
// Base of the listeners the EventDispatcher calls. A listener is registered once, either with a
// fixed priority (not 0) or with the scene-graph priority of a node; the dispatcher retains it
// while registered. Removing it during a dispatch stops calls to it at once.
#include <cstdint>

#include "base/Ref.h"

namespace fw {

class Node;

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION };

    // False while a callback the kind cannot do without is missing; such a listener is refused.
    virtual bool checkAvailable() const = 0;

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    Type getType() const { return _type; }
    bool isRegistered() const { return _isRegistered; }
    // Scene-graph listeners are paused while their node is not running or is paused.
    bool isPaused() const { return _isPaused; }
    // The node of a scene-graph listener, null for a fixed-priority one.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _isEnabled = true;
    bool _isRegistered = false;
    bool _isPaused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _registrationOrder = 0;  // ties between equal priorities
};

}  // namespace fw
