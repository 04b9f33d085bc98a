#pragma once
// A looped 3D animation that can end: the framework's forever action, except that when another
// animation has taken the sprite over (the inner Animate3D fading out) and the fade has run out,
// the loop ends instead of restarting: the action is stopped on its target and reports done, so
// that its owner can drop it. Otherwise the inner action restarts as the framework's forever
// action restarts it, carrying the time it overran.
#include "actions/RepeatForever.h"

class JXAnimateForever : public fw::RepeatForever {
public:
    // Autoreleased; null when the framework refuses the inner action.
    static JXAnimateForever* create(fw::ActionInterval* action);

    bool isDone() const override { return m_done; }
    void step(float dt) override;

protected:
    JXAnimateForever() = default;

private:
    void restartInnerAction();

    bool m_done = false;
};
