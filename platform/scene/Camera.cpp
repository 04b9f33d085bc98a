/*
 * Builds the camera's projection, derives its view from the node's place in the tree, and converts
 * between world and window points. Making a camera the visiting one takes a snapshot of its view
 * and frustum. Depth and visibility tests read that snapshot while it holds and compute fresh
 * matrices otherwise. The camera joins its Scene on enter and leaves it on exit.
 */
#include "scene/Camera.h"

#include <cmath>

#include "app/Director.h"
#include "gl/GLHeaders.h"
#include "scene/Scene.h"

namespace fw {

Camera* Camera::_visitingCamera = nullptr;
Rect Camera::_defaultViewport;

namespace {

// Init runs before autorelease, so a camera whose init fails is deleted directly and the caller
// gets null.
template <typename Init>
Camera* makeCamera(Camera* camera, Init init) {
    if (!init(camera)) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

}  // namespace

Camera* Camera::create() {
    return makeCamera(new Camera(), [](Camera* c) { return c->initDefault(); });
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    return makeCamera(new Camera(), [=](Camera* c) { return c->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane); });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return makeCamera(new Camera(), [=](Camera* c) { return c->initOrthographic(zoomX, zoomY, nearPlane, farPlane); });
}

bool Camera::initDefault() {
    const Size win = Director::getInstance()->getWinSize();
    // 1.1566 is close to 2 * tan(30 degrees) = 1.1547, so at this distance a 60 degree view spans
    // about the window height. A height of 640 puts the camera at about 553.
    const float zeye = win.height / 1.1566f;
    // The far plane lies half a window height behind z = 0: for a height of 640, about 553 + 320 =
    // 873 from the camera.
    initPerspective(60.0f, win.width / win.height, 10.0f, zeye + win.height / 2.0f);
    setPosition3D(Vec3(win.width / 2.0f, win.height / 2.0f, zeye));
    // Looking down -z at the window centre: no rotation needed.
    return true;
}

void Camera::setVisitingCamera(Camera* camera) {
    if (_visitingCamera) _visitingCamera->_passMatricesTaken = false;
    _visitingCamera = camera;
    if (!camera) return;
    // The frustum below is built from this same copy of the view, so the depth and visibility
    // tests of one pass agree.
    camera->_passView = camera->getViewMatrix();
    camera->_passFrustum.initFrustum(camera->_projection * camera->_passView);
    camera->_passMatricesTaken = true;
}

void Camera::setProjectionMatrix(const Mat4& projection) {
    _projection = projection;
    // The snapshot's frustum came from the old projection. The tests compute from current matrices
    // until this camera is made the visiting one again.
    _passMatricesTaken = false;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _type = Type::PERSPECTIVE;
    _passMatricesTaken = false;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return initOrthographic(0.0f, zoomX, 0.0f, zoomY, nearPlane, farPlane);
}

bool Camera::initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    _type = Type::ORTHOGRAPHIC;
    _passMatricesTaken = false;
    Mat4::createOrthographicOffCenter(left, right, bottom, top, nearPlane, farPlane, &_projection);
    return true;
}

Mat4 Camera::getViewMatrix() const { return getNodeToWorldTransform().getInversed(); }

Mat4 Camera::getViewProjectionMatrix() const { return _projection * getViewMatrix(); }

void Camera::setDepth(int depth) {
    if (_depth == depth) return;
    _depth = depth;
    if (Scene* scene = getScene()) scene->setCameraOrderDirty();
}

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size win = Director::getInstance()->getWinSize();
    Vec4 clip = getViewProjectionMatrix() * Vec4(src.x, src.y, src.z, 1.0f);
    // Clip coordinates become -1..1 by dividing by w; a w of 0 skips the division.
    if (clip.w != 0.0f) {
        clip.x /= clip.w;
        clip.y /= clip.w;
    }
    // Maps -1..1 to the window: with a width of 960, x = 0.5 gives 1.5 * 0.5 * 960 = 720.
    return Vec2((clip.x + 1.0f) * 0.5f * win.width, (clip.y + 1.0f) * 0.5f * win.height);
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    const Size win = Director::getInstance()->getWinSize();
    // The reverse of projectGL's mapping, with depth 0..1 spread to -1..1, so 0.25 becomes -0.5.
    const Vec4 ndc(2.0f * src.x / win.width - 1.0f, 2.0f * src.y / win.height - 1.0f, 2.0f * src.z - 1.0f, 1.0f);
    Vec4 world = getViewProjectionMatrix().getInversed() * ndc;
    if (world.w != 0.0f) {
        world.x /= world.w;
        world.y /= world.w;
        world.z /= world.w;
    }
    return Vec3(world.x, world.y, world.z);
}

float Camera::getDepthInView(const Mat4& transform) const {
    const Mat4 view = passMatricesCurrent() ? _passView : getViewMatrix();
    Vec3 p(transform.m[12], transform.m[13], transform.m[14]);
    view.transformPoint(&p);
    // The camera looks down -z, so points in front have a negative view z, and the sign is turned
    // to give a positive distance.
    return -p.z;
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (!aabb) return true;
    if (passMatricesCurrent()) return !_passFrustum.isOutOfFrustum(*aabb);
    const Frustum frustum(getViewProjectionMatrix());
    return !frustum.isOutOfFrustum(*aabb);
}

Camera::~Camera() {
    // Keeps the static pointer from outliving the camera it points to.
    if (_visitingCamera == this) _visitingCamera = nullptr;
}

void Camera::onEnter() {
    Node::onEnter();
    if (Scene* scene = getScene()) scene->addCamera(this);
}

void Camera::onExit() {
    // Must run while the parent link is still set, since getScene climbs the parents to find the
    // scene.
    if (Scene* scene = getScene()) scene->removeCamera(this);
    Node::onExit();
}

void Camera::applyDefaultViewport() {
    glViewport(static_cast<GLint>(_defaultViewport.origin.x), static_cast<GLint>(_defaultViewport.origin.y),
               static_cast<GLsizei>(_defaultViewport.size.width), static_cast<GLsizei>(_defaultViewport.size.height));
}

}  // namespace fw
