#pragma once
// The one Director: owns the scheduler, holds the running scene and runs the frame.
//
// mainLoop(), once per frame:
//  1. a scene switch queued by runWithScene/replaceScene since the last frame's step 1;
//  2. the scheduler's update with dt;
//  3. the render hook with the running scene (graphics installs it);
//  4. swapBuffers on the frame driver;
//  5. the autorelease pool is drained.
// Steps 1 to 4 are skipped while the animation is stopped; step 5 always runs.
// dt is the time since the previous frame on the frame driver's clock: 0 on the first frame and
// on the first frame after startAnimation, never clamped.
//
// Scenes are only declared here; the scene graph defines Scene and installs a SceneHost that
// retains, enters, exits and releases them.
#include <functional>
#include <memory>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Scheduler.h"
#include "app/SceneHost.h"
#include "base/Mat4.h"
#include "base/Size.h"
#include "base/Vec2.h"

namespace fw {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;

enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW = 0, MATRIX_STACK_PROJECTION, MATRIX_STACK_TEXTURE };

class Director {
public:
    using RenderHook = std::function<void(Scene* runningScene)>;

    static Director* getInstance();
    // The Director when it exists, null after end() has taken effect.
    static Director* peekInstance();

    // Non-owning. Connects the scene graph (scene host, render hook, action manager) and takes the
    // view's window size; the view keeps it current when its frame or design size changes.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }
    // Non-owning; must outlive the loop that uses it.
    void setFrameDriver(FrameDriver* driver) { _driver = driver; }
    FrameDriver* getFrameDriver() const { return _driver; }
    // Non-owning.
    void setSceneHost(SceneHost* host) { _sceneHost = host; }
    SceneHost* getSceneHost() const { return _sceneHost; }
    void setRenderHook(RenderHook hook) { _renderHook = std::move(hook); }

    // Seconds per frame; 1/60 (0.016666668) by default.
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return _animationInterval; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _animating; }

    // Both take effect at the start (step 1) of the next frame, also when asked for during a
    // frame's updates; the old scene is exited and released there.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    // Touches, mouse, keys and acceleration go to listeners through it (input/EventDispatcher.h).
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // Design size in points; without a view, the size set with setWinSize (1136 x 640 at start).
    const Size& getWinSize() const { return _winSize; }
    void setWinSize(const Size& size) { _winSize = size; }
    // The window size times the content scale (1.0), not the frame size.
    Size getWinSizeInPixels() const { return _winSize * getContentScaleFactor(); }
    // From the view's resolution policy (the window size and the origin without a view).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Renderer* getRenderer() const;
    ActionManager* getActionManager() const;
    float getContentScaleFactor() const { return 1.0f; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

    // One frame with dt from the frame driver's clock (the system clock without a driver).
    void mainLoop();
    // One frame with the given dt.
    void mainLoop(float dt);
    // Ends the Director at the next mainLoop: the running scene is exited and released, the
    // scheduler emptied, the pool drained and the instance deleted.
    void end() { _purgeNextLoop = true; }

    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();

private:
    Director();
    ~Director();
    void setNextScene();
    void purgeDirector();
    int64_t clockNs() const;
    std::vector<Mat4>& stack(MATRIX_STACK_TYPE type) { return _matrixStacks[static_cast<int>(type)]; }

    std::unique_ptr<Scheduler> _scheduler;
    // Declared after the scheduler and destroyed before it; the scenes released by the destructor
    // still find it (their nodes remove their listeners).
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView* _openGLView = nullptr;
    FrameDriver* _driver = nullptr;
    SceneHost* _sceneHost = nullptr;
    RenderHook _renderHook;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    bool _nextDeltaTimeZero = true;
    bool _animating = true;
    bool _purgeNextLoop = false;
    int64_t _lastFrameNs = 0;
    unsigned int _totalFrames = 0;
    Size _winSize{1136.0f, 640.0f};
    std::vector<Mat4> _matrixStacks[3];
};

}  // namespace fw
