#pragma once
// Frame driver without window or GL: a virtual clock that only moves when the loop waits, so
// every frame is exactly one animation interval long and runs are deterministic. It lets the
// loop run a given number of frames, then reports close.
#include <cstdint>

#include "app/FrameDriver.h"

namespace fw {

class HeadlessDriver : public FrameDriver {
public:
    // frameLimit < 0: no limit (until requestClose).
    explicit HeadlessDriver(int frameLimit = -1) : _frameLimit(frameLimit) {}

    int64_t nowNs() override { return _nowNs; }
    void sleepNs(int64_t ns) override;
    void pollEvents() override { ++_framesPolled; }
    void swapBuffers() override { ++_swaps; }
    bool shouldClose() override;
    void requestClose() override { _closeRequested = true; }

    int framesPolled() const { return _framesPolled; }
    int swaps() const { return _swaps; }

private:
    int _frameLimit;
    int _framesPolled = 0;
    int _swaps = 0;
    int64_t _nowNs = 0;
    bool _closeRequested = false;
};

}  // namespace fw
