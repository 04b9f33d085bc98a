#pragma once
// What a parallax scroll node knows of one of its children: how far the child jumps when it leaves
// the strip (only the absolute values count), its own velocity added to the node's, and the
// per-axis factor applied to its displacement. A plain record on a layer: it is never added to a
// scene, and it does not retain its child (the scroll node holds the child as a scene-graph child).
#include "base/Vec2.h"
#include "scene/Layer.h"

namespace fw {
class Node;
}  // namespace fw

class CCParallaxScrollOffset : public fw::Layer {
public:
    // Autoreleased; the child is placed at position with anchor (0, 0). Null when init fails.
    static CCParallaxScrollOffset* create(fw::Node* child, const fw::Vec2& ratio, const fw::Vec2& position,
                                          const fw::Vec2& wrapSpan, const fw::Vec2& extraVelocity);

    // The layer's, then every vector (0, 0) and the record's own position (0, 0).
    bool init() override;
    // Stores the vectors and the child, placing the child at position with anchor (0, 0).
    CCParallaxScrollOffset* initWithChild(fw::Node* child, const fw::Vec2& ratio, const fw::Vec2& position,
                                          const fw::Vec2& wrapSpan, const fw::Vec2& extraVelocity);

    virtual const fw::Vec2& getWrapSpan() const { return wrapSpan; }
    virtual void setWrapSpan(const fw::Vec2& span) { wrapSpan = span; }
    virtual const fw::Vec2& getExtraVelocity() const { return extraVelocity; }
    virtual void setExtraVelocity(const fw::Vec2& velocity) { extraVelocity = velocity; }
    virtual const fw::Vec2& getRatio() const { return ratio; }
    virtual void setRatio(const fw::Vec2& factor) { ratio = factor; }
    virtual fw::Node* getChild() const { return child; }
    virtual void setChild(fw::Node* node) { child = node; }

protected:
    CCParallaxScrollOffset() = default;

private:
    fw::Vec2 wrapSpan;
    fw::Vec2 extraVelocity;
    fw::Vec2 ratio;
    fw::Node* child = nullptr;  // not retained
};
