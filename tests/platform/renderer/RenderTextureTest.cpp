#include <gtest/gtest.h>

#include "app/Director.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

// Captures a red 10 x 10 square at window points (0..10, 0..10) over a blue clear, every visit.
class Capture : public Node {
public:
    static Capture* create(RenderTexture* target, Sprite* content) {
        auto* node = new Capture();
        node->init();
        node->target = target;
        node->content = content;
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        target->beginWithClear(0, 0, 1, 1);
        content->visit(renderer, Mat4::IDENTITY, parentFlags);
        target->end();
        Node::visit(renderer, parentTransform, parentFlags);
    }
    RenderTexture* target = nullptr;
    Sprite* content = nullptr;
};

TEST(RenderTextureTest, CaptureIsShownUprightByItsSprite) {
    GLView* view = fwtest::offscreenView(200, 150);
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    Scene* scene = Scene::create();
    fwtest::runScene(scene);

    auto* white = new Texture2D();
    const unsigned char pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    Sprite* square = Sprite::createWithTexture(white, Rect(0, 0, 10, 10));
    white->release();
    square->setColor(Color3B::RED);
    square->setPosition(5, 5);
    square->retain();

    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(100, 75);  // the sprite covers (68..132, 43..107)
    scene->addChild(Capture::create(rt, square));
    scene->addChild(rt);
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    Director::getInstance()->mainLoop(1.0f / 60.0f);  // the capture of the last frame is shown
    EXPECT_TRUE(colorNear(pixelAt(view, 72, 47), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 120, 100), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), Color4B(0, 0, 0, 255)));

    fwtest::TempDir dir;
    ASSERT_TRUE(rt->saveToFile(dir.file("capture.png")));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("capture.png")));
    // Bottom-left pixel of the image (last row) is red.
    const unsigned char* last = image.getData() + (63 * 64) * 4;
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[2], 0);
    square->release();
}

}  // namespace
