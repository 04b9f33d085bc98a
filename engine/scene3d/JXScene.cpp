/*
 * Drives the root scene through a frame: update refits the cameras, smooths the frame time and
 * then updates the node tree, while render runs between the profiler's start and finish marks. The
 * smoothed time is shared by the whole process and so carries over when one root scene replaces
 * another; the window size and the frames per second are kept per scene.
 */
#include "JXScene.h"

#include "JXEntityCameraCc.h"
#include "JXModelGeneralSettings.h"
#include "JXSceneFrameProfiler.h"
#include "app/Director.h"
#include "scene/Camera.h"

namespace {

// Starts above zero, so the division in update has a usable divisor even when the first dt is 0
// (the value is then 0.0144).
float smoothedFrameTime = 0.016f;

void fitDesignArea(fw::Camera* camera, const fw::Size& window)
{
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    // A window 1200 wide with a design 1000 wide gives dx = 100 and a view from -100 to 1100. A
    // window smaller than the design gives a negative dx and crops both sides equally.
    const float dx = (window.width - design.width) * 0.5f;
    const float dy = (window.height - design.height) * 0.5f;
    camera->initOrthographic(-dx, window.width - dx, -dy, window.height - dy, -1000.0f, 1000.0f);
}

}  // namespace

JXScene::JXScene() : m_windowSize(fw::Director::getInstance()->getWinSize()) {}

JXScene::~JXScene() = default;

JXScene* JXScene::create()
{
    auto* scene = new JXScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

float JXScene::getSmoothedFrameTime() { return smoothedFrameTime; }

void JXScene::update(float dt)
{
    refitCameras();
    // A frame of 0.026 s after a smoothed 0.016 gives 0.017: one slow frame moves the value by a
    // tenth of the difference.
    smoothedFrameTime = smoothedFrameTime * 0.9f + dt * 0.1f;
    m_fps = 1.0f / smoothedFrameTime;
    fw::Scene::update(dt);
}

void JXScene::render(fw::Renderer* renderer, const fw::Mat4* eyeTransforms, const fw::Mat4* eyeProjections,
                     unsigned int count)
{
    sceneFrameProfiler::startRender();
    fw::Scene::render(renderer, eyeTransforms, eyeProjections, count);
    sceneFrameProfiler::finishRender();
}

void JXScene::refitCameras()
{
    const fw::Size window = fw::Director::getInstance()->getWinSize();
    if (window.width == m_windowSize.width && window.height == m_windowSize.height) {
        return;
    }
    m_windowSize = window;
    // The scene's own camera spans the window's points, as the scene made it: a 2D level draws
    // its world with it.
    if (fw::Camera* own = getDefaultCamera()) {
        own->initOrthographic(window.width, window.height, -1024.0f, 1024.0f);
    }
    for (fw::Camera* camera : getCameras()) {
        switch (camera->getCameraFlag()) {
        case fw::CameraFlag::USER1: {
            fw::Node* parent = camera->getParent();
            // A camera without a parent or grandparent gives a null cast here and keeps its
            // projection.
            if (auto* entity = dynamic_cast<JXEntityCameraCc*>(parent ? parent->getParent() : nullptr)) {
                entity->rebuildProjection();
            }
            break;
        }
        case fw::CameraFlag::USER2:
            fitDesignArea(camera, window);
            break;
        default:
            break;
        }
    }
}
