// The texture cache's antialias switch: it changes the filtering of textures cached before it, at
// once, and of textures cached later.
#include <gtest/gtest.h>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

class TextureFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(160, 120);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
    }
    void TearDown() override {
        if (!view) return;
        TextureCache::getInstance()->setAntialiasEnabled(true);
        TextureCache::getInstance()->removeTextureForKey("checker");
        Director::getInstance()->replaceScene(Scene::create());
        Director::getInstance()->mainLoop(0.0f);
        AutoreleasePool::getInstance().clear();
    }
    // A 2 x 2 texture of red, green / blue, white, cached, magnified to 100 x 100 at (80, 60).
    void showChecker() {
        const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        Image image;
        ASSERT_TRUE(image.initWithRawData(texels, sizeof(texels), 2, 2, 8, false));
        Texture2D* texture = TextureCache::getInstance()->addImage(&image, "checker");
        ASSERT_NE(texture, nullptr);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setScale(50.0f);
        sprite->setPosition(80, 60);
        scene->addChild(sprite);
    }
    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

    GLView* view = nullptr;
    Scene* scene = nullptr;
};

TEST_F(TextureFilterTest, SwitchReachesACachedTextureAtOnce) {
    showChecker();
    const Color4B blend(127, 127, 127, 255);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 80, 60), blend, 4));
    TextureCache::getInstance()->setAntialiasEnabled(false);
    frame();
    // Nearest: each quarter is exactly its texel; the top row of the image is at the top.
    EXPECT_TRUE(colorNear(pixelAt(view, 55, 85), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(view, 105, 85), Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(view, 55, 35), Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(view, 105, 35), Color4B(255, 255, 255, 255), 0));
    EXPECT_TRUE(colorNear(pixelAt(view, 78, 62), Color4B(255, 0, 0, 255), 0));
    TextureCache::getInstance()->setAntialiasEnabled(true);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 80, 60), blend, 4));
}

}  // namespace
