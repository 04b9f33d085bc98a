#pragma once
// Base of the events the EventDispatcher delivers. Events live on the stack of whoever dispatches
// them; listeners must not keep them.
#include "base/Ref.h"

namespace fw {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE };

    Type getType() const { return _type; }
    // No later listener receives this event (or, for touches, this event's touches).
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the scene-graph listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace fw
