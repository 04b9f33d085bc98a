// The bundled demo in a real window (under xvfb-run), through the player's own start-up in this
// process: the same sessions as the offscreen milestone tests (the menus and the 3D world, then
// the 2D level), read back from the window.
#include "../fixtures/DemoLevelSession.h"
#include "../fixtures/DemoSession.h"

#include <cstdlib>

namespace {

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace

TEST(DemoMilestoneWindow, LoadingScreenMenusAndExitInAWindow)
{
    if (!hasDisplay()) {
        GTEST_SKIP() << "no X display";
    }
    ::setenv("JX_GL_DRIVER", "window", 1);
    demotest::playDemo("milestone_window");
}

TEST(DemoMilestoneWindow, LevelPlayedToItsGameOverInAWindow)
{
    if (!hasDisplay()) {
        GTEST_SKIP() << "no X display";
    }
    ::setenv("JX_GL_DRIVER", "window", 1);
    demotest::playLevel("level_window");
}
