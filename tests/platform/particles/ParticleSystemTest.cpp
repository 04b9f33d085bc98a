/*
 * Checks the particle system by stepping it with chosen times and then counting its live
 * particles, reading back drawn pixels or comparing stored settings. A fixture gives the tests a
 * running scene on an offscreen view and a small white texture. Time reaches a system in two ways:
 * through the director's main loop while the system is scheduled, or through direct calls of
 * update after unscheduleUpdate. The pixel tests update first, move a node, then run a main loop
 * of zero seconds, so that a frame is drawn without the particles growing older.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Director.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

// Holds the one reference to the texture made with new, and gives it back in TearDown. The view
// and scene are plain pointers that the fixture does not release.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(160, 100);
        // The skip returns from SetUp here, so scene and texture stay null and the test body does
        // not run.
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
        texture = new Texture2D();
        // 4 x 4 pixels of 4 bytes, all 255: opaque white, so a drawn particle stands out against
        // the black that the pixel tests expect elsewhere.
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        ASSERT_TRUE(texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, 4, 4,
                                          Size(4, 4), true));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no texture yet.
        if (texture) texture->release();
    }
    // A still emitter: particles appear at its origin and stay there for 10 s.
    ParticleSystemQuad* stillEmitter() {
        ParticleSystemQuad* system = ParticleSystemQuad::create();
        system->setTexture(texture);
        system->setLife(10.0f);
        system->setStartSize(6.0f);
        system->setEmissionRate(10.0f);
        // Caps the system at one particle: the 0.2 s or 0.25 s the tests give it at 10 per second
        // would otherwise be time for about two.
        system->setTotalParticles(1);
        return system;
    }

    GLView* view = nullptr;
    Scene* scene = nullptr;
    Texture2D* texture = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLife) {
    ParticleSystemQuad* system = ParticleSystemQuad::create();
    system->setTexture(texture);
    system->setEmissionRate(10.0f);
    system->setLife(1.0f);
    system->setTotalParticles(100);
    system->setDuration(2.0f);
    scene->addChild(system);
    // Must follow addChild, since entering the scene is what schedules the system; otherwise main
    // loop frames would add time of their own.
    system->unscheduleUpdate();  // stepped by hand from now on
    // 0.55 s is 5.5 intervals of 0.1 s: five particles, with half an interval carried over. Ending
    // between two emissions keeps float rounding from changing the count.
    system->update(0.55f);
    EXPECT_EQ(system->getParticleCount(), 5);
    // The carried 0.05 s plus 0.5 s is again 5.5 intervals, hence five new ones. The first five
    // were already aged by the whole 0.55 s of the step that emitted them, so they are now at 1.05
    // s of a 1 s life.
    system->update(0.5f);  // the first five reach the end of their life; five new ones
    EXPECT_EQ(system->getParticleCount(), 5);
    Director::getInstance()->mainLoop(1.0f);  // not scheduled any more
    EXPECT_EQ(system->getParticleCount(), 5);
    // The hand steps add up to 0.55 + 0.5 + 1.0 = 2.05 s, just over the 2 s duration.
    system->update(1.0f);  // past the duration
    EXPECT_FALSE(system->isActive());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayInTheWorldGroupedOnesFollowTheEmitter) {
    // No position type is set on this one: the test relies on free being the default.
    ParticleSystemQuad* free = stillEmitter();
    ParticleSystemQuad* grouped = stillEmitter();
    grouped->setPositionType(ParticleSystemQuad::PositionType::GROUPED);
    free->setPosition(30, 30);
    grouped->setPosition(30, 70);
    scene->addChild(free);
    scene->addChild(grouped);
    free->unscheduleUpdate();
    grouped->unscheduleUpdate();
    free->update(0.2f);
    grouped->update(0.2f);
    // Both emitters move only after their particle exists. The free one should stay lit at x = 30
    // and the grouped one at x = 100; the rows y = 30 and y = 70 keep the two apart.
    free->setPosition(100, 30);
    grouped->setPosition(100, 70);
    Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 100, 30), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 100, 70), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 70), Color4B(0, 0, 0, 255)));
}

TEST_F(ParticleSystemTest, SelfScheduledWhileInTheScene) {
    ParticleSystemQuad* system = stillEmitter();
    scene->addChild(system);
    Director::getInstance()->mainLoop(0.25f);
    EXPECT_EQ(system->getParticleCount(), 1);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    system->setBlendAdditive(true);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
}

// The emitter's way on the game field: taken off the scheduler, moved to another parent without
// cleanup, and advanced only by its own calls of update.
TEST_F(ParticleSystemTest, HandSteppedSystemAdvancesOnlyWhenCalled) {
    // Times and the emission interval (1/8 s) are binary fractions: the counts are exact.
    constexpr float kStep = 5.0f / 32.0f;
    ParticleSystemQuad* system = ParticleSystemQuad::create();
    system->setTexture(texture);
    system->setLife(1.0f);
    system->setEmissionRate(8.0f);
    system->setTotalParticles(100);
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    first->addChild(system);
    system->unscheduleUpdate();
    // The extra reference keeps the system alive while it has no parent; it is given back only
    // once the second parent holds the system.
    system->retain();
    system->removeFromParentAndCleanup(false);
    second->addChild(system);
    system->release();
    Director* director = Director::getInstance();
    // Joining the second parent must not schedule the system again: these 0.75 s at 8 per second
    // would be time for six particles.
    for (int i = 0; i < 3; ++i) director->mainLoop(0.25f);
    EXPECT_EQ(system->getParticleCount(), 0) << "frames do not step it";

    // 0.15625 s holds one interval of 0.125 s and leaves 0.03125 s. The next step brings that to
    // 0.1875 s: one more particle, 0.0625 s left.
    system->update(kStep);
    EXPECT_EQ(system->getParticleCount(), 1);
    director->mainLoop(0.25f);
    EXPECT_EQ(system->getParticleCount(), 1);
    system->update(kStep);
    EXPECT_EQ(system->getParticleCount(), 2);

    // Rate 0: nothing new, the live ones run out their life (0.6875 s and 0.84375 s left).
    system->setEmissionRate(0.0f);
    system->update(0.75f);
    EXPECT_EQ(system->getParticleCount(), 1);
    system->update(0.75f);
    EXPECT_EQ(system->getParticleCount(), 0);

    // Stopped, it emits nothing until reset.
    system->setEmissionRate(8.0f);
    system->stopSystem();
    // Long enough for one particle at 8 per second, so a count of 0 shows that the stop holds.
    system->update(kStep);
    EXPECT_EQ(system->getParticleCount(), 0);
    system->resetSystem();
    // 0.4375 s is 3.5 intervals of 0.125 s: three particles.
    system->update(7.0f / 16.0f);
    EXPECT_EQ(system->getParticleCount(), 3);
    system->setTotalParticles(2);
    EXPECT_EQ(system->getParticleCount(), 2) << "a smaller total drops the particles beyond it";
}

TEST_F(ParticleSystemTest, RelativeParticlesStayPutInTheParentsSpace) {
    const Color4B lit(255, 255, 255, 255), dark(0, 0, 0, 255);
    Node* parent = Node::create();
    parent->setPosition(30, 30);
    scene->addChild(parent);
    ParticleSystemQuad* system = stillEmitter();
    system->setPositionType(ParticleSystemQuad::PositionType::RELATIVE);
    parent->addChild(system);
    system->unscheduleUpdate();
    system->update(0.2f);
    // The emitter moves inside its parent: the particle keeps its place in the parent's space.
    system->setPosition(0, 40);
    // The particle was emitted at the parent's origin, (30, 30) in the scene, while the emitter is
    // now at (30, 70). A grouped particle would have moved there with it.
    Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), lit));
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 70), dark));
    // The parent moves: the particle goes with it.
    parent->setPosition(100, 30);
    // This is where relative differs from free: a free particle would have stayed at (30, 30).
    Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(colorNear(pixelAt(view, 100, 30), lit));
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), dark));
}

TEST_F(ParticleSystemTest, GettersReturnWhatTheSettersStored) {
    ParticleSystemQuad* s = ParticleSystemQuad::create();
    s->setEmitterMode(ParticleSystemQuad::Mode::GRAVITY);
    s->setDuration(ParticleSystemQuad::DURATION_INFINITY);
    s->setEmissionRate(12.5f);
    s->setBlendAdditive(true);
    s->setPosVar(Vec2(3, 4));
    s->setStartSize(10);
    s->setStartSizeVar(1);
    s->setEndSize(20);
    s->setEndSizeVar(2);
    s->setStartSpin(30);
    s->setStartSpinVar(3);
    s->setEndSpin(40);
    s->setEndSpinVar(4);
    s->setGravity(Vec2(0, -98));
    s->setRadialAccel(5);
    s->setRadialAccelVar(0.5f);
    s->setSpeed(60);
    s->setSpeedVar(6);
    s->setAngle(90);
    s->setAngleVar(9);
    s->setLife(2);
    s->setLifeVar(0.25f);
    s->setStartColor(Color4F(1, 0.5f, 0.25f, 1));
    s->setStartColorVar(Color4F(0.1f, 0.1f, 0.1f, 0));
    s->setEndColor(Color4F(0, 0, 1, 0));
    s->setEndColorVar(Color4F(0, 0.2f, 0, 0));
    s->setPositionType(ParticleSystemQuad::PositionType::GROUPED);

    EXPECT_EQ(s->getEmitterMode(), ParticleSystemQuad::Mode::GRAVITY);
    EXPECT_EQ(s->getDuration(), -1.0f);
    EXPECT_EQ(s->getEmissionRate(), 12.5f);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_EQ(s->getPosVar(), Vec2(3, 4));
    const float sizes[] = {s->getStartSize(), s->getStartSizeVar(), s->getEndSize(), s->getEndSizeVar()};
    EXPECT_THAT(sizes, ::testing::ElementsAre(10, 1, 20, 2));
    const float spins[] = {s->getStartSpin(), s->getStartSpinVar(), s->getEndSpin(), s->getEndSpinVar()};
    EXPECT_THAT(spins, ::testing::ElementsAre(30, 3, 40, 4));
    EXPECT_EQ(s->getGravity(), Vec2(0, -98));
    const float motion[] = {s->getRadialAccel(), s->getRadialAccelVar(), s->getSpeed(), s->getSpeedVar(),
                            s->getAngle(),       s->getAngleVar(),       s->getLife(),  s->getLifeVar()};
    EXPECT_THAT(motion, ::testing::ElementsAre(5, 0.5f, 60, 6, 90, 9, 2, 0.25f));
    EXPECT_EQ(s->getStartColor(), Color4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(s->getStartColorVar(), Color4F(0.1f, 0.1f, 0.1f, 0));
    EXPECT_EQ(s->getEndColor(), Color4F(0, 0, 1, 0));
    EXPECT_EQ(s->getEndColorVar(), Color4F(0, 0.2f, 0, 0));
    EXPECT_EQ(s->getPositionType(), ParticleSystemQuad::PositionType::GROUPED);
    s->setBlendAdditive(false);
    EXPECT_FALSE(s->isBlendAdditive());

    // Totals from game data: a negative one is refused, a huge one costs nothing until particles live.
    EXPECT_FALSE(s->initWithTotalParticles(-1));
    // Two thousand million still fits a signed 32-bit int, whose largest value is 2147483647.
    EXPECT_TRUE(s->initWithTotalParticles(2000000000));
    EXPECT_EQ(s->getTotalParticles(), 2000000000);
    s->setTexture(texture);
    s->setEmissionRate(100.0f);
    s->setLife(1.0f);
    // 10.5 intervals of 0.01 s, so ten particles, clear of rounding. With a life of 1 s and a
    // variance of at most 0.25 s, none of them has died yet.
    s->update(0.105f);
    EXPECT_EQ(s->getParticleCount(), 10);
}

}  // namespace
