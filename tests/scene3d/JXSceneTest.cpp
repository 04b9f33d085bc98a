/*
 * Drives a root scene by hand to check its smoothed frame time and the way it refits cameras after
 * a window resize. Each test builds a RunningScene, which changes the director's window size for
 * its lifetime, and calls update itself, so no main loop runs. The resize test plants a marker
 * projection in several cameras and tells from its survival whether an update touched them.
 */
#include "JXEntityCameraCc.h"
#include "JXModelCamera.h"
#include "JXModelGeneralSettings.h"
#include "JXScene.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "scene/Camera.h"

#include <gtest/gtest.h>

namespace {

// A running root scene made at 1136 x 640 with a design size of 1136 x 640; the window size is
// restored at the end.
struct RunningScene {
    fw::Director* director = fw::Director::getInstance();
    // Initialisers run in declaration order, so director must stay above this member; the
    // constructor body changes the size only afterwards.
    fw::Size savedSize = director->getWinSize();
    JXScene* scene = nullptr;

    RunningScene()
    {
        director->setWinSize(fw::Size(1136.0f, 640.0f));
        JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
        scene = JXScene::create();
        scene->retain();
    }
    ~RunningScene()
    {
        scene->onExit();
        scene->release();
        // Frees the autoreleased nodes the test made before the next test starts.
        fw::AutoreleasePool::getInstance().clear();
        director->setWinSize(savedSize);
    }
    fw::Camera* addCamera(fw::CameraFlag flag)
    {
        fw::Camera* camera = fw::Camera::create();
        camera->setCameraFlag(flag);
        scene->addChild(camera);
        return camera;
    }
};

void expectSameMatrix(const fw::Mat4& a, const fw::Mat4& b)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-6f) << i;
}

}  // namespace

TEST(RootScene, SmoothedFrameTimeAndFps)
{
    RunningScene running;
    // The average is static and outlives a scene, so the expectation starts from whatever earlier
    // tests left in it.
    const float before = JXScene::getSmoothedFrameTime();
    running.scene->update(0.05f);
    EXPECT_NEAR(JXScene::getSmoothedFrameTime(), before * 0.9f + 0.005f, 1e-6f);
    if (before == 0.016f) {  // a process that starts with this test
        EXPECT_NEAR(JXScene::getSmoothedFrameTime(), 0.0194f, 1e-6f);
    }
    // Each step keeps nine tenths of the old error, so after 400 steps nothing measurable is left
    // of the 0.05 s frame.
    for (int i = 0; i < 400; ++i) running.scene->update(1.0f / 60.0f);
    EXPECT_NEAR(JXScene::getSmoothedFrameTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(running.scene->getFps(), 60.0f, 1e-3f);
}

TEST(RootScene, RefitsCamerasOnlyWhenTheWindowSizeChanges)
{
    RunningScene running;
    fw::Camera* ui = running.addCamera(fw::CameraFlag::USER2);
    fw::Camera* other = running.addCamera(fw::CameraFlag::USER3);
    auto* cameraEntity = JXEntityCameraCc::create(JXModelCamera::create(), nullptr);
    running.scene->addChild(cameraEntity);
    running.scene->onEnter();
    fw::Mat4 marker;
    marker.m[0] = 42.0f;
    fw::Camera* own = running.scene->getDefaultCamera();
    ASSERT_TRUE(own);
    own->setProjectionMatrix(marker);
    ui->setProjectionMatrix(marker);
    other->setProjectionMatrix(marker);
    cameraEntity->getCamera()->setProjectionMatrix(marker);

    running.scene->update(1.0f / 60.0f);
    expectSameMatrix(ui->getProjectionMatrix(), marker);
    expectSameMatrix(own->getProjectionMatrix(), marker);
    expectSameMatrix(cameraEntity->getCamera()->getProjectionMatrix(), marker);

    running.director->setWinSize(fw::Size(1280.0f, 720.0f));
    running.scene->update(1.0f / 60.0f);
    fw::Camera* reference = fw::Camera::create();
    // The 1136 x 640 design area stays centred in the larger window: (1280 - 1136) / 2 = 72 extra
    // on the left and right, (720 - 640) / 2 = 40 at the bottom and top.
    reference->initOrthographic(-72.0f, 1208.0f, -40.0f, 680.0f, -1000.0f, 1000.0f);
    expectSameMatrix(ui->getProjectionMatrix(), reference->getProjectionMatrix());
    // The scene's own camera (what a 2D level draws its world with) spans the window's points.
    reference->initOrthographic(1280.0f, 720.0f, -1024.0f, 1024.0f);
    expectSameMatrix(own->getProjectionMatrix(), reference->getProjectionMatrix());
    expectSameMatrix(other->getProjectionMatrix(), marker);
    // A new camera model's projection text is empty: orthographic over the window's pixels.
    reference->initOrthographic(-640.0f, 640.0f, -360.0f, 360.0f, 1.0f, 4000.0f);
    expectSameMatrix(cameraEntity->getCamera()->getProjectionMatrix(), reference->getProjectionMatrix());

    // The size is still 1280 x 720, so a second update must not refit again.
    cameraEntity->getCamera()->setProjectionMatrix(marker);
    running.scene->update(1.0f / 60.0f);
    expectSameMatrix(cameraEntity->getCamera()->getProjectionMatrix(), marker);
}
