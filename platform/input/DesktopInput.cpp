/*
 * Translates window-system reports into framework events and dispatches them on the spot.
 * cursorMoved stores the pointer's frame pixel in _cursor, and the button and scroll handlers,
 * which get no position of their own, read it from there. Presses made inside a batch are noted in
 * the "down in batch" lists; a release that finds its press there moves to a kept list, and
 * beginBatch replays it through the same handler. One Touch object, held in _touch, lives from the
 * left press to its end or cancellation. Positions turn into view points just before they are
 * sent, so stored ones stay in frame pixels.
 */
#include "input/DesktopInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Director.h"
#include "gl/GLView.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"

namespace fw {

namespace {

using KeyCode = EventKeyboard::KeyCode;

constexpr double kPixelLimit = 1.0e6;

// A window-system number as a position or offset: false when it is not finite.
bool sanePixel(double value, float* out) {
    // This test must come before the clamp: every comparison with a NaN is false, so std::clamp
    // would hand it through unchanged.
    if (!std::isfinite(value)) return false;
    *out = static_cast<float>(std::clamp(value, -kPixelLimit, kPixelLimit));
    return true;
}

KeyCode keyCodeOf(int code) { return static_cast<KeyCode>(code); }

// GLFW key -> framework key code; KEY_NONE for keys outside the table.
KeyCode keyCodeFromGLFW(int key) {
    // The offset carries over because letters are consecutive in both enumerations: GLFW_KEY_C is
    // GLFW_KEY_A + 2 and becomes KEY_A + 2. Digits and F1 to F12 rely on the same rule, so the
    // framework's codes in these ranges must stay in order.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return keyCodeOf(static_cast<int>(KeyCode::KEY_A) + key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return keyCodeOf(static_cast<int>(KeyCode::KEY_0) + key - GLFW_KEY_0);
    // Keypad digits share the codes of the main row, so a listener cannot tell the two apart. The
    // batch lists store GLFW's codes and still can.
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) {
        return keyCodeOf(static_cast<int>(KeyCode::KEY_0) + key - GLFW_KEY_KP_0);
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return keyCodeOf(static_cast<int>(KeyCode::KEY_F1) + key - GLFW_KEY_F1);
    switch (key) {
        case GLFW_KEY_SPACE: return KeyCode::KEY_SPACE;
        case GLFW_KEY_APOSTROPHE: return KeyCode::KEY_APOSTROPHE;
        case GLFW_KEY_COMMA: return KeyCode::KEY_COMMA;
        case GLFW_KEY_MINUS: return KeyCode::KEY_MINUS;
        case GLFW_KEY_PERIOD: return KeyCode::KEY_PERIOD;
        case GLFW_KEY_SLASH: return KeyCode::KEY_SLASH;
        case GLFW_KEY_SEMICOLON: return KeyCode::KEY_SEMICOLON;
        case GLFW_KEY_EQUAL: return KeyCode::KEY_EQUAL;
        case GLFW_KEY_LEFT_BRACKET: return KeyCode::KEY_LEFT_BRACKET;
        case GLFW_KEY_BACKSLASH: return KeyCode::KEY_BACK_SLASH;
        case GLFW_KEY_RIGHT_BRACKET: return KeyCode::KEY_RIGHT_BRACKET;
        case GLFW_KEY_GRAVE_ACCENT: return KeyCode::KEY_GRAVE;
        case GLFW_KEY_ESCAPE: return KeyCode::KEY_ESCAPE;
        case GLFW_KEY_ENTER: return KeyCode::KEY_ENTER;
        case GLFW_KEY_TAB: return KeyCode::KEY_TAB;
        case GLFW_KEY_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case GLFW_KEY_INSERT: return KeyCode::KEY_INSERT;
        case GLFW_KEY_DELETE: return KeyCode::KEY_DELETE;
        case GLFW_KEY_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case GLFW_KEY_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case GLFW_KEY_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case GLFW_KEY_UP: return KeyCode::KEY_UP_ARROW;
        case GLFW_KEY_PAGE_UP: return KeyCode::KEY_PG_UP;
        case GLFW_KEY_PAGE_DOWN: return KeyCode::KEY_PG_DOWN;
        case GLFW_KEY_HOME: return KeyCode::KEY_HOME;
        case GLFW_KEY_END: return KeyCode::KEY_END;
        case GLFW_KEY_CAPS_LOCK: return KeyCode::KEY_CAPS_LOCK;
        case GLFW_KEY_SCROLL_LOCK: return KeyCode::KEY_SCROLL_LOCK;
        case GLFW_KEY_NUM_LOCK: return KeyCode::KEY_NUM_LOCK;
        case GLFW_KEY_PRINT_SCREEN: return KeyCode::KEY_PRINT;
        case GLFW_KEY_PAUSE: return KeyCode::KEY_PAUSE;
        // Keypad decimal and keypad equal also fold into their main-keyboard codes, while the
        // other keypad operators and Enter have their own.
        case GLFW_KEY_KP_DECIMAL: return KeyCode::KEY_PERIOD;
        case GLFW_KEY_KP_DIVIDE: return KeyCode::KEY_KP_DIVIDE;
        case GLFW_KEY_KP_MULTIPLY: return KeyCode::KEY_KP_MULTIPLY;
        case GLFW_KEY_KP_SUBTRACT: return KeyCode::KEY_KP_MINUS;
        case GLFW_KEY_KP_ADD: return KeyCode::KEY_KP_PLUS;
        case GLFW_KEY_KP_ENTER: return KeyCode::KEY_KP_ENTER;
        case GLFW_KEY_KP_EQUAL: return KeyCode::KEY_EQUAL;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::KEY_SHIFT;
        case GLFW_KEY_RIGHT_SHIFT: return KeyCode::KEY_RIGHT_SHIFT;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::KEY_CTRL;
        case GLFW_KEY_RIGHT_CONTROL: return KeyCode::KEY_RIGHT_CTRL;
        case GLFW_KEY_LEFT_ALT: return KeyCode::KEY_ALT;
        case GLFW_KEY_RIGHT_ALT: return KeyCode::KEY_RIGHT_ALT;
        case GLFW_KEY_LEFT_SUPER:
        case GLFW_KEY_RIGHT_SUPER: return KeyCode::KEY_HYPER;
        case GLFW_KEY_MENU: return KeyCode::KEY_MENU;
        default: return KeyCode::KEY_NONE;
    }
}

// Test and removal in one step: the caller learns whether the code was noted, and a noted code is
// used up, so it matches one release at most.
bool takeOut(std::vector<int>& codes, int code) {
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found == codes.end()) return false;
    codes.erase(found);
    return true;
}

template <typename Kept>
bool takeOutKept(std::vector<Kept>& kept, int code) {
    const auto found = std::find_if(kept.begin(), kept.end(), [code](const Kept& k) { return k.code == code; });
    if (found == kept.end()) return false;
    kept.erase(found);
    return true;
}

// Null when there is no Director, for instance during shutdown; the dispatch functions then drop
// the event.
EventDispatcher* dispatcher() {
    Director* director = Director::peekInstance();
    return director ? director->getEventDispatcher() : nullptr;
}

}  // namespace

