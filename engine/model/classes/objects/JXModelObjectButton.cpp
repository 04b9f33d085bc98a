#include "JXModelObjectButton.h"

#include "JXAttributeFloat.h"

void JXModelObjectButton::resetInterval()
{
    m_intervalCountdown = static_cast<int>(getInterval());
    m_shown = false;
}

void JXModelObjectButton::countInterval()
{
    --m_intervalCountdown;
    m_shown = false;
}

bool JXModelObjectButton::isShownThisTime() const
{
    if (m_shown) {
        return false;
    }
    if (static_cast<int>(getInterval()) <= 0) {
        return true;
    }
    return isHideForInterval() ? m_intervalCountdown < 0 : m_intervalCountdown >= 0;
}

bool JXModelObjectButton::isTouchEmulationActive(float time, int state) const
{
    const JXAttributeFloat* emulation = getTouchEmulationAttribute();
    if (!emulation) {
        return false;
    }
    return emulation->getValue() + emulation->getAnimatedValue(time, state) >= 0.5f;
}
