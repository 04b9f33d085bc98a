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
//
// The window driver hands over the events of one poll of the window system as one batch
// (beginBatch, the events, endBatch), and the game's frame runs between two polls. A key or mouse
// button pressed and released within one batch (a quick tap, or any tap made while a long frame
// ran) would be up again before any frame saw it down, and whatever reads it once a frame (a
// move started by a button, a script that notes a key's state for its update) would miss it. So
// its press goes out at once and its release is kept back to the start of the next batch, after
// one frame has run with it down; the left button's touch ends where the release happened. A
// press of it again within the batch is no new press (it never came up for the game), though a
// touch that was cancelled meanwhile begins again. Events outside a batch go out at once.
#include <vector>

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
    // The releases kept back by the batch before go out first.
    void beginBatch();
    void endBatch();
    bool isTouching() const { return _touch != nullptr; }

private:
    Vec2 toGLPoints(const Vec2& framePixel) const;
    bool insideViewport(const Vec2& framePixel) const;
    void dispatchTouch(EventTouch::EventCode code);
    // A touch begins where the left button is down, unless one is under way or the cursor is
    // outside the view.
    void beginTouch();
    void dispatchMouse(EventMouse::MouseEventType type, int button, float scrollX = 0.0f, float scrollY = 0.0f);

    const GLView& _view;
    Vec2 _cursor;           // frame pixels from the top-left
    Touch* _touch = nullptr;  // retained while the left button holds a touch
    Vec2 _touchPixel;       // where the touch was last reported

    struct KeptRelease {
        int code;     // GLFW key or mouse button
        Vec2 pixel;   // the cursor at the release (buttons)
    };
    bool _inBatch = false;
    std::vector<int> _keysDownInBatch;      // GLFW keys pressed in the batch under way
    std::vector<int> _buttonsDownInBatch;   // GLFW mouse buttons pressed in the batch under way
    std::vector<KeptRelease> _keptKeys;     // releases for the start of the next batch
    std::vector<KeptRelease> _keptButtons;
};

}  // namespace fw
