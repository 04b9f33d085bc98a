#include "JXComponentStandIns.h"

void JXComponentMove::setMoving(bool moving, bool keepCurrentVelocity)
{
    (void)keepCurrentVelocity;
    m_moving = moving;
}

JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>&)
{
    return nullptr;
}
