/*
 * Renders small scenes through the director's main loop into a 200 x 150 offscreen view and reads
 * pixels back. The fixture puts an empty scene in place; a test adds nodes, calls frame() and
 * checks points just inside and outside the expected edges. Scene units equal pixels and y grows
 * upwards, except in the test that changes the design size. Director, view and caches are shared
 * between tests, so the teardown swaps in an empty scene and some tests restore what they altered.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/DrawPrimitives.h"
#include "renderer/ImmediateDraw.h"
#include "renderer/Renderer.h"
#include "renderer/kmGL.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "scene/Camera.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::pixelAt;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
const Color4B kClear(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// Counts how often it is drawn and visited.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        ++draws;
        Node::draw(renderer, transform, flags);
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        ++visits;
        Node::visit(renderer, parentTransform, parentFlags);
    }
    int draws = 0;
    int visits = 0;
};

// Draws a red 10 x 10 square at its origin with immediate GL, in scene-graph order.
class ImmediateNode : public Node {
public:
    static ImmediateNode* create() {
        auto* node = new ImmediateNode();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        // Queued, not drawn on the spot: the function runs during the render, with the node's
        // transform in force, and so keeps its place among the sprites. It captures nothing, so it
        // does not depend on the node.
        ImmediateDraw::queue(renderer, _globalZOrder, transform, flags, [] {
            // The push and pop keep the shift of 5 from reaching whatever is drawn next.
            kmGLPushMatrix();
            kmGLTranslatef(5, 0, 0);
            ccDrawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 0, 0, 1));
            kmGLPopMatrix();
        });
    }
};

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = fwtest::offscreenView(kWidth, kHeight);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        scene = Scene::create();
        fwtest::runScene(scene);
        // An empty frame before the test adds anything, so the counters in the tests start with
        // their own first frame().
        Director::getInstance()->mainLoop(0.0f);
        // Owned by the fixture through the reference from new, and released in TearDown. One white
        // texel lets a sprite's colour come out unchanged.
        white = new Texture2D();
        const unsigned char pixel[4] = {255, 255, 255, 255};
        ASSERT_TRUE(white->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed SetUp, when these pointers can still be
        // null.
        if (white) white->release();
        if (view) {
            Director::getInstance()->replaceScene(Scene::create());
            // One more frame makes the director carry out the scene change before the pool is
            // cleared.
            Director::getInstance()->mainLoop(0.0f);
        }
        AutoreleasePool::getInstance().clear();
    }

    // A solid square of the given colour centred at (x, y).
    Sprite* square(const Color3B& color, float x, float y, float size = 20.0f) {
        // The rectangle is larger than the 1 x 1 texture; clamped or repeated, each lookup still
        // finds the same white texel, so the size is free to choose.
        Sprite* sprite = Sprite::createWithTexture(white, Rect(0, 0, size, size));
        sprite->setColor(color);
        sprite->setPosition(x, y);
        return sprite;
    }

    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

    GLView* view = nullptr;
    Scene* scene = nullptr;
    Texture2D* white = nullptr;
};

TEST_F(SceneRenderTest, ColouredSpriteCoversItsRectangleOnly) {
    scene->addChild(square(Color3B::RED, 50, 60));
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 50, 60), kRed));
    // The square spans x 40 to 60 and y 50 to 70. This point and (58, 68) lie just within opposite
    // corners; (38, 60) and (50, 72) lie just beyond an edge.
    EXPECT_TRUE(colorNear(pixelAt(view, 41, 51), kRed));
    EXPECT_TRUE(colorNear(pixelAt(view, 58, 68), kRed));
    EXPECT_TRUE(colorNear(pixelAt(view, 38, 60), kClear));
    EXPECT_TRUE(colorNear(pixelAt(view, 50, 72), kClear));
}

TEST_F(SceneRenderTest, LocalZOrderDecidesWhichSpriteIsOnTop) {
    Sprite* red = square(Color3B::RED, 100, 75);
    Sprite* green = square(Color3B::GREEN, 105, 75);
    scene->addChild(red, 0);
    scene->addChild(green, 1);
    frame();
    // Red covers x 90 to 110 and green 95 to 115, so x = 102 is in the overlap and shows whichever
    // was drawn last.
    EXPECT_TRUE(colorNear(pixelAt(view, 102, 75), kGreen));
    red->setLocalZOrder(2);
    // The parent keeps its order until its next visit.
    EXPECT_EQ(scene->getChildren().back(), green);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 102, 75), kRed));
}

TEST_F(SceneRenderTest, InvisibleNodeDrawsNothingAndVisitsNoChild) {
    CountingNode* parent = CountingNode::create();
    CountingNode* child = CountingNode::create();
    parent->addChild(child);
    parent->addChild(square(Color3B::BLUE, 30, 30));
    scene->addChild(parent);
    frame();
    EXPECT_EQ(child->visits, 1);
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), kBlue));
    parent->setVisible(false);
    frame();
    // The hidden parent is still visited by the scene, but neither draws nor passes the visit on,
    // so both counts stay as they were after the first frame.
    EXPECT_EQ(parent->draws, 1);
    EXPECT_EQ(child->visits, 1);
    EXPECT_TRUE(colorNear(pixelAt(view, 30, 30), kClear));
}

TEST_F(SceneRenderTest, CameraMaskSkipsTheNodeButVisitsItsChildren) {
    CountingNode* parent = CountingNode::create();
    CountingNode* child = CountingNode::create();
    Sprite* masked = square(Color3B::RED, 150, 100);
    masked->addChild(child);
    child->addChild(square(Color3B::GREEN, 0, 0));  // at the masked sprite's bottom-left corner
    parent->addChild(masked);
    scene->addChild(parent);
    // The false keeps the mask from spreading to the children, which remain visible to the scene's
    // camera.
    masked->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1), false);
    frame();
    EXPECT_EQ(parent->draws, 1);
    EXPECT_EQ(child->draws, 1);
    EXPECT_TRUE(colorNear(pixelAt(view, 150, 100), kClear));
    // The masked sprite is 20 wide around (150, 100), so its bottom-left corner, the origin for
    // its children, is (140, 90). The green square reaches up to (150, 100) without covering that
    // pixel.
    EXPECT_TRUE(colorNear(pixelAt(view, 140, 90), kGreen));
}

TEST_F(SceneRenderTest, ChildTakesTheParentMaskWhenStillAtTheDefault) {
    Node* parent = Node::create();
    parent->setCameraMask(4);
    Node* plain = Node::create();
    Node* own = Node::create();
    own->setCameraMask(2);
    parent->addChild(plain);
    parent->addChild(own);
    // The mask is handed over in addChild(): plain had none of its own and takes 4, while own
    // keeps the 2 set beforehand.
    EXPECT_EQ(plain->getCameraMask(), 4);
    EXPECT_EQ(own->getCameraMask(), 2);
}

TEST_F(SceneRenderTest, SpriteFromAtlasFrameShowsItsRegion) {
    fwtest::TempDir dir;
    // Left half green, right half blue; the blue frame is stored rotated.
    ASSERT_TRUE(fwtest::writePng(dir.file("atlas.png"), 64, 32, [](int x, int) {
        return x < 32 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255);
    }));
    // The rotated frame gives its upright size, 16 x 32; in the picture it takes up 32 x 16 from
    // (32, 0), wholly within the blue half. The texture is named relative to the plist, so both
    // files go in the same directory.
    fwtest::writeText(dir.file("atlas.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>green_ID1</key><dict>
      <key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string>
    </dict>
    <key>blue_ID2</key><dict>
      <key>frame</key><string>{{32,0},{16,32}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{16,32}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.file("atlas.plist")));
    Sprite* green = Sprite::createWithSpriteFrameName("green_ID1");
    Sprite* blue = Sprite::createWithSpriteFrameName("blue_ID2");
    ASSERT_TRUE(green && blue);
    EXPECT_EQ(blue->getContentSize(), Size(16, 32));
    green->setPosition(40, 40);
    blue->setPosition(120, 40);
    scene->addChild(green);
    scene->addChild(blue);
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 40, 40), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(view, 120, 40), kBlue));
    // The rotated frame is 16 wide and 32 high on screen.
    EXPECT_TRUE(colorNear(pixelAt(view, 120, 54), kBlue));
    // Upright, the sprite spans x 112 to 128 and y 24 to 56. Left lying on its side it would span
    // x 104 to 136 and y 32 to 48, making this point blue and (120, 54) clear.
    EXPECT_TRUE(colorNear(pixelAt(view, 130, 40), kClear));
    // The caches outlive the test, so the frames are taken out again before the next one.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
}

TEST_F(SceneRenderTest, ImmediateDrawingRunsInSceneOrderInNodeSpace) {
    ImmediateNode* node = ImmediateNode::create();
    node->setPosition(60, 60);  // square from (65, 60) to (75, 70)
    scene->addChild(node, 0);
    scene->addChild(square(Color3B::GREEN, 75, 65, 10), 1);  // covers x 70..80 on top
    frame();
    EXPECT_TRUE(colorNear(pixelAt(view, 67, 65), kRed));
    EXPECT_TRUE(colorNear(pixelAt(view, 72, 65), kGreen));
    // The square starts at 65, not at the node's 60, so this point is clear only if the shift was
    // added to the node's transform.
    EXPECT_TRUE(colorNear(pixelAt(view, 62, 65), kClear));
}

TEST_F(SceneRenderTest, DesignCornerRendersAtTheViewportCorner) {
    // Frame 200 x 150, design 100 x 50, SHOW_ALL: scale 2, viewport (0, 25, 200, 100).
    view->setDesignResolutionSize(100, 50, ResolutionPolicy::SHOW_ALL);
    // A fresh scene, created after the design size changed; the fixture's own was made under the
    // old one.
    Scene* designed = Scene::create();
    fwtest::runScene(designed);
    Sprite* corner = square(Color3B::RED, 100, 50, 5);
    corner->setAnchorPoint(Vec2(1, 1));
    designed->addChild(corner);
    frame();
    // The sprite covers 95 to 100 by 45 to 50 in design units. Doubled and raised by the 25 pixel
    // border, that is x 190 to 200 and y 115 to 125, so (195, 120) is inside and (195, 127) is
    // above.
    EXPECT_TRUE(colorNear(pixelAt(view, 195, 120), kRed));
    EXPECT_TRUE(colorNear(pixelAt(view, 195, 127), kClear));  // the border above the viewport
    // Back to one unit per pixel, which the other tests count on.
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::UNKNOWN);
}

TEST_F(SceneRenderTest, BadResourcesGiveNullAndALogLine) {
    fwtest::TempDir dir;
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be removed before the test returns.
    setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    // Cut off in the middle of an entry, so the loader meets a key without a value and unclosed
    // elements.
    fwtest::writeText(dir.file("broken.plist"), "<plist><dict><key>frames</key><dict><key>a</key>");
    EXPECT_EQ(Sprite::create(dir.file("missing.png")), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.file("broken.plist")));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.file("absent.plist")));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    setDebugOutputSink(nullptr);
    // Four calls fail, each with at least one line expected; a call may log more than one, hence
    // no exact count.
    EXPECT_GE(lines.size(), 4u);
}

}  // namespace
