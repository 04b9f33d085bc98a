/*
 * Records touch positions: the first call sets start, previous and current alike, so getDelta() is
 * zero; later calls shift current to previous.
 */
#include "input/Touch.h"

#include "app/Director.h"

namespace fw {

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _viewHeight = Director::getInstance()->getWinSize().height;
    const Vec2 point(x, y);
    if (!_started) {
        _started = true;
        _startPoint = point;
        _previousPoint = point;
    } else {
        _previousPoint = _point;
    }
    _point = point;
}

}  // namespace fw