// A touch still held is released without a CANCELLED event. If listeners are to hear of its end,
// cancelTouch has to be called first.
DesktopInput::~DesktopInput() { safeRelease(_touch); }

// Frame pixels count down from the top, the viewport's origin and the resulting points up from the
// bottom, hence the flip of y. With a frame 600 high, a viewport origin of (20, 10) and a scale of
// 2, pixel (100, 200) becomes ((100 - 20) / 2, (600 - 200 - 10) / 2) = (40, 195).
Vec2 DesktopInput::toGLPoints(const Vec2& framePixel) const {
    const Rect& viewport = _view.getViewPortRect();
    const float frameHeight = _view.getFrameSize().height;
    return Vec2((framePixel.x - viewport.origin.x) / _view.getScaleX(),
                (frameHeight - framePixel.y - viewport.origin.y) / _view.getScaleY());
}

// Inside the part of the viewport that the frame shows (the viewport overflows the frame under
// NO_BORDER).
bool DesktopInput::insideViewport(const Vec2& framePixel) const {
    const Size& frame = _view.getFrameSize();
    const Rect& viewport = _view.getViewPortRect();
    // Flipping y also swaps which end of the range is open. Pixel y 0 in a frame 600 high gives
    // yUp 600, the top edge, which counts as inside; pixel y 600 gives 0, which does not. That is
    // why yUp is compared with > and <= while x uses >= and <.
    const float yUp = frame.height - framePixel.y;
    return framePixel.x >= 0.0f && framePixel.x < frame.width && framePixel.y >= 0.0f &&
           framePixel.y < frame.height && framePixel.x >= viewport.getMinX() && framePixel.x < viewport.getMaxX() &&
           yUp > viewport.getMinY() && yUp <= viewport.getMaxY();
}

