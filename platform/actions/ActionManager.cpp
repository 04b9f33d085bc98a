/*
 * Steps the running actions of all targets, grouped in one entry per target that retains both the
 * target and its actions. While update runs, a removal only nulls slots, so the indices of its
 * loops stay right, and compact clears them out at the end. Outside update, removals compact at
 * once. A pointer to an entry holds only until _entries grows or is compacted.
 */
#include "actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "actions/Action.h"
#include "scene/Node.h"

namespace fw {

ActionManager* ActionManager::getInstance() {
    static ActionManager* instance = new ActionManager();
    return instance;
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    for (Entry& entry : _entries) {
        if (entry.target == target) return &entry;
    }
    return nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const Entry& entry : _entries) {
        if (entry.target == target) return &entry;
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    if (!action || !target) return;
    Entry* entry = find(target);
    // The paused argument counts only for a new entry; a target that already has actions keeps its
    // current state.
    if (!entry) {
        target->retain();
        _entries.push_back(Entry{target, {}, paused});
        entry = &_entries.back();
    }
    assert(std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end() &&
           "action already running on this target");
    action->retain();
    entry->actions.push_back(action);
    // Comes last, when the action is listed and retained: starting it may add further actions and
    // move the entries, and entry is not used again.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry& entry : _entries) {
        for (Action*& slot : entry.actions) {
            if (slot == action) {
                // Emptied before stop(), so a removal made from inside stop() doesn't find the
                // action and release it twice. Only the first slot holding the action is cleared.
                slot = nullptr;
                action->stop();
                action->release();
                if (!_updating) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Copy: stop() of one action may not touch this list, but release() may free the target.
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    // Keeps the list at its length during a step: three actions leave three null slots, and one
    // added from stop() lands behind them.
    if (_updating) entry->actions.assign(actions.size(), nullptr);
    for (Action* action : actions) {
        if (!action) continue;
        action->stop();
        action->release();
    }
    if (!_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) {
            removeAction(action);
            // The loop must end here, because removeAction may have compacted and erased the entry
            // it walks over.
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    // Targets are collected first, since each removal outside update erases an entry from
    // _entries.
    for (const Entry& entry : _entries) targets.push_back(entry.target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    // Null slots left by removals during a step are not counted.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Does nothing for a target without actions; the paused argument of a later addAction decides
    // then.
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Index loops: actions may add or remove actions and targets while they step.
    for (size_t e = 0; e < _entries.size(); ++e) {
        // Checked once per target, so a pause made by one of its actions takes effect in the next
        // frame.
        if (_entries[e].paused) continue;
        // The size is read again each time round, so an action added to this target now is still
        // stepped in this pass.
        for (size_t a = 0; a < _entries[e].actions.size(); ++a) {
            Action* action = _entries[e].actions[a];
            if (!action) continue;
            // The extra reference keeps the action alive if its own step removes it.
            action->retain();
            action->step(dt);
            // If the step removed the action, it was already stopped and released, and its slot no
            // longer holds it. Ending it here as well would release it twice.
            if (e < _entries.size() && a < _entries[e].actions.size() && _entries[e].actions[a] == action &&
                action->isDone()) {
                _entries[e].actions[a] = nullptr;
                action->stop();
                action->release();
            }
            action->release();
        }
    }
    _updating = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> released;
    for (auto it = _entries.begin(); it != _entries.end();) {
        it->actions.erase(std::remove(it->actions.begin(), it->actions.end(), nullptr), it->actions.end());
        if (it->actions.empty()) {
            released.push_back(it->target);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    // Released only after the loop: freeing a node may call back into the manager and change
    // _entries while it is being walked.
    for (Node* target : released) target->release();
}

}  // namespace fw
