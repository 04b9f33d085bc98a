/*
 * Runs the frame and owns the switch between scenes. A requested scene waits in _nextScene until
 * an animated frame begins, then becomes _runningScene; the reference taken when it was queued
 * moves along with it. The instance is created on first use and deletes itself in the frame after
 * end(), so pointers to it must not be kept past that point. The matrix stacks are separate state,
 * and each keeps at least one entry.
 */
#include "app/Director.h"

#include <cassert>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Clock.h"
#include "gl/GLView.h"
#include "input/EventDispatcher.h"
#include "renderer/Renderer.h"
#include "renderer/TextureStorage.h"
#include "scene/SceneGraphHost.h"

namespace fw {
namespace {

Director* g_director = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

Director::Director() : _scheduler(std::make_unique<Scheduler>()), _eventDispatcher(std::make_unique<EventDispatcher>()) {
    resetMatrixStack();
}

void Director::setOpenGLView(GLView* view) {
    _openGLView = view;
    if (view) {
        _winSize = view->getWinSize();
        SceneGraphHost::install();
    }
}

Renderer* Director::getRenderer() const { return Renderer::getInstance(); }

ActionManager* Director::getActionManager() const { return ActionManager::getInstance(); }

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : _winSize; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

// After purgeDirector both scene pointers are null, so this body then releases nothing a second
// time. It runs before the members are destroyed, so exiting scenes can still reach the scheduler.
Director::~Director() {
    if (_sceneHost) {
        if (_nextScene) _sceneHost->releaseScene(_nextScene);
        if (_runningScene) {
            _sceneHost->exitScene(_runningScene);
            _sceneHost->releaseScene(_runningScene);
        }
    }
    if (g_director == this) g_director = nullptr;
}

void Director::setAnimationInterval(float interval) {
    assert(interval > 0.0f);
    _animationInterval = interval;
}

void Director::startAnimation() {
    _animating = true;
    // Makes the next clocked frame report a dt of 0, so the time spent stopped does not reach the
    // updates as one large step.
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation() { _animating = false; }

void Director::runWithScene(Scene* scene) {
    assert(scene && !_runningScene && "runWithScene needs a scene and no running one");
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    // Queuing the same scene twice must not retain it twice, since the switch passes on only one
    // reference.
    if (scene == _nextScene) return;
    if (_sceneHost) {
        _sceneHost->retainScene(scene);
        // The scene displaced here was queued but never entered through this request, so it is
        // released without an exit.
        if (_nextScene) _sceneHost->releaseScene(_nextScene);
    }
    _nextScene = scene;
}

// The old scene is exited and released before the new one is entered. Both pointers are already
// updated by then, so getRunningScene returns the new scene during the old one's exit, and a
// replaceScene call made from either callback queues for a later frame.
void Director::setNextScene() {
    Scene* previous = _runningScene;
    _runningScene = _nextScene;
    _nextScene = nullptr;
    if (!_sceneHost) return;
    if (previous) {
        _sceneHost->exitScene(previous);
        _sceneHost->releaseScene(previous);
    }
    if (_runningScene) _sceneHost->enterScene(_runningScene);
}

int64_t Director::clockNs() const { return _driver ? _driver->nowNs() : Clock::steadyNs(); }

void Director::mainLoop() {
    const int64_t now = clockNs();
    float dt = 0.0f;
    if (_nextDeltaTimeZero) {
        _nextDeltaTimeZero = false;
    } else {
        // The subtraction is done on whole nanoseconds and divided as a double. Converting the
        // clock values to float first would lose the small difference between two large numbers.
        dt = static_cast<float>(static_cast<double>(now - _lastFrameNs) / 1e9);
    }
    _lastFrameNs = now;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    // Tested before _animating, so end() also works while the animation is stopped. The return is
    // required because the instance no longer exists after the purge.
    if (_purgeNextLoop) {
        purgeDirector();
        return;
    }
    if (_animating) {
        _deltaTime = dt;
        // A switch asked for during the last frame (from an update, an action or an event) takes
        // effect before anything of this one: the old scene has had its last update and drawing,
        // the new one gets its first update after its onEnter.
        if (_nextScene) setNextScene();
        _scheduler->update(dt);
        // A texture given up at a close may leave the driver making its storage on the storage
        // thread, holding the lock of every texture: a draw would wait for it. The loop ends
        // after this frame, so it goes undrawn.
        if (_renderHook && !TextureStorage::driverBusy()) _renderHook(_runningScene);
        if (_driver) _driver->swapBuffers();
        ++_totalFrames;
    }
    // Cleared last, so objects autoreleased during the updates or the drawing stay alive until the
    // frame is over.
    AutoreleasePool::getInstance().clear();
}

void Director::purgeDirector() {
    _scheduler->unscheduleAll();
    if (_sceneHost) {
        if (_nextScene) _sceneHost->releaseScene(_nextScene);
        if (_runningScene) {
            _sceneHost->exitScene(_runningScene);
            _sceneHost->releaseScene(_runningScene);
        }
    }
    // Cleared before the delete, because the destructor would otherwise exit and release the same
    // scenes again.
    _nextScene = nullptr;
    _runningScene = nullptr;
    AutoreleasePool::getInstance().clear();
    delete this;
}

void Director::resetMatrixStack() {
    for (auto& s : _matrixStacks) {
        s.clear();
        s.push_back(Mat4::IDENTITY);
    }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stack(type);
    // Duplicating the top lets the caller multiply into the copy and get the former matrix back
    // with popMatrix.
    s.push_back(s.back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stack(type);
    assert(s.size() > 1 && "matrix stack underflow");
    // The bottom entry stays even where assert is compiled out, since the other matrix methods
    // call back(), which is undefined on an empty vector.
    if (s.size() > 1) s.pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { stack(type).back().setIdentity(); }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() = mat; }

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back().multiply(mat); }

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const { return _matrixStacks[static_cast<int>(type)].back(); }

}  // namespace fw