// Sends _touch as the event's single touch, so callers set its position first and release it only
// afterwards.
void DesktopInput::dispatchTouch(EventTouch::EventCode code) {
    EventDispatcher* target = dispatcher();
    if (!target || !_touch) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({_touch});
    target->dispatchEvent(&event);
}

void DesktopInput::dispatchMouse(EventMouse::MouseEventType type, int button, float scrollX, float scrollY) {
    EventDispatcher* target = dispatcher();
    if (!target) return;
    EventMouse event(type);
    event.setMouseButton(button);
    const Vec2 point = toGLPoints(_cursor);
    event.setCursorPosition(point.x, point.y, Director::getInstance()->getWinSize().height);
    event.setScrollData(scrollX, scrollY);
    target->dispatchEvent(&event);
}

void DesktopInput::cursorMoved(double x, double y) {
    Vec2 pixel;
    // Both coordinates are checked before _cursor changes, so a report with one bad number leaves
    // the old position whole.
    if (!sanePixel(x, &pixel.x) || !sanePixel(y, &pixel.y)) return;
    _cursor = pixel;
    // While a left release is kept back, the touch is still alive for the game although the button
    // is already up. Moves in that time must not drag it along; they reach mouse listeners only.
    const bool touchReleased = std::any_of(_keptButtons.begin(), _keptButtons.end(),
                                           [](const KeptRelease& k) { return k.code == GLFW_MOUSE_BUTTON_LEFT; });
    if (_touch && pixel != _touchPixel && !touchReleased) {
        _touchPixel = pixel;
        const Vec2 point = toGLPoints(pixel);
        _touch->setTouchInfo(0, point.x, point.y);
        dispatchTouch(EventTouch::EventCode::MOVED);
    }
    dispatchMouse(EventMouse::MouseEventType::MOUSE_MOVE, EventMouse::BUTTON_UNSET);
}

void DesktopInput::mouseButton(int button, int action) {
    if (button < GLFW_MOUSE_BUTTON_1 || button > GLFW_MOUSE_BUTTON_LAST) return;
    if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
    const bool press = action == GLFW_PRESS;
    if (press) {
        // The kept release is thrown away, so the press simply goes on for the game. Down, up,
        // down, up within one batch sends one MOUSE_DOWN now and one MOUSE_UP at the start of the
        // next batch. The press is noted again so that the second release is kept back as well.
        if (takeOutKept(_keptButtons, button)) {
            // No new press for the mouse, which never saw the button up; but a touch that was
            // cancelled meanwhile (the window minimised and restored) begins again.
            if (_inBatch) _buttonsDownInBatch.push_back(button);
            if (button == GLFW_MOUSE_BUTTON_LEFT) beginTouch();
            return;
        }
        if (_inBatch) _buttonsDownInBatch.push_back(button);
    } else if (_inBatch && takeOut(_buttonsDownInBatch, button)) {
        _keptButtons.push_back({button, _cursor});
        return;
    }
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        if (press) {
            beginTouch();
        } else if (_touch) {
            // The touch can lag behind the cursor, since moves were withheld from it while a
            // release was kept. Press at (10, 10), release, move to (50, 10), press and release
            // again in one batch: no MOVED was sent, so the end itself carries (50, 10).
            if (_cursor != _touchPixel) {
                const Vec2 point = toGLPoints(_cursor);
                _touch->setTouchInfo(0, point.x, point.y);
            }
            dispatchTouch(EventTouch::EventCode::ENDED);
            safeRelease(_touch);
        }
    }
    dispatchMouse(press ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP, button);
}

