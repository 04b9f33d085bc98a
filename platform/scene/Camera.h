#pragma once
// A camera node. View = inverse(node-to-world); view-projection = projection x view. A camera
// registers with its Scene when it enters and leaves when it exits; the Scene renders one pass per
// visible camera in ascending depth (ties in registration order).
#include "base/AABB.h"
#include "base/Frustum.h"
#include "base/Mat4.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "scene/CameraFlag.h"
#include "scene/Node.h"

namespace fw {

class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // Perspective camera with a field of view of 60 degrees placed so that z = 0 maps 1:1 to
    // points of the window.
    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // Box (0, zoomX, 0, zoomY, near, far).
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    bool initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Type getType() const { return _type; }
    const Mat4& getProjectionMatrix() const { return _projection; }
    void setProjectionMatrix(const Mat4& projection);
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    void setDepth(int depth);
    int getDepth() const { return _depth; }

    // World point -> GL points of the window (origin bottom left).
    Vec2 projectGL(const Vec3& src) const;
    // (x, y) in GL points, z in [0, 1] (near to far) -> world point.
    Vec3 unprojectGL(const Vec3& src) const;
    // Distance in front of the camera of the transform's translation.
    float getDepthInView(const Mat4& transform) const;
    // False only when the box lies wholly outside one frustum plane (a box of no size is a point).
    bool isVisibleInFrustum(const AABB* aabb) const;

    ~Camera() override;
    void onEnter() override;
    void onExit() override;

    // The camera whose pass is being visited and rendered; null outside a pass. Setting it takes the
    // camera's view, view-projection and frustum as they are then: the depth and view tests of the
    // pass use them (as the pass's projection does), so moving the camera during its own pass
    // changes nothing before the next one.
    static Camera* getVisitingCamera() { return _visitingCamera; }
    static void setVisitingCamera(Camera* camera);
    // Frame pixels the passes draw into (the view's viewport rectangle).
    static const Rect& getDefaultViewport() { return _defaultViewport; }
    static void setDefaultViewport(const Rect& viewport) { _defaultViewport = viewport; }
    // Sets the GL viewport to the default viewport.
    static void applyDefaultViewport();

protected:
    Camera() = default;

    // The pass's matrices when this camera is the visiting one and nothing changed its projection.
    bool passMatricesCurrent() const { return _passMatricesTaken && this == _visitingCamera; }

    Type _type = Type::PERSPECTIVE;
    Mat4 _projection;
    bool _passMatricesTaken = false;
    Mat4 _passView;
    Frustum _passFrustum;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    int _depth = 0;

    static Camera* _visitingCamera;
    static Rect _defaultViewport;
};

}  // namespace fw
