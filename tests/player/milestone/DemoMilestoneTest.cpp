// The bundled demo, offscreen, through the player's own start-up in this process: the loading
// screen, the menu, the second screen and back (button and Escape), the 3D world with its scripts
// under physics (the crate landing on the block, the arrow keys, the kick), and the exit button;
// then, in a second run, the 2D level opened from the menu's "2D" button and played to its game
// over and into it again. Either run may come first: each starts from what a new process has
// (demotest::prepareRun).
#include "../fixtures/DemoLevelSession.h"
#include "../fixtures/DemoSession.h"

#include <cstdlib>

TEST(DemoMilestone, OffscreenLoadingScreenMenusAndExit)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    demotest::playDemo("milestone_offscreen");
}

TEST(DemoMilestone, OffscreenLevelPlayedToItsGameOver)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    demotest::playLevel("level_offscreen");
}
