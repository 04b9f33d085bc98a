/*
 * Reports a fixed 30 x 30 content size, whatever the time.
 */
#include "JXModelObjectPath.h"

fw::Size JXModelObjectPath::getContentSize(float time) const
{
    (void)time;
    return fw::Size(30.0f, 30.0f);
}
