#pragma once
// The swipe control of a 2D game field: an invisible touch area over a UI screen that turns a
// quick stroke into one engine action of the input controller, 13 left, 14 right, 15 up or 16
// down (screen directions), sent with the control as sender and value 0.
//
// A stroke counts when it crosses 30 points within 0.5 s (5,000,000 ticks of the platform's
// steady clock) of the touch coming down inside the area, which is centred on the node,
// 100 x the model's scale x wide and 100 x scale y high (time 0, state 0). The horizontal rules
// are tried first, so a diagonal stroke is left or right. One stroke sends at most one action:
// the swipe ends with it, and also when the 0.5 s run out or the finger lifts.
//
// A start point with x or y exactly 0 (a touch on the view's left or top edge) counts as no swipe
// in progress. Main thread only.
#include "JXPObjectTouchHandler.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <cstdint>
#include <memory>

class JXModelObjectSwipeControl;

class JXPObjectSwipeControl : public fw::Node, public JXPObjectTouchHandler {
public:
    static constexpr int kActionLeft = 13;
    static constexpr int kActionRight = 14;
    static constexpr int kActionUp = 15;
    static constexpr int kActionDown = 16;
    // The longest stroke, in ticks of 100 ns.
    static constexpr std::int64_t kMaxStrokeTicks = 5000000;
    // Points a stroke must cross.
    static constexpr float kMinStroke = 30.0f;

    // Not autoreleased (the caller owns the one reference); registers the touch listener
    // (priority 1).
    explicit JXPObjectSwipeControl(std::shared_ptr<JXModelObjectSwipeControl> model);

    // With a model: the node at its position at time 0, state 0, and a JXObjectModelHolder of it
    // as user object; without: position (0, 0) and no user object.
    void setModel(std::shared_ptr<JXModelObjectSwipeControl> model);
    const std::shared_ptr<JXModelObjectSwipeControl>& getModel() const { return m_model; }

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

private:
    bool isSwiping() const { return m_startPoint.x != 0.0f && m_startPoint.y != 0.0f; }
    void endSwipe();
    // The action of the first rule the stroke meets; 0 for none.
    static int actionFor(const fw::Vec2& delta);

    std::shared_ptr<JXModelObjectSwipeControl> m_model;
    fw::Vec2 m_startPoint;  // view coordinates (y down)
    std::int64_t m_startTime = 0;
};
