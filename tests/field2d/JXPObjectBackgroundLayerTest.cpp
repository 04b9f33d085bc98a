// The background layer of a game field: the strip of tiles built from the model, its drift and
// camera scrolling on the parallax scroll node, the wrap of tiles that leave the strip, the edge
// distances in the design area, and the start position a restart goes back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CCParallaxScrollNode.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectBackground.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXPObjectAsset.h"
#include "JXPObjectBackgroundLayer.h"
#include "base/AutoreleasePool.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/FreshDirector.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/Texture2D.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A one-frame image whose frame and source size are width x height (sprite model id).
std::shared_ptr<JXModelSpriteContainer> makeImage(int id, float width, float height)
{
    // The texture is 4 x 4 pixels, 64 bytes of RGBA, whatever size is asked for. The width and
    // height enter only through the SourceSize attribute and the frame's rect, so a test can ask
    // for a zero width without preparing other pixels.
    auto* texture = new fw::Texture2D();
    const std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    texture->initWithData(pixels.data(), pixels.size(), fw::Texture2D::PixelFormat::RGBA8888, 4, 4, fw::Size(4, 4));
    auto container = JXModelSpriteContainer::create();
    auto sprite = JXModelSprite::create();
    sprite->setId(id);
    sprite->getAttribute<JXAttributeSize>("SourceSize")->setValue(fw::Size(width, height), true);
    container->addChild(sprite, true);
    // The frame is filed under the name the sprite model itself reports, so model and cache agree
    // on it. The cache is shared between tests, which is why the fixtures empty it when they
    // finish.
    fw::SpriteFrameCache::getInstance()->addSpriteFrame(
        fw::SpriteFrame::createWithTexture(texture, fw::Rect(0, 0, width, height)), sprite->getFrameName());
    texture->release();  // the frame holds it
    return container;
}

// The values a test may vary, with defaults that leave 500 to the left edge and 636 to the right
// edge of a 1136 wide area. Tests override them by designated initializers, which must follow the
// declaration order, so moving a field can break the callers.
struct BackgroundSpec {
    fw::Vec2 position{500.0f, 300.0f};
    float rotation = 0.0f;
    fw::Vec2 scale{1.0f, 1.0f};
    float speed = 2.0f;
    float tilingOffset = 0.0f;
    bool fixedRotation = false;
};

// Builds the model by writing each attribute under its text name. A null image leaves the Image
// attribute as it was created, which is how tests get a layer that builds no strip.
std::shared_ptr<JXModelObjectBackground> makeBackground(const std::shared_ptr<JXModelSpriteContainer>& image,
                                                        const BackgroundSpec& spec = {})
{
    auto model = JXModelObjectBackground::create();
    model->setPosition(spec.position);
    model->setScale(spec.scale);
    model->getAttribute<JXAttributeFloat>("Rotation")->setValue(spec.rotation, true);
    model->getAttribute<JXAttributeFloat>("Speed")->setValue(spec.speed, true);
    model->getAttribute<JXAttributeFloat>("Tiling Offset")->setValue(spec.tilingOffset, true);
    model->getAttribute<JXAttributeBool>("Fixed Rotation")->setValue(spec.fixedRotation, true);
    if (image) model->getAttribute<JXAttributeSprite>("Image")->setValue(image, true);
    return model;
}

// Copies the child pointers in the order the node keeps them, without taking references, so the
// result is valid only while the layer holds its tiles. Tests index it by tile number from the
// left end of the strip.
std::vector<fw::Node*> tilesOf(const JXPObjectBackgroundLayer& layer)
{
    const auto& children = layer.getScrollNode()->getChildren();
    return std::vector<fw::Node*>(children.begin(), children.end());
}

// Takes the x positions by value, so a list read before a move can be compared with one read after
// it. They are relative to the scroll node and leave out the layer's own position and rotation.
std::vector<float> tileXs(const JXPObjectBackgroundLayer& layer)
{
    std::vector<float> xs;
    for (const fw::Node* tile : tilesOf(layer)) xs.push_back(tile->getPositionX());
    return xs;
}

class BackgroundLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but GoogleTest still runs TearDown, which then
        // finds no layers to release. The design size must be set before a layer is created,
        // because the strip and the start position are worked out from it.
        if (!fwtest::offscreenView(1136, 640)) GTEST_SKIP() << "no EGL offscreen context";
        JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    }
    void TearDown() override
    {
        // The layers go first, while the frame cache and the general settings they were built from
        // still exist.
        for (JXPObjectBackgroundLayer* layer : layers) layer->release();
        fw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        JXModelGeneralSettings::destroyShared();
        fwtest::freshDirector();
    }
    // The layer with its creation reference held by the test.
    JXPObjectBackgroundLayer* make(const std::shared_ptr<JXModelObjectBackground>& model)
    {
        JXPObjectBackgroundLayer* layer = JXPObjectBackgroundLayer::create(model);
        // TearDown releases each entry once, so a test must not release a layer it got from here.
        layers.push_back(layer);
        return layer;
    }
    std::vector<JXPObjectBackgroundLayer*> layers;
};

}  // namespace

TEST_F(BackgroundLayerTest, WithoutAnImageTheLayerStaysAtTheDefaultPlacementWithoutAStrip)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(nullptr));
    EXPECT_EQ(layer->getType(), 8);
    EXPECT_EQ(layer->getReferenceCount(), 1u) << "one reference for the caller, none in the pool";
    EXPECT_EQ(layer->getPosition(), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(layer->getRotation(), 0.0f);
    EXPECT_EQ(layer->getStartPosition(), fw::Vec2(0.0f, 0.0f));
    ASSERT_NE(layer->getScrollNode(), nullptr);
    EXPECT_EQ(layer->getScrollNode()->getParent(), nullptr);
    // The scroll node exists but has no parent and no tiles. Both ways of moving must accept that
    // state and leave the layer at the origin, although the model asks for (500, 300).
    layer->update(kDt);
    layer->scroll(100.0f, kDt);
    EXPECT_EQ(layer->getScrollNode()->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getPosition(), fw::Vec2(0.0f, 0.0f));
}

TEST_F(BackgroundLayerTest, AnImageWithoutWidthPlacesAndTurnsTheLayerWithoutAStrip)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 0.0f, 50.0f), {.rotation = 30.0f}));
    // The left edge distance is 0 wide tiles plus 500 / cos 30 along the turned axis.
    const float left = 500.0f / std::cos(30.0f * 0.017453292f);
    // 500 / cos 30 is about 577.35, so the unturned point is (-77.35, 300). Turned about the
    // model's position it lands near (0, 588.7), on the left edge of the design area. The angle is
    // negated because a positive node rotation turns clockwise, while rotateByAngle turns
    // counterclockwise.
    const fw::Vec2 expected = fw::Vec2(500.0f - left, 300.0f).rotateByAngle(fw::Vec2(500.0f, 300.0f),
                                                                           -30.0f * 0.017453292f);
    EXPECT_NEAR(layer->getPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(layer->getPosition().y, expected.y, 1e-3f);
    EXPECT_EQ(layer->getStartPosition(), layer->getPosition());
    EXPECT_EQ(layer->getRotation(), 30.0f);
    EXPECT_EQ(layer->getScrollNode()->getParent(), nullptr);
    EXPECT_EQ(layer->getScrollNode()->getChildrenCount(), 0u);
}

