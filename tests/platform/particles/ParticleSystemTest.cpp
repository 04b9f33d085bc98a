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

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(160, 100);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
        texture = new Texture2D();
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        ASSERT_TRUE(texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, 4, 4,
                                          Size(4, 4), true));
    }
    void TearDown() override {
        if (texture) texture->release();
    }
    // A still emitter: particles appear at its origin and stay there for 10 s.
    ParticleSystemQuad* stillEmitter() {
        ParticleSystemQuad* system = ParticleSystemQuad::create();
        system->setTexture(texture);
        system->setLife(10.0f);
        system->setStartSize(6.0f);
        system->setEmissionRate(10.0f);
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
    system->unscheduleUpdate();  // stepped by hand from now on
    system->update(0.55f);
    EXPECT_EQ(system->getParticleCount(), 5);
    system->update(0.5f);  // the first five reach the end of their life; five new ones
    EXPECT_EQ(system->getParticleCount(), 5);
    Director::getInstance()->mainLoop(1.0f);  // not scheduled any more
    EXPECT_EQ(system->getParticleCount(), 5);
    system->update(1.0f);  // past the duration
    EXPECT_FALSE(system->isActive());
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayInTheWorldGroupedOnesFollowTheEmitter) {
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

}  // namespace
