#pragma once
// A mouse event. Buttons carry GLFW's numbers (left 0, right 1, middle 2, extra buttons 3 to 7);
// a move carries -1. The cursor is in GL points of the window size (origin bottom-left, y up), the
// same frame as Touch::getLocation. Scroll: x as the wheel reports it, y negated (wheel away from
// the player gives a negative y).
#include "base/Vec2.h"
#include "input/Event.h"

namespace fw {

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    static constexpr int BUTTON_UNSET = -1;
    static constexpr int BUTTON_LEFT = 0;
    static constexpr int BUTTON_RIGHT = 1;
    static constexpr int BUTTON_MIDDLE = 2;

    explicit EventMouse(MouseEventType mouseEventType) : Event(Type::MOUSE), _mouseEventType(mouseEventType) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }
    int getMouseButton() const { return _mouseButton; }
    void setMouseButton(int button) { _mouseButton = button; }
    // Cursor in GL points; the window height of the moment gives the view form (y down).
    void setCursorPosition(float x, float y, float windowHeight);
    float getCursorX() const { return _x; }
    float getCursorY() const { return _y; }
    Vec2 getLocation() const { return Vec2(_x, _y); }
    Vec2 getLocationInView() const { return Vec2(_x, _windowHeight - _y); }
    void setScrollData(float scrollX, float scrollY) {
        _scrollX = scrollX;
        _scrollY = scrollY;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

private:
    MouseEventType _mouseEventType;
    int _mouseButton = BUTTON_UNSET;
    float _x = 0.0f;
    float _y = 0.0f;
    float _windowHeight = 0.0f;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
};

}  // namespace fw
