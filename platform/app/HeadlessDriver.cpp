/*
 * Advances the virtual clock and ends the loop on request or at the frame limit.
 */
#include "app/HeadlessDriver.h"

namespace fw {

void HeadlessDriver::sleepNs(int64_t ns) {
    if (ns > 0) _nowNs += ns;
}

bool HeadlessDriver::shouldClose() {
    return _closeRequested || (_frameLimit >= 0 && _framesPolled >= _frameLimit);
}

}  // namespace fw
