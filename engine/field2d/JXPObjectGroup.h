#pragma once
// A group of placed objects on a 2D game field (kind 1024): an invisible object whose only work is
// the drawing depth of its members. With "Auto Depth Sorting" on, every update gives the members
// on the game layer consecutive z orders from the smallest among them (10000 at most), sorted by
// x, or by y for "Sort Direction" "gAxisX"; greater keys first for "Sort Order" "gSortAsc",
// smaller first otherwise. Members are the objects whose model is a direct child of the group
// model and, while the group holds a character model, every object of kind exactly 1. Objects
// with equal keys end in no defined order. Main thread only.
#include "JXPObject.h"

#include <memory>

class JXModelObjectGroup;

class JXPObjectGroup : public JXPObject {
public:
    static constexpr int kKind = 1024;
    // The z order the members' numbering never starts above.
    static constexpr int kMaxBaseZOrder = 10000;

    // Autoreleased.
    static JXPObjectGroup* create(const std::shared_ptr<JXModelObjectGroup>& model);
    // The depth sorting; replaces the object update (dt is not used).
    void update(float dt) override;

private:
    explicit JXPObjectGroup(const std::shared_ptr<JXModelObjectGroup>& model);
};