// 100 x 50 tiles at (500, 300) in 1136 x 640: 500 to the left edge, 636 to the right, so the strip
// spans 100 x 3 + 1136 = 1436 and takes 15 tiles, each 99 further than the last (the spacing is
// the scaled offset - 1); every tile wraps by 15 x 99.
TEST_F(BackgroundLayerTest, TheStripCoversTheDesignAreaWithTilesOfTheModel)
{
    auto model = makeBackground(makeImage(1, 100.0f, 50.0f));
    model->getAttribute<JXAttributeFloat>("Opacity")->setValue(0.5f, true);
    JXPObjectBackgroundLayer* layer = make(model);
    // The layer starts one tile width outside the left edge: 500 - (500 + 100) = -100. The height
    // stays at the model's 300, as there is no rotation.
    EXPECT_EQ(layer->getPosition(), fw::Vec2(-100.0f, 300.0f));
    EXPECT_EQ(layer->getStartPosition(), fw::Vec2(-100.0f, 300.0f));
    CCParallaxScrollNode* node = layer->getScrollNode();
    EXPECT_EQ(node->getParent(), layer);
    EXPECT_EQ(node->getRange().width, 1436.0f);
    EXPECT_EQ(node->getRange().height, 0.0f);

    const std::vector<fw::Node*> tiles = tilesOf(*layer);
    ASSERT_EQ(tiles.size(), 15u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The last of the 15 centres is 50 + 14 x 99 = 1436, exactly the range, and a sixteenth
        // would lie beyond it. Neighbours overlap by one point, since the step is 99 for tiles 100
        // wide.
        EXPECT_EQ(tiles[i]->getPosition(), fw::Vec2(50.0f + 99.0f * static_cast<float>(i), 0.0f)) << i;
        EXPECT_EQ(tiles[i]->getAnchorPoint(), fw::Vec2(0.5f, 0.5f));
        EXPECT_EQ(tiles[i]->getContentSize().width, 100.0f);
        // Half of 255 is 127.5, and the fraction is dropped.
        EXPECT_EQ(tiles[i]->getOpacity(), 127);
        EXPECT_EQ(tiles[i]->getRotation(), 0.0f);
    }
}

TEST_F(BackgroundLayerTest, TheStripHoldsOneTileEvenWhenTheFirstPassesTheTotal)
{
    // An offset of 5000 is far more than the 1436 the strip has to span, so there is no room for a
    // second tile.
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.tilingOffset = 5000.0f}));
    EXPECT_EQ(tilesOf(*layer).size(), 1u) << "appended before the first test against the total";
    EXPECT_EQ(layer->getScrollNode()->getParent(), layer);
}

TEST_F(BackgroundLayerTest, ATilingOffsetThatCancelsTheTileWidthEndsTheStripAfterOneTile)
{
    // The capture has to start before the layer is made, because the strip is built, and the
    // message written, during creation.
    fwtest::CapturedLog log;
    // The width of 100 and the offset of -100 add up to 0, so further tiles would never advance
    // towards the total. Building has to stop by itself instead of waiting for the end of the
    // range.
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.tilingOffset = -100.0f}));
    EXPECT_EQ(tilesOf(*layer).size(), 1u);
    EXPECT_EQ(layer->getScrollNode()->getParent(), layer);
    EXPECT_NE(std::find_if(log.lines.begin(), log.lines.end(),
                           [](const std::string& line) {
                               return line.find("[JXPObjectBackgroundLayer] tiling stopped") != std::string::npos;
                           }),
              log.lines.end());
}

TEST_F(BackgroundLayerTest, UpdateDriftsEveryTileAtTheSpeedAndWrapsTilesThatLeaveTheStrip)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.speed = 60.0f}));
    const std::vector<float> before = tileXs(*layer);
    layer->update(0.5f);  // 30 points left
    std::vector<float> after = tileXs(*layer);
    // After a single step the first centre is at 20 and the others are further right, so no tile
    // has wrapped yet and the plain shift holds for the whole strip.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(after[i], before[i] - 30.0f) << i;

    // The first tile's centre at 20 goes to -110, more than one tile width left of the origin.
    for (int i = 0; i < 5; ++i) layer->update(0.5f);
    after = tileXs(*layer);
    // Six updates of 60 x 0.5 = 30 make 180. The first centre would be at 50 - 180 = -130, more
    // than one width left of the origin, so it gains 15 x 99 = 1485 and ends at 1355. The second
    // is at 149 - 180 = -31 and stays.
    EXPECT_FLOAT_EQ(after[0], 50.0f - 180.0f + 1485.0f);
    EXPECT_FLOAT_EQ(after[1], 149.0f - 180.0f) << "the second is still within one width";
}

