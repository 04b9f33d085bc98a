#include "JXModelObjectEventObserver.h"

fw::Size JXModelObjectEventObserver::getContentSize(float time) const
{
    (void)time;
    return fw::Size(60.0f, 60.0f);
}
