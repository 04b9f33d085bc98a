#pragma once
// Runs the actions of every target. Each frame the Director calls update(dt) before any other
// scheduled callback. Targets with actions are retained until their last action ends; actions are
// retained while they run.
#include <cstddef>
#include <vector>

namespace fw {

class Action;
class Node;

class ActionManager {
public:
    // The Director's action manager.
    static ActionManager* getInstance();

    // Starts the action on the target (paused: it waits until resumeTarget).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    // First running action of the target with the tag; null when none.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry {
        Node* target;  // retained
        std::vector<Action*> actions;  // retained; null slots are removed after the step
        bool paused;
    };

    ActionManager() = default;
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void compact();

    std::vector<Entry> _entries;
    bool _updating = false;
};

}  // namespace fw