TEST_F(BackgroundLayerTest, ScrollMovesTilesByTheCameraStepTimesTheSpeed)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.speed = 0.5f}));
    const std::vector<float> before = tileXs(*layer);
    layer->scroll(3.0f, 0.25f);  // -(3) x 32 x 0.25 x 0.5 = -12
    const std::vector<float> after = tileXs(*layer);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(after[i], before[i] - 12.0f) << i;
    for (const fw::Node* tile : tilesOf(*layer)) EXPECT_EQ(tile->getPositionY(), 0.0f);

    // A move right wraps a tile beyond the range back by the span.
    layer->scroll(-10.0f, 1.0f);  // +160
    // The step is 10 x 32 x 1 x 0.5 = 160 to the right. The last tile would reach 1436 - 12 + 160
    // = 1584, beyond the range of 1436, and comes back by 1485 to 99. Wrapping moves a tile
    // without reordering the children, so back() is still the same tile.
    EXPECT_FLOAT_EQ(tileXs(*layer).back(), before.back() - 12.0f + 160.0f - 1485.0f);
}

TEST_F(BackgroundLayerTest, ATileMovedBeyondMoreThanOneSpanNeedsSeveralScrollsToComeBack)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.speed = 1.0f}));
    layer->scroll(100.0f, 1.0f);  // -3200
    const float once = tileXs(*layer)[0];
    // Each call wraps a tile at most once: 50 - 3200 = -3150 becomes -1665, not a position inside
    // the strip.
    EXPECT_FLOAT_EQ(once, 50.0f - 3200.0f + 1485.0f);
    EXPECT_LT(once, -100.0f) << "still outside after one wrap";
    // 1/32 cancels the factor 32, so this moves the tiles by a single point and mainly gives them
    // another chance to wrap. The first goes from -1665 to -1666 and then to -181, which is still
    // more than one width outside.
    layer->scroll(1.0f / 32.0f, 1.0f);  // -1
    EXPECT_FLOAT_EQ(tileXs(*layer)[0], once - 1.0f + 1485.0f);
}

TEST_F(BackgroundLayerTest, WithSpeedZeroTheTilesNeverMove)
{
    JXPObjectBackgroundLayer* layer = make(makeBackground(makeImage(1, 100.0f, 50.0f), {.speed = 0.0f}));
    const std::vector<float> before = tileXs(*layer);
    // Speed is a factor in both the drift and the camera step, so even an amount of a million adds
    // nothing. The positions are compared exactly, without a tolerance.
    for (float amount : {500.0f, -500.0f, 1e6f}) {
        layer->scroll(amount, 1.0f);
        layer->update(1.0f);
    }
    EXPECT_EQ(tileXs(*layer), before);
}

TEST_F(BackgroundLayerTest, FixedRotationKeepsTheTilesUprightOnScreen)
{
    JXPObjectBackgroundLayer* fixed =
        make(makeBackground(makeImage(1, 100.0f, 50.0f), {.rotation = 30.0f, .fixedRotation = true}));
    JXPObjectBackgroundLayer* turning = make(makeBackground(makeImage(2, 100.0f, 50.0f), {.rotation = 30.0f}));
    EXPECT_EQ(fixed->getRotation(), 30.0f);
    // Without this check an empty strip would pass the loop below with nothing compared.
    ASSERT_FALSE(tilesOf(*fixed).empty());
    // The tile's -30 cancels the layer's 30, so the sum on screen is 0, while the strip itself
    // still runs along the turned axis.
    for (const fw::Node* tile : tilesOf(*fixed)) EXPECT_EQ(tile->getRotation(), -30.0f);
    for (const fw::Node* tile : tilesOf(*turning)) EXPECT_EQ(tile->getRotation(), 0.0f);
}

