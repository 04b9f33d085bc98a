/*
 * Connects the Director to the scene graph: install registers the host, the draw hook and the
 * per-frame action update, and the other methods carry a scene through retain, enter, draw, exit
 * and release.
 */
#include "scene/SceneGraphHost.h"

#include "actions/ActionManager.h"
#include "app/Director.h"
#include "gl/GLView.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace fw {

void SceneGraphHost::install() {
    // Static because the Director is given its address; a repeated install reuses the same object.
    static SceneGraphHost host;
    Director* director = Director::getInstance();
    director->setSceneHost(&host);
    director->setRenderHook(&SceneGraphHost::drawScene);
    ActionManager* actions = ActionManager::getInstance();
    director->getScheduler()->schedulePerFrame([actions](float dt) { actions->update(dt); }, actions,
                                               Scheduler::PRIORITY_SYSTEM, false);
    // Scene::init sizes the scene and its default camera from this value, so it has to be set
    // before scenes are created.
    if (GLView* view = director->getOpenGLView()) director->setWinSize(view->getWinSize());
}

void SceneGraphHost::retainScene(Scene* scene) { scene->retain(); }

void SceneGraphHost::releaseScene(Scene* scene) { scene->release(); }

void SceneGraphHost::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void SceneGraphHost::exitScene(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void SceneGraphHost::drawScene(Scene* scene) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady()) return;
    Renderer* renderer = Renderer::getInstance();
    view->bindDefaultFramebuffer();
    renderer->clearDrawStats();
    Camera::applyDefaultViewport();
    // Runs once per frame, ahead of all cameras, and also with a null scene, which leaves a
    // cleared frame.
    renderer->clear();
    if (scene) scene->render(renderer);
}

}  // namespace fw
