// The storage thread in a window's context (GLX through GLFW, the thread's context a hidden
// window's): pictures as the main thread makes them, and a close during the driver's call given up
// at once. The window's end waits for the storage thread and lets its context go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLViewImpl.h"
#include "platform/fixtures/TextureStorageChecks.h"

TEST(TextureStorageWindow, MakesThePicturesOfAWindowAndGivesThemUpAtACloseDuringTheDriversCall)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    fw::GLViewImpl* view = fw::GLViewImpl::createWithRect("Storage Thread", fw::Rect(0, 0, 64, 64));
    ASSERT_NE(view, nullptr);
    view->retain();
    fw::Director* director = fw::Director::getInstance();
    director->setOpenGLView(view);
    fwtest::expectTheStorageThreadToServeTheView();
    director->setOpenGLView(nullptr);
    view->end();
    view->release();
    fw::AutoreleasePool::getInstance().clear();
}