void DesktopInput::beginTouch() {
    if (_touch || !insideViewport(_cursor)) return;
    _touch = new Touch();
    // Recording the start lets cursorMoved ignore a report of the same pixel, so no MOVED follows
    // without a real change.
    _touchPixel = _cursor;
    const Vec2 point = toGLPoints(_cursor);
    _touch->setTouchInfo(0, point.x, point.y);
    dispatchTouch(EventTouch::EventCode::BEGAN);
}

void DesktopInput::scrolled(double xOffset, double yOffset) {
    float dx = 0.0f;
    float dy = 0.0f;
    if (!sanePixel(xOffset, &dx) || !sanePixel(yOffset, &dy)) return;
    // The vertical sign is reversed on the way: a yOffset of 1 reaches listeners as -1.
    dispatchMouse(EventMouse::MouseEventType::MOUSE_SCROLL, EventMouse::BUTTON_UNSET, dx, -dy);
}

void DesktopInput::key(int glfwKey, int action) {
    if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
    // Unmapped keys leave here, before the batch bookkeeping, so neither their presses nor their
    // releases are ever noted.
    const KeyCode code = keyCodeFromGLFW(glfwKey);
    if (code == KeyCode::KEY_NONE) return;
    if (action == GLFW_PRESS) {
        if (takeOutKept(_keptKeys, glfwKey)) {
            if (_inBatch) _keysDownInBatch.push_back(glfwKey);
            return;
        }
        if (_inBatch) _keysDownInBatch.push_back(glfwKey);
    } else if (_inBatch && takeOut(_keysDownInBatch, glfwKey)) {
        _keptKeys.push_back({glfwKey, Vec2()});
        return;
    }
    EventDispatcher* target = dispatcher();
    if (!target) return;
    EventKeyboard event(code, action == GLFW_PRESS);
    target->dispatchEvent(&event);
}

void DesktopInput::beginBatch() {
    _inBatch = true;
    // These lists must be empty before the replay below. A code left in them would make key or
    // mouseButton take the replayed release for a new quick tap and keep it back for yet another
    // batch.
    _keysDownInBatch.clear();
    _buttonsDownInBatch.clear();
    // Taken out of the members first, because the handlers called below search and may change
    // those lists, also through listeners that feed input back in.
    const std::vector<KeptRelease> keys = std::exchange(_keptKeys, {});
    const std::vector<KeptRelease> buttons = std::exchange(_keptButtons, {});
    for (const KeptRelease& kept : keys) key(kept.code, GLFW_RELEASE);
    for (const KeptRelease& kept : buttons) {
        // The release at the place it happened; the pointer stays where it is now.
        const Vec2 now = _cursor;
        _cursor = kept.pixel;
        mouseButton(kept.code, GLFW_RELEASE);
        _cursor = now;
    }
}

// Kept releases stay where they are; the next beginBatch sends them.
void DesktopInput::endBatch() {
    _inBatch = false;
    _keysDownInBatch.clear();
    _buttonsDownInBatch.clear();
}

// Kept releases are not touched. If the left button's is among them, the next batch finds no touch
// to end and sends just the MOUSE_UP.
void DesktopInput::cancelTouch() {
    if (!_touch) return;
    dispatchTouch(EventTouch::EventCode::CANCELLED);
    safeRelease(_touch);
}

}  // namespace fw
