#pragma once
// One finger (here: the left mouse button, id 0) from press to release. Locations are GL points of
// the Director's window size, origin bottom-left, y up; the "InView" forms are the same points
// counted from the top-left, y down (x, window height - y), with the window height of the moment
// the location was recorded.
#include "base/Ref.h"
#include "base/Vec2.h"

namespace fw {

class Touch : public Ref {
public:
    // How a Layer receives touches.
    enum class DispatchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

    Touch() = default;

    // Records a new location in GL points. The first call also sets the start and previous
    // locations; later calls move the current one to previous.
    void setTouchInfo(int id, float x, float y);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previousPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    // location - previous location.
    Vec2 getDelta() const { return _point - _previousPoint; }
    Vec2 getLocationInView() const { return toView(_point); }
    Vec2 getPreviousLocationInView() const { return toView(_previousPoint); }
    Vec2 getStartLocationInView() const { return toView(_startPoint); }

private:
    Vec2 toView(const Vec2& p) const { return Vec2(p.x, _viewHeight - p.y); }

    int _id = 0;
    bool _started = false;
    float _viewHeight = 0.0f;
    Vec2 _point;
    Vec2 _previousPoint;
    Vec2 _startPoint;
};

}  // namespace fw
