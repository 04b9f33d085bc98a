// Cameras in 3D: projection and unprojection, depth in view and the frustum test, for a
// perspective and a six-value orthographic camera, both moved and turned.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/3d/Scene3DSupport.h"
#include "base/Frustum.h"

using namespace fw;

namespace {

struct CameraCase {
    std::string name;
    bool perspective;
};

class Camera3DTest : public fwtest::Scene3DTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 50.0f;
    static constexpr float kFov = 50.0f;
    static constexpr float kHalfWidth = 6.0f;
    static constexpr float kHalfHeight = 4.0f;

    // The camera under test, placed away from the origin and turned about two axes.
    Camera* makeCamera() {
        Camera* cam = GetParam().perspective
                          ? Camera::createPerspective(kFov, static_cast<float>(kWidth) / kHeight, kNear, kFar)
                          : Camera::create();
        if (!GetParam().perspective) cam->initOrthographic(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, kNear, kFar);
        cam->setPosition3D(Vec3(3, -2, 7));
        cam->setRotation3D(Vec3(15, -30, 0));
        scene->addChild(cam);
        return cam;
    }

    // A point given in the camera's own space (x right, y up, looking down -z), in world space.
    static Vec3 fromCamera(const Camera* cam, const Vec3& local) {
        Vec3 p = local;
        cam->getNodeToWorldTransform().transformPoint(&p);
        return p;
    }

    // Half width of the view at a distance in front of the camera.
    float halfWidthAt(float distance) const {
        if (!GetParam().perspective) return kHalfWidth;
        return distance * std::tan(kFov * 0.5f * 3.14159265f / 180.0f) * kWidth / kHeight;
    }

    static bool visible(const Camera* cam, const Vec3& point) {
        const AABB box(point, point);
        return cam->isVisibleInFrustum(&box);
    }
};

TEST_P(Camera3DTest, UnprojectingAProjectedPointGivesALineThroughIt) {
    Camera* cam = makeCamera();
    for (const Vec3& local : {Vec3(0, 0, -10), Vec3(1.5f, -2, -4), Vec3(-3, 2.5f, -30)}) {
        const Vec3 p = fromCamera(cam, local);
        const Vec2 screen = cam->projectGL(p);
        const Vec3 nearPoint = cam->unprojectGL(Vec3(screen.x, screen.y, 0.0f));
        const Vec3 farPoint = cam->unprojectGL(Vec3(screen.x, screen.y, 1.0f));
        const Vec3 along = farPoint - nearPoint;
        const Vec3 toP = p - nearPoint;
        const float sine = along.cross(toP).length() / (along.length() * toP.length());
        EXPECT_LT(sine, 1e-4f) << "point " << local.x << "," << local.y << "," << local.z;
        // The near point lies on the near plane, the far point on the far plane.
        Mat4 atNear;
        Mat4::createTranslation(nearPoint, &atNear);
        Mat4 atFar;
        Mat4::createTranslation(farPoint, &atFar);
        EXPECT_NEAR(cam->getDepthInView(atNear), kNear, 1e-3f);
        EXPECT_NEAR(cam->getDepthInView(atFar), kFar, 2e-2f);
    }
}

TEST_P(Camera3DTest, DepthInViewIsTheDistanceInFrontOfTheCamera) {
    Camera* cam = makeCamera();
    Mat4 tenAhead = cam->getNodeToWorldTransform();
    tenAhead.translate(0, 0, -10);
    EXPECT_NEAR(cam->getDepthInView(tenAhead), 10.0f, 1e-4f);
}

TEST_P(Camera3DTest, APointIsVisibleJustInsideEachPlaneAndNotJustOutside) {
    Camera* cam = makeCamera();
    constexpr float e = 0.01f;
    EXPECT_TRUE(visible(cam, fromCamera(cam, Vec3(0, 0, -(kNear + e)))));
    EXPECT_FALSE(visible(cam, fromCamera(cam, Vec3(0, 0, -(kNear - e)))));
    EXPECT_TRUE(visible(cam, fromCamera(cam, Vec3(0, 0, -(kFar - e)))));
    EXPECT_FALSE(visible(cam, fromCamera(cam, Vec3(0, 0, -(kFar + e)))));
    const float d = 20.0f;
    EXPECT_TRUE(visible(cam, fromCamera(cam, Vec3(halfWidthAt(d) - e, 0, -d))));
    EXPECT_FALSE(visible(cam, fromCamera(cam, Vec3(halfWidthAt(d) + e, 0, -d))));
    // A box is visible while any part of it is inside.
    const Vec3 outside = fromCamera(cam, Vec3(halfWidthAt(d) + 1, 0, -d));
    const Vec3 inside = fromCamera(cam, Vec3(halfWidthAt(d) - 1, 0, -d));
    AABB straddling;
    straddling.updateMinMax(&outside, 1);
    straddling.updateMinMax(&inside, 1);
    EXPECT_TRUE(cam->isVisibleInFrustum(&straddling));
}

INSTANTIATE_TEST_SUITE_P(Projections, Camera3DTest,
                         ::testing::Values(CameraCase{"Perspective", true}, CameraCase{"Orthographic", false}),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

TEST(Camera3D, CreateOrthographicIsTheBoxFromTheOrigin) {
    if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL offscreen context";
    Camera* cam = Camera::createOrthographic(4, 2, 1, 3);
    Mat4 expected;
    Mat4::createOrthographicOffCenter(0, 4, 0, 2, 1, 3, &expected);
    EXPECT_EQ(cam->getProjectionMatrix(), expected);
    Mat4 custom;
    Mat4::createPerspective(30, 2, 1, 9, &custom);
    cam->setProjectionMatrix(custom);
    EXPECT_EQ(cam->getViewProjectionMatrix(), custom);  // the camera sits at the origin
}

}  // namespace
