#pragma once
#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace fw {

// Moves the target in a straight line from its position at start to the given one.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo() = default;

    Vec2 _endPosition;
    Vec2 _startPosition;
};

}  // namespace fw
