/*
 * Builds a scene around a window-sized orthographic camera and draws the node tree once per
 * visible camera. Cameras are registered through addCamera and removeCamera, which only edit a
 * list; sorting waits until getCameras is next called. Each pass in render loads the projection
 * stack, visits the whole tree and then has the renderer draw what was gathered.
 */
#include "scene/Scene.h"

#include <algorithm>

#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"

namespace fw {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    const Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    _defaultCamera = Camera::createOrthographic(win.width, win.height, -1024.0f, 1024.0f);
    if (!_defaultCamera) return false;
    _defaultCamera->setCameraFlag(CameraFlag::DEFAULT);
    addChild(_defaultCamera);
    return true;
}

Scene::~Scene() = default;

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        // Equal depths keep the order they were added: depths 0, 1, 0 for A, B, C give A, C, B.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::addCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end()) return;
    _cameras.push_back(camera);
    _cameraOrderDirty = true;
}

void Scene::removeCamera(Camera* camera) {
    // Erasing leaves the rest in order, so no new sort is needed; an unknown camera changes
    // nothing.
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
}

void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections, unsigned int count) {
    Director* stack = Director::getInstance();
    const Mat4 identity = Mat4::IDENTITY;
    // Copy: a pass may add or remove cameras. The copy's storage is kept for the next frame (a
    // render nested in this one takes storage of its own).
    std::vector<Camera*> cameras;
    cameras.swap(_renderCameras);
    for (unsigned int eye = 0; eye < count; ++eye) {
        // Fetched again per eye, so a camera added during the first eye's passes is drawn from the
        // second eye on.
        const std::vector<Camera*>& all = getCameras();
        cameras.assign(all.begin(), all.end());
        for (Camera* camera : cameras) {
            if (!camera->isVisible()) continue;
            Camera::setVisitingCamera(camera);
            Mat4 viewProjection = camera->getViewProjectionMatrix();
            // Together with the next step this gives eyeProjection x viewProjection x
            // inverse(eyeTransform): a world point meets the inverse eye transform first.
            if (eyeTransforms) viewProjection = viewProjection * eyeTransforms[eye].getInversed();
            if (eyeProjections) viewProjection = eyeProjections[eye] * viewProjection;
            stack->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            stack->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, viewProjection);
            Camera::applyDefaultViewport();
            // glClear skips the depth buffer while depth writes are masked off. Colour is not
            // cleared here, so later cameras draw over earlier ones.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            visit(renderer, identity, 0);
            renderer->render();
            stack->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        }
    }
    cameras.clear();
    _renderCameras.swap(cameras);
    Camera::setVisitingCamera(nullptr);
}

}  // namespace fw
