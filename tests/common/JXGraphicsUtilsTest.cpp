/*
 * Draws into a small offscreen view and reads pixels back to check the solid colour sprite and the
 * dummy texture, then runs vendor and renderer strings through the PCF shadow check. The fixture
 * supplies the view and a running scene; a test adds its sprite to that scene, calls frame and
 * only then samples pixels. The shadow tests are plain TESTs and do not use the fixture.
 */
#include <gtest/gtest.h>

#include "JXGraphicsUtils.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/TextureCache.h"
#include "scene/Scene.h"

using fw::Color4B;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;
const Color4B kClear(0, 0, 0, 255);

class GraphicsUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(kWidth, kHeight);
        // GTEST_SKIP returns from SetUp, so scene stays null and the test body does not run.
        // TearDown still runs, which is why it tests view.
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = fw::Scene::create();
        fwtest::runScene(scene);
    }
    void TearDown() override {
        if (view) {
            fw::Director::getInstance()->replaceScene(fw::Scene::create());
            fw::Director::getInstance()->mainLoop(0.0f);
        }
        fw::AutoreleasePool::getInstance().clear();
    }
    void frame() { fw::Director::getInstance()->mainLoop(1.0f / 60.0f); }

    fw::GLView* view = nullptr;
    fw::Scene* scene = nullptr;
};

}  // namespace

TEST_F(GraphicsUtilsTest, SolidColorSpriteStretchesOnePixelOverItsSize) {
    const Color4B colour(10, 200, 30, 255);
    fw::Sprite* sprite = createSolidColorSprite(fw::Size(40, 20), colour);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), fw::Size(40, 20));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 1);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 1);
    sprite->setPosition(60, 45);
    scene->addChild(sprite);
    frame();
    // Centred on (60, 45), a 40 by 20 sprite covers x 40 to 80 and y 35 to 55. These points are
    // the centre and two spots 2 pixels inside opposite corners; the two checks after them lie 2
    // pixels outside an edge.
    for (const auto& [x, y] : {std::pair{60, 45}, {42, 37}, {78, 53}}) EXPECT_TRUE(colorNear(pixelAt(view, x, y), colour));
    EXPECT_TRUE(colorNear(pixelAt(view, 38, 45), kClear));
    EXPECT_TRUE(colorNear(pixelAt(view, 60, 57), kClear));
}

TEST_F(GraphicsUtilsTest, DummyTextureIsOneCachedWhiteTwoByTwo) {
    fw::Texture2D* texture = createDummyTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(createDummyTexture(), texture);
    EXPECT_EQ(fw::TextureCache::getInstance()->getTextureForKey("Tessaric Dummy Texture"), texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    // The 10 by 10 rect is larger than the 2 by 2 texture; its centre must still come out white.
    fw::Sprite* sprite = fw::Sprite::createWithTexture(texture, fw::Rect(0, 0, 10, 10));
    sprite->setPosition(30, 30);
    scene->addChild(sprite);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), Color4B(255, 255, 255, 255)));
}

TEST(PcfShadows, OnlyIntelWithNvs3100mLacksThem) {
    // Both strings have to match, in any letter case and anywhere in the text, before support is
    // denied. A match in one alone, or a null in either place, counts as supported.
    const struct {
        const char* vendor;
        const char* renderer;
        bool supported;
    } cases[] = {
        {"Intel", "NVS 3100M", false},
        {"INTEL CORPORATION", "Quadro nvs 3100m/PCIe", false},
        {"NVIDIA Corporation", "NVS 3100M/PCIe/SSE2", true},
        {"Intel", "Mesa Intel(R) UHD Graphics 620", true},
        {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {nullptr, nullptr, true},
        {"Intel", nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfShadowsSupportedBy(c.vendor, c.renderer), c.supported)
            << (c.vendor ? c.vendor : "null") << " / " << (c.renderer ? c.renderer : "null");
    }
}

// Without a context the driver is unknown; the offscreen driver (llvmpipe) is no Intel either.
TEST(PcfShadows, AnswerForThisDriverIsSupportedAndKept) {
    EXPECT_TRUE(supportsPcfShadows());
    EXPECT_TRUE(supportsPcfShadows());
}
