#pragma once
// Base of every action. The ActionManager steps running actions once per frame: step(dt) advances
// the action and calls update(t) with its progress; an action is removed after the step in which
// isDone() became true. An action object may be stopped and run again: startWithTarget restarts it.
#include "base/Ref.h"

namespace fw {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action leaves its target; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) { (void)dt; }
    // Progress t in [0, 1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;  // not retained: the ActionManager holds the target
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace fw
