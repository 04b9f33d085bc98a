/*
 * Keeps the touches a one-by-one listener has claimed, holding one reference to each from claim()
 * until dropClaim() or the destructor, so a claimed pointer stays valid in between.
 */
#include "input/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "input/Touch.h"

namespace fw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    for (Touch* touch : _claimedTouches) touch->release();
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // A second entry would take a second reference, while dropClaim() erases and releases only
    // one.
    if (hasClaimed(touch)) return;
    touch->retain();
    _claimedTouches.push_back(touch);
}

void EventListenerTouchOneByOne::dropClaim(Touch* touch) {
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    if (it == _claimedTouches.end()) return;
    _claimedTouches.erase(it);
    touch->release();
}

}  // namespace fw
