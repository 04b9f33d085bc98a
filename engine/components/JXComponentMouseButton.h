#pragma once
// Reports one mouse button as "Pressed" (true when it goes down) and, when it comes up,
// "Released" true then "Pressed" false. The button is the leading decimal number of "Mouse
// Buttons" in GLFW's numbering (left 0, right 1, middle 2), read at every event; a text without a
// number selects 0. The mouse listener is registered in initWithModel with priority 1. Without a
// compound (a 2D owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXMouseHandler.h"

class JXComponentMouseButton : public JXComponent, public JXMouseHandler {
public:
    ~JXComponentMouseButton() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void onMouseDown(fw::EventMouse* event) override;
    void onMouseUp(fw::EventMouse* event) override;

private:
    bool isOwnButton(const fw::EventMouse* event) const;
    void send(const char* output, bool value);
};
