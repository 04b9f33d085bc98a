// Billboards seen through a perspective camera: the world matrix each mode computes, the area a
// square billboard covers when seen from the side, and its children drawn as 3D.
#include <gtest/gtest.h>

#include <cmath>

#include "3d/BillBoard.h"
#include "platform/3d/Scene3DSupport.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;

namespace {

// Shows the world matrix its last visit computed.
class ProbeBillBoard : public BillBoard {
public:
    static ProbeBillBoard* create(Mode mode) {
        auto* billboard = new ProbeBillBoard();
        billboard->init();
        billboard->setMode(mode);
        billboard->autorelease();
        return billboard;
    }
    const Mat4& facing() const { return _modelViewTransform; }
};

Vec3 column(const Mat4& m, int c) { return Vec3(m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]); }

void expectParallel(const Vec3& actual, const Vec3& expected) {
    const Vec3 a = actual.getNormalized();
    const Vec3 e = expected.getNormalized();
    EXPECT_NEAR(a.x, e.x, 1e-4f);
    EXPECT_NEAR(a.y, e.y, 1e-4f);
    EXPECT_NEAR(a.z, e.z, 1e-4f);
}

class BillBoardTest : public fwtest::Scene3DTest {
protected:
    // Pixels whose colour is mostly red.
    int redPixels() const {
        const std::vector<uint8_t> p = view->readPixels(Rect(0, 0, kWidth, kHeight));
        int count = 0;
        for (size_t i = 0; i + 3 < p.size(); i += 4) {
            if (p[i] > 128 && p[i + 1] < 64) ++count;
        }
        return count;
    }
    // The camera 40 units from the origin, turned the given degrees about y, looking at it.
    void cameraAround(float degrees) {
        const float radians = degrees * 0.017453292f;
        camera->setPosition3D(Vec3(40 * std::sin(radians), 0, 40 * std::cos(radians)));
        camera->setRotation3D(Vec3(0, degrees, 0));
    }
};

TEST_F(BillBoardTest, ModesFaceTheCameraPositionOrItsViewPlane) {
    camera->setRotation3D(Vec3(0, 25, 0));
    const Vec3 where(3, 2, -10);
    for (BillBoard::Mode mode : {BillBoard::Mode::VIEW_POINT_ORIENTED, BillBoard::Mode::VIEW_PLANE_ORIENTED}) {
        ProbeBillBoard* billboard = add(ProbeBillBoard::create(mode));
        billboard->setPosition3D(where);
        billboard->setScale(2.0f);
        frame();
        const Mat4& m = billboard->facing();
        const Mat4 cameraWorld = camera->getNodeToWorldTransform();
        const Vec3 normal = column(m, 2);
        if (mode == BillBoard::Mode::VIEW_POINT_ORIENTED) {
            expectParallel(normal, camera->getPosition3D() - where);
        } else {
            expectParallel(normal, column(cameraWorld, 2));
        }
        // Square axes keeping the node's scale; the position stays where it is.
        EXPECT_NEAR(column(m, 0).dot(normal), 0.0f, 1e-4f);
        EXPECT_NEAR(column(m, 1).dot(normal), 0.0f, 1e-4f);
        EXPECT_NEAR(column(m, 0).length(), 2.0f, 1e-4f);
        EXPECT_NEAR(column(m, 1).length(), 2.0f, 1e-4f);
        EXPECT_GT(column(m, 1).dot(column(cameraWorld, 1)), 0.0f);
        EXPECT_NEAR(m.m[12], where.x, 1e-4f);
        EXPECT_NEAR(m.m[13], where.y, 1e-4f);
        EXPECT_NEAR(m.m[14], where.z, 1e-4f);
        billboard->removeFromParent();
    }
}

TEST_F(BillBoardTest, SquareSeenFromTheSideCoversWhatItCoversHeadOnUnlikeAPlainQuad) {
    BillBoard* billboard = add(BillBoard::createWithTexture(fwtest::solidTexture(Color4B(255, 0, 0, 255), 16)));
    ASSERT_NE(billboard, nullptr);
    cameraAround(0);
    frame();
    const int headOn = redPixels();
    ASSERT_GT(headOn, 200);
    cameraAround(60);
    frame();
    EXPECT_NEAR(redPixels(), headOn, headOn * 0.05);

    billboard->removeFromParent();
    Sprite3D* plain = add(fwtest::spriteWith(fwtest::quadMesh(8)));
    plain->setColor(Color3B::RED);
    cameraAround(0);
    frame();
    EXPECT_NEAR(redPixels(), headOn, headOn * 0.05);
    cameraAround(60);
    frame();
    EXPECT_LT(redPixels(), headOn * 0.6);
}

TEST_F(BillBoardTest, ChildrenAreQueuedAsThreeDimensionalCommands) {
    // A green cube stands between the camera and a billboard whose red child would cover it if it
    // were drawn in the 2D queue (after the 3D queues, without depth test).
    Sprite3D* cube = add(fwtest::spriteWith(fwtest::cubeMesh(0.5f), Vec3(0, 0, 1)));
    cube->setColor(Color3B::GREEN);
    BillBoard* billboard = add(BillBoard::create());
    billboard->setPosition3D(Vec3(0, 0, -2));
    Sprite* child = Sprite::createWithTexture(fwtest::solidTexture(Color4B(255, 0, 0, 255), 4));
    child->setScale(0.5f);
    billboard->addChild(child);
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(0, 255, 0, 255)));
    // Without the cube the child shows: it is drawn, behind the cube.
    cube->removeFromParent();
    frame();
    EXPECT_TRUE(colorNear(centre(), Color4B(255, 0, 0, 255)));
}

}  // namespace
