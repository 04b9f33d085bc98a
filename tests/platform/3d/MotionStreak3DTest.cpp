// Motion streaks drawn offscreen as the head moves frame by frame: the ribbon follows the path
// with the stroke's width, points come at the minimum segment, the ribbon fades away behind a
// still head, and degenerate input fails nothing. Also the 3D particle stub.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "3d/MotionStreak3D.h"
#include "3d/PUParticleSystem3D.h"
#include "os/DebugOutput.h"
#include "platform/3d/Scene3DSupport.h"

using namespace fw;

namespace {

class MotionStreak3DTest : public fwtest::Scene3DTest {
protected:
    void SetUp() override {
        fwtest::Scene3DTest::SetUp();
        // The path runs from x = 0 to 100 at y = 0; the camera sees x from about -26 to 126.
        camera->initPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 1000.0f);
        camera->setPosition3D(Vec3(50, 0, 100));
    }
    MotionStreak3D* streak(float fade, float minSeg, float stroke) {
        MotionStreak3D* s =
            MotionStreak3D::create(fade, minSeg, stroke, Color3B::GREEN, fwtest::solidTexture(Color4B(255, 255, 255, 255)));
        s->setSweepAxis(Vec3(0, 1, 0));
        s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        return add(s);
    }
    // Moves the head from x = 0 to 100 in the given steps, one step per frame.
    void sweep(MotionStreak3D* s, float step) {
        for (float x = 0; x <= 100.0f; x += step) {
            s->setPosition3D(Vec3(x, 0, 0));
            frame();
        }
    }
    bool lit(float x, float y) const {
        const Vec2 p = camera->projectGL(Vec3(x, y, 0));
        return fwtest::pixelAt(view, static_cast<int>(p.x), static_cast<int>(p.y)).g > 200;
    }
    bool dark(float x, float y) const {
        const Vec2 p = camera->projectGL(Vec3(x, y, 0));
        const Color4B c = fwtest::pixelAt(view, static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r < 8 && c.g < 8 && c.b < 8;
    }
};

TEST_F(MotionStreak3DTest, RibbonFollowsThePathWithTheStrokeWidthInEitherDirection) {
    // An opaque cube drawn first leaves face culling on: the ribbon shows whichever way it runs.
    add(fwtest::spriteWith(fwtest::cubeMesh(), Vec3(-20, 40, 0)));
    for (float step : {20.0f, -20.0f}) {
        MotionStreak3D* s = streak(10.0f, 10.0f, 20.0f);
        for (int i = 0; i <= 5; ++i) {
            s->setPosition3D(Vec3(step > 0 ? step * i : 100 + step * i, 0, 0));
            frame();
        }
        EXPECT_EQ(s->getPointCount(), 6u);
        for (float x : {2.0f, 30.0f, 50.0f, 70.0f, 98.0f}) {
            EXPECT_TRUE(lit(x, 0)) << x << " step " << step;
            EXPECT_TRUE(lit(x, 7)) << x << " step " << step;
            EXPECT_TRUE(lit(x, -7)) << x << " step " << step;
            EXPECT_TRUE(dark(x, 14)) << x << " step " << step;
            EXPECT_TRUE(dark(x, -14)) << x << " step " << step;
        }
        EXPECT_TRUE(dark(-8, 0));
        EXPECT_TRUE(dark(108, 0));
        // The streak's own position is not applied: the ribbon is in its parent's space.
        EXPECT_EQ(s->getPosition3D(), Vec3());
        s->removeFromParent();
    }
}

TEST_F(MotionStreak3DTest, PointsComeAtTheMinimumSegment) {
    struct Case {
        float step;
        size_t points;
    };
    for (const Case& c : {Case{20.0f, 6}, Case{10.0f, 11}, Case{5.0f, 11}, Case{4.0f, 9}}) {
        MotionStreak3D* s = streak(10.0f, 10.0f, 20.0f);
        sweep(s, c.step);
        EXPECT_EQ(s->getPointCount(), c.points) << c.step;
        s->reset();
        EXPECT_EQ(s->getPointCount(), 0u);
        s->removeFromParent();
    }
}

TEST_F(MotionStreak3DTest, RibbonBehindAStillHeadFadesAwayAfterTheFadeTime) {
    MotionStreak3D* s = streak(0.5f, 10.0f, 20.0f);
    sweep(s, 20.0f);
    EXPECT_TRUE(lit(50, 0));
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_FALSE(dark(50, 0));  // half faded
    EXPECT_FALSE(lit(50, 0));
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_LE(s->getPointCount(), 1u);
    for (float x : {10.0f, 50.0f, 90.0f}) EXPECT_TRUE(dark(x, 0)) << x;
}

TEST_F(MotionStreak3DTest, ZeroAxisAndNonFiniteSettingsFailNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MotionStreak3D* flat = streak(10.0f, 10.0f, 20.0f);
    flat->setSweepAxis(Vec3());
    MotionStreak3D* odd = add(MotionStreak3D::create(nan, nan, std::numeric_limits<float>::infinity(), Color3B::RED,
                                                     fwtest::solidTexture(Color4B(255, 255, 255, 255))));
    ASSERT_NE(odd, nullptr);
    MotionStreak3D* untextured = add(MotionStreak3D::create(1.0f, 1.0f, 5.0f, Color3B::RED, nullptr));
    for (float x = 0; x <= 100.0f; x += 20.0f) {
        for (MotionStreak3D* s : {flat, odd, untextured}) s->setPosition3D(Vec3(x, 0, 0));
        frame();
    }
    EXPECT_EQ(flat->getPointCount(), 6u);
    EXPECT_TRUE(dark(50, 0));
}

TEST(ParticleSystem3DStub, CreateAnswersNullWithALogLine) {
    std::vector<std::string> lines;
    setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    PUParticleSystem3D* system =
        PUParticleSystem3D::create("data/effects/JXModelComponentParticles_ID7.pu", "pu_example.material");
    setDebugOutputSink(nullptr);
    EXPECT_EQ(system, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("JXModelComponentParticles_ID7.pu"), std::string::npos);
}

}  // namespace
