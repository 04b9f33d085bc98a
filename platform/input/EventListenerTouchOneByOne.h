#pragma once
// Touches one at a time. onTouchBegan returning true claims the touch: its moves, end and cancel
// then reach this listener (and only the listeners that claimed it). A claimer that swallows
// hides the touch from every listener after it. Swallowing is off by default, so listeners of
// equal priority all see a touch. onTouchCancelled may stay unset: a cancelled touch then reaches
// nothing here, and the claim is simply dropped.
#include <functional>
#include <vector>

#include "input/EventListener.h"

namespace fw {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    using TouchBeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    TouchBeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool hasClaimed(const Touch* touch) const;
    void claim(Touch* touch);
    void dropClaim(Touch* touch);

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;  // retained until the touch ends
};

}  // namespace fw
