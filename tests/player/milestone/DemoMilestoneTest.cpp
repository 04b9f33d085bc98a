// The bundled demo, offscreen, through the player's own start-up in this process: the loading
// screen, the menu, the second screen and back (button and Escape), the 3D world with its scripts
// under physics (the crate landing on the block, the arrow keys, the kick), and the exit button.
#include "../fixtures/DemoSession.h"

#include <cstdlib>

TEST(DemoMilestone, OffscreenLoadingScreenMenusAndExit)
{
    ::setenv("JX_GL_DRIVER", "offscreen", 1);
    demotest::playDemo("milestone_offscreen");
}
