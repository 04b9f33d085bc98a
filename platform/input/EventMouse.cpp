/*
 * Stores the cursor together with the window height that getLocationInView() needs to flip y.
 */
#include "input/EventMouse.h"

namespace fw {

void EventMouse::setCursorPosition(float x, float y, float windowHeight) {
    _x = x;
    _y = y;
    _windowHeight = windowHeight;
}

}  // namespace fw
