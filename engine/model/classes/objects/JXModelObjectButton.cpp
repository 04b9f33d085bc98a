/*
 * Works out on which screen builds a button appears, from a countdown, a shown flag and the
 * interval setting, and whether touch emulation is active.
 */
#include "JXModelObjectButton.h"

#include "JXAttributeFloat.h"
#include "JXTruncate.h"

#include <limits>

void JXModelObjectButton::resetInterval()
{
    m_intervalCountdown = truncateTo<int>(getInterval());
    m_shown = false;
}

void JXModelObjectButton::countInterval()
{
    // Held at the lowest int: a button built that often stays on the negative side of its rule.
    if (m_intervalCountdown > std::numeric_limits<int>::min()) {
        --m_intervalCountdown;
    }
    m_shown = false;
}

bool JXModelObjectButton::isShownThisTime() const
{
    if (m_shown) {
        return false;
    }
    if (truncateTo<int>(getInterval()) <= 0) {
        return true;
    }
    // With an interval of 2, three counted builds leave 1, 0 and -1: shown, shown, hidden. "Hide
    // For Interval" reverses this.
    return isHideForInterval() ? m_intervalCountdown < 0 : m_intervalCountdown >= 0;
}

bool JXModelObjectButton::isTouchEmulationActive(float time, int state) const
{
    const JXAttributeFloat* emulation = getTouchEmulationAttribute();
    if (!emulation) {
        return false;
    }
    // A value of 0.25 plus a curve of 0.25 just counts as active.
    return emulation->getValue() + emulation->getAnimatedValue(time, state) >= 0.5f;
}
