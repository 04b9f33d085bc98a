// The storage thread in the offscreen view's context (EGL): pictures as the main thread makes them,
// and a close during the driver's call given up at once.
#include <gtest/gtest.h>

#include "platform/fixtures/GLTestSupport.h"
#include "platform/fixtures/TextureStorageChecks.h"

TEST(TextureStorage, MakesThePicturesOfTheOffscreenViewAndGivesThemUpAtACloseDuringTheDriversCall)
{
    if (!fwtest::offscreenView(16, 16)) GTEST_SKIP() << "no EGL offscreen context";
    fwtest::expectTheStorageThreadToServeTheView();
}
