#pragma once
// The frame driver of a real view: the steady clock, real sleeps, the view's event poll and buffer
// swap, and its close flag. While it is the driver, minimising the window sends the application
// to the background and restoring it brings it back to the foreground.
#include <cstdint>

#include "app/FrameDriver.h"

namespace fw {

class GLView;

class WindowDriver : public FrameDriver {
public:
    // The view is retained while the driver exists.
    explicit WindowDriver(GLView* view);
    ~WindowDriver() override;

    int64_t nowNs() override;
    void sleepNs(int64_t ns) override;
    void pollEvents() override;
    void pollCloseOnly() override;
    void swapBuffers() override;
    bool shouldClose() override;
    void requestClose() override;

private:
    GLView* _view;
};

}  // namespace fw
