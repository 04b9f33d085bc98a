#pragma once
// An on-screen joystick without a widget: a drag anywhere on the screen becomes the floats "X"
// and "Y", each (offset + stick) x scale, "X" first. Positions are view points (origin top-left,
// y down), so dragging down gives a positive raw y. "Control Style" "kControlStyleAbsolute" makes
// the stick the finger's position and leaves the last output standing when the finger lifts;
// every other text makes it the drag since the touch began and sends plain 0, 0 at the end.
// "Scale", "Offest" (the data's spelling) and "Control Style" are read at every event. Every
// touch is claimed, without swallowing it, by a listener registered at construction with
// priority 1. Without a compound (a 2D owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXPObjectTouchHandler.h"

#include "base/Vec2.h"

class JXComponentJoystick : public JXComponent, public JXPObjectTouchHandler {
public:
    JXComponentJoystick();
    ~JXComponentJoystick() override;

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

private:
    bool isAbsolute() const;
    // Sends the stick through offset and scale.
    void sendStick();
    void send(float x, float y);

    fw::Vec2 startLocation;  // view points where the current touch began
    fw::Vec2 stickVector;    // before offset and scale
};