// Distances in a 1136 x 640 design area, along the layer's turned x axis.
TEST_F(BackgroundLayerTest, EdgeDistances)
{
    // Direction -1 looks towards the left end of the layer's x axis and 1 towards the right end.
    // Direction 0 is a separate case that measures from the position to the origin and ignores the
    // rotation.
    struct Case {
        fw::Vec2 position;
        float rotation;
        int direction;
        float distance;
    };
    // From the centre at 45 degrees the way leads down and right. It meets the bottom edge after
    // 320 x sqrt 2, about 452.5, before the right edge at 568 x sqrt 2, about 803. For direction
    // 0, (300, 400) gives the root of 300² + 400², which is 500.
    const Case cases[] = {
        {{500.0f, 300.0f}, 0.0f, -1, 500.0f},
        {{500.0f, 300.0f}, 0.0f, 1, 636.0f},
        {{500.0f, 300.0f}, 90.0f, -1, 340.0f},  // up to the top edge
        {{500.0f, 300.0f}, 90.0f, 1, 300.0f},   // down to the bottom edge
        {{568.0f, 320.0f}, 45.0f, 1, 320.0f * std::sqrt(2.0f)},
        {{-50.0f, 300.0f}, 0.0f, -1, 0.0f},  // outside: the way left crosses no edge
        {{-50.0f, 300.0f}, 0.0f, 1, 50.0f},  // the left edge is tried first
        {{0.0f, 300.0f}, 0.0f, 1, 0.0f},     // ... and crossed at the position itself
        {{300.0f, 400.0f}, 20.0f, 0, 500.0f},  // towards the origin, unturned
    };
    for (const Case& c : cases) {
        // Without an image the layer itself stays at (0, 0), so these distances must come from the
        // model's position and rotation, not from the node's.
        JXPObjectBackgroundLayer* layer =
            make(makeBackground(nullptr, {.position = c.position, .rotation = c.rotation}));
        EXPECT_NEAR(layer->getEdgeDistance(c.direction), c.distance, 1e-2f)
            << c.position.x << "," << c.position.y << " rotation " << c.rotation << " direction " << c.direction;
    }
}

namespace {
// Runs the layer inside a whole game field. The base fixture is torn down first, and only then are
// the shared frames and settings dropped.
class BackgroundFieldTest : public fieldtest::GameFieldTest {
protected:
    void TearDown() override
    {
        fieldtest::GameFieldTest::TearDown();
        fw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        JXModelGeneralSettings::destroyShared();
    }
};
}  // namespace

TEST_F(BackgroundFieldTest, TheFieldHoldsItsLayersAndARestartPutsThemBackAtTheirStart)
{
    // This must come before run(), since the layer's start position is derived from the design
    // size when the field builds it.
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    model->addChild(makeBackground(makeImage(1, 100.0f, 50.0f)));
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->getBackgroundLayers().size(), 1u);
    JXPObjectBackgroundLayer* layer = field->getBackgroundLayers().front();
    // Emptying the pool drops the references still waiting there, so the count that follows shows
    // lasting owners only.
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(layer->getReferenceCount(), 1u) << "only the game layer holds it";
    EXPECT_EQ(layer->getStartPosition(), fw::Vec2(-100.0f, 300.0f));

    // Both coordinates are moved, so the restart has to restore both. The recorded start is kept
    // apart from the current position and does not follow this call.
    layer->setPosition(fw::Vec2(-400.0f, 250.0f));
    field->startLevel();
    EXPECT_EQ(layer->getPosition(), fw::Vec2(-100.0f, 300.0f));
}
