#pragma once
// Turns what the window system reports (GLFW's numbers: frame pixels from the top-left, mouse
// buttons, keys, actions) into touches, mouse events and key events, dispatched at once through
// the Director's event dispatcher. The left mouse button is touch 0: a press inside the viewport
// begins it, cursor moves that change its position move it, the release ends it (also outside),
// and minimising or closing the window cancels it. Each touch event goes out before the mouse
// event of the same action. Key auto-repeat is dropped, and keys outside the key table are not
// delivered.
//
// Values that cannot be positions or offsets (not finite) are dropped; finite ones are clamped to
// a million pixels either way so that every later float conversion stays finite.
#include "base/Vec2.h"
#include "input/EventMouse.h"
#include "input/EventTouch.h"

namespace fw {

class GLView;

class DesktopInput {
public:
    explicit DesktopInput(const GLView& view) : _view(view) {}
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void cursorMoved(double x, double y);
    // At the last cursor position. action: GLFW_PRESS or GLFW_RELEASE.
    void mouseButton(int button, int action);
    void scrolled(double xOffset, double yOffset);
    // action: GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT (dropped).
    void key(int glfwKey, int action);
    // Cancels a touch in progress (the window was minimised or is closing).
    void cancelTouch();
    bool isTouching() const { return _touch != nullptr; }

private:
    Vec2 toGLPoints(const Vec2& framePixel) const;
    bool insideViewport(const Vec2& framePixel) const;
    void dispatchTouch(EventTouch::EventCode code);
    void dispatchMouse(EventMouse::MouseEventType type, int button, float scrollX = 0.0f, float scrollY = 0.0f);

    const GLView& _view;
    Vec2 _cursor;           // frame pixels from the top-left
    Touch* _touch = nullptr;  // retained while the left button holds a touch
    Vec2 _touchPixel;       // where the touch was last reported
};

}  // namespace fw
