#pragma once
// The on-screen joystick of a 2D game field: an invisible touch area over a UI screen that turns a
// finger drag into character movement through the input controller.
//
// The touch area is a rectangle centred on the node, 100 x the model's scale x wide and
// 100 x scale y high (the model's scale at time 0, state 0; the node itself is not scaled).
// Touches that begin outside it are left to other listeners.
//
// Relative style: the drag from where the finger came down, y flipped to point up, turned by the
// model's rotation and scaled by sensitivity x 0.01, is the characters' move vector; lifting the
// finger sets (0, 0). Absolute style ("kControlStyleAbsolute"): each move's step, turned the same
// way and scaled by sensitivity x 0.1, drags the characters at once and adds to the stick vector,
// which stays after the finger lifts. Main thread only.
#include "JXPObjectManipulator.h"
#include "JXPObjectTouchHandler.h"
#include "base/Vec2.h"

#include <memory>

class JXModelObjectManipulator;

class JXPObjectButtonJoystick : public JXPObjectManipulator, public JXPObjectTouchHandler {
public:
    // Autoreleased; its touch listener (priority 1) is registered and the node placed at the
    // model's position at time 0, state 0.
    static JXPObjectButtonJoystick* create(const std::shared_ptr<JXModelObjectManipulator>& model);

    // Keeps the model and places the node at its position at time 0, state 0.
    void setModel(std::shared_ptr<JXModelObjectManipulator> model) override;

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    // The last move vector (relative style) or the accumulated drag (absolute style).
    const fw::Vec2& getStickVector() const { return m_stickVector; }

private:
    JXPObjectButtonJoystick() = default;

    // v turned about the origin by the model's rotation at time 0, state 0 (degrees).
    fw::Vec2 rotated(const fw::Vec2& v) const;
    void moveAbsolute(const fw::Touch& touch);
    void moveRelative(const fw::Touch& touch);

    fw::Vec2 m_startPoint;  // view coordinates (y down)
    fw::Vec2 m_stickVector;
};
