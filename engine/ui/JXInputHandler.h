#pragma once
// The process's touch and mouse state, read by scripts (script class "Input"): whether a touch is
// in progress, where it began and where it is, the mouse buttons held down and the cursor.
//
// Positions are window points counted from the top edge: y' = window height - y, with the
// Director's window height at the moment of the event. Both touch positions read (0, 0) once the
// touch has ended. Listens at fixed priority 1 without swallowing, so other handlers at that
// priority see the same touches. Main thread only.
#include "JXMouseHandler.h"
#include "JXPObjectTouchHandler.h"

#include "base/Vec2.h"

#include <set>

class JXInputHandler : public JXPObjectTouchHandler, public JXMouseHandler {
public:
    // Made on first use, with its touch and mouse listeners registered.
    static JXInputHandler* getInstance();
    // Deletes the handler (its listeners go with it). The application re-creates it at launch so
    // that a relaunched view starts with fresh listeners.
    static void destroyInstance();

    bool onTouchBegan(fw::Touch* touch, fw::Event* event) override;
    void onTouchMoved(fw::Touch* touch, fw::Event* event) override;
    void onTouchEnded(fw::Touch* touch, fw::Event* event) override;

    void onMouseDown(fw::EventMouse* event) override;
    void onMouseUp(fw::EventMouse* event) override;
    void onMouseMove(fw::EventMouse* event) override;

    bool hasTouch() const { return m_touchDown; }
    const fw::Vec2& getStartTouchPosition() const { return m_touchStart; }
    const fw::Vec2& getCurrentTouchPosition() const { return m_touchPosition; }
    // button: the framework's mouse-button code (left 0, right 1, middle 2, ...).
    bool isMouseButtonPressed(int button) const { return m_pressedButtons.count(button) != 0; }
    const fw::Vec2& getMousePosition() const { return m_mousePosition; }

private:
    JXInputHandler() = default;

    bool m_touchDown = false;
    fw::Vec2 m_touchStart;
    fw::Vec2 m_touchPosition;
    std::set<int> m_pressedButtons;
    fw::Vec2 m_mousePosition;
};
