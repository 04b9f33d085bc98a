#pragma once
// Reports that the screen is being touched: "Pressed" true when a touch begins and, at its end,
// "Released" true then "Pressed" false, all only while enabled. The component starts disabled
// whatever the model stores and is switched only by bool signals on "Enabled"; a switch during a
// held touch sends "Pressed" with the new value at once (disabling therefore ends the press
// without "Released"). Every touch anywhere on the screen is claimed, without swallowing it, by a
// listener registered at construction with priority 1. `touching` follows the last began or ended
// of any touch: with two fingers down, lifting the first clears it. Without a compound (a 2D
// owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXPObjectTouchHandler.h"

class JXComponentTouch : public JXComponent, public JXPObjectTouchHandler {
public:
    JXComponentTouch();
    ~JXComponentTouch() override;

    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    bool isEnabled() const { return enabled; }
    bool isTouching() const { return touching; }

private:
    void send(const char* output, bool value);

    bool enabled = false;
    bool touching = false;
};
