#pragma once
// The root scene the game runs: every screen (the loading screen, UI screens, 3D game screens)
// sits in one. It keeps the frame time smoothed over all root scenes, the frames per second
// derived from it, and refits its cameras when the window size changes. Main thread only.
#include "base/Size.h"
#include "scene/Scene.h"

class JXScene : public fw::Scene {
public:
    // Initialised and autoreleased; null when the framework's init fails. The caller schedules
    // its update.
    static JXScene* create();
    ~JXScene() override;

    // dt in seconds.
    void update(float dt) override;
    void render(fw::Renderer* renderer, const fw::Mat4* eyeTransforms, const fw::Mat4* eyeProjections,
                unsigned int count) override;
    using fw::Scene::render;

    // Nothing while Director::getWinSize is unchanged. Otherwise the scene's own default camera
    // is made orthographic over the window again, a USER1 camera below a camera entity (its
    // parent's parent) has that entity rebuild its projection, and a USER2 camera gets an
    // orthographic projection of the design size centred in the window.
    void refitCameras();

    float getFps() const { return m_fps; }
    // Seconds, shared by every root scene; 0.016 at start.
    static float getSmoothedFrameTime();

protected:
    JXScene();

private:
    fw::Size m_windowSize;
    float m_fps = 0.0f;
};
