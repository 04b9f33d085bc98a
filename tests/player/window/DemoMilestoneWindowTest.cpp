// The bundled demo in a real window (under xvfb-run), through the player's own start-up in this
// process: the same session as the offscreen milestone test, read back from the window.
#include "../fixtures/DemoSession.h"

#include <cstdlib>

TEST(DemoMilestoneWindow, LoadingScreenMenusAndExitInAWindow)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        GTEST_SKIP() << "no X display";
    }
    ::setenv("JX_GL_DRIVER", "window", 1);
    demotest::playDemo("milestone_window");
}
