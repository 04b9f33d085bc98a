#pragma once
// A layer that moves each of its children by that child's ratio of a common velocity, and moves a
// child that has left the strip over to its other end. One record (CCParallaxScrollOffset) per
// child, in the order the children were added, tells how far it jumps and how fast it goes.
//
// Velocities are in 1/32 point per second (scroll multiplies by 32). A child wraps when, after a
// move to the left or down, its far edge (position + content size x scale) is below 0, or when,
// after a move to the right or up, its position is beyond range; each scroll call wraps a child at
// most once per axis. Main thread only.
#include "base/Size.h"
#include "base/Vec2.h"
#include "scene/Layer.h"

namespace fw {
class Node;
class __Array;
}  // namespace fw

class CCParallaxScrollNode : public fw::Layer {
public:
    // Autoreleased; null when init fails.
    static CCParallaxScrollNode* create();
    // Deleting the node releases the records.
    ~CCParallaxScrollNode() override;

    // The layer's, then no records, range = the window size, anchor (0, 0), child rotation 0.
    bool init() override;

    // Adds child at z, centred on position shifted by half its scaled content size, turned by the
    // child rotation, with its record (ratio, wrap span and extra velocity).
    void addParallaxChild(fw::Node* child, int z, const fw::Vec2& ratio, const fw::Vec2& position,
                          const fw::Vec2& wrapSpan, const fw::Vec2& extraVelocity);
    // Lays the sprites of the array end to end from position along direction, each one spacing
    // further than its scaled content size; each wraps by the whole strip's length. A null array
    // adds nothing.
    void addInfiniteScroll(fw::__Array* sprites, int z, const fw::Vec2& ratio, const fw::Vec2& position,
                           const fw::Vec2& direction, const fw::Vec2& extraVelocity, const fw::Vec2& spacing);
    // Moves every child by (velocity + its extra velocity) x 32 x dt times its ratio, then wraps it.
    void scroll(const fw::Vec2& velocity, float dt);

    const fw::Size& getRange() const { return range; }
    void setRange(const fw::Size& limits) { range = limits; }
    float getChildRotation() const { return childRotation; }
    void setChildRotation(float degrees) { childRotation = degrees; }
    fw::__Array* getOffsets() const { return offsets; }

protected:
    CCParallaxScrollNode() = default;

private:
    fw::Size range;
    fw::__Array* offsets = nullptr;  // retained
    float childRotation = 0.0f;      // degrees
};
