/*
 * Shows a background image as a long horizontal strip of tiles that scrolls. The constructor
 * creates the scroll node and, if the model has an image, buildStrip measures the way to the edges
 * of the design area, places the layer one tile beyond the left one and hands the sprites of
 * makeTiles to the node. update drifts the strip by itself and scroll moves it by a given amount;
 * both do nothing without tiles.
 */
#include "JXPObjectBackgroundLayer.h"

#include "CCParallaxScrollNode.h"
#include "JXDebugLog.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectBackground.h"
#include "JXModelSpriteContainer.h"
#include "JXTruncate.h"
#include "base/__Array.h"
#include "scene/Sprite.h"

#include <cstdint>

namespace {
constexpr float kBackgroundLayerDegreesToRadians = 0.017453292f;
// The x coordinates of the probes towards the left and right edges (absolute, not offsets).
constexpr float kLeftProbeX = -1000.0f;
constexpr float kRightProbeX = 2136.0f;
// The drift of update: a velocity of -1 in 1/32 point per second, times the model's "Speed".
constexpr float kDriftScale = 0.03125f;

// The tiles of the strip: copies of the image, scaled and sized like frame 0. Null when a copy
// cannot be made or has no width.
fw::__Array* makeTiles(const JXModelObjectBackground& model, const JXModelSpriteContainer& image,
                       const fw::Size& frame, const fw::Vec2& scale, float total)
{
    fw::__Array* tiles = fw::__Array::create();
    // Written as a negation so that a total that is not a number is caught too. The array is then
    // empty but not null, so buildStrip carries on.
    if (!(total >= 0.0f)) {
        return tiles;
    }
    const float tilingOffset = model.getTilingOffset();
    const std::uint8_t opacity = truncateToLowByte(model.getOpacity(0.0f, 0) * 255.0f);
    float acc = 0.0f;
    for (;;) {
        fw::Sprite* sprite = image.getSprite(1.0f, true);
        if (!sprite || sprite->getContentSize().width == 0.0f) {
            return nullptr;
        }
        sprite->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
        sprite->setScaleX(scale.x);
        sprite->setScaleY(scale.y);
        sprite->setContentSize(frame);
        sprite->setOpacity(opacity);
        tiles->addObject(sprite);
        // Uses the size and scale set above. With tiles 200 wide, no offset and a total of 1600,
        // the eighth tile reaches 1600, which is not greater than the total, so a ninth is added.
        const float next = acc + sprite->getContentSize().width * sprite->getScaleX() + tilingOffset;
        // A "Tiling Offset" of minus the scaled tile width or less would never reach the total.
        if (!(next > acc)) {
            debugLog("[JXPObjectBackgroundLayer] tiling stopped after %u tiles: a tile does not advance the strip",
                     tiles->count());
            break;
        }
        acc = next;
        if (acc > total) {
            break;
        }
        // Bounds the loop when the steps are tiny compared with the total.
        if (tiles->count() >= JXPObjectBackgroundLayer::kMaxTiles) {
            debugLog("[JXPObjectBackgroundLayer] tiling stopped at %u tiles", tiles->count());
            break;
        }
    }
    return tiles;
}
}  // namespace

JXPObjectBackgroundLayer* JXPObjectBackgroundLayer::create(const std::shared_ptr<JXModelObjectBackground>& model)
{
    auto* layer = new JXPObjectBackgroundLayer(model);
    layer->init();
    return layer;
}

JXPObjectBackgroundLayer::JXPObjectBackgroundLayer(const std::shared_ptr<JXModelObjectBackground>& model)
    : JXPObject(model)
{
    setType(kKind);
    scrollNode = CCParallaxScrollNode::create();
    // Without a scroll node no strip is built, and hasTiles keeps update and scroll idle.
    if (!scrollNode) {
        return;
    }
    scrollNode->retain();
    scrollNode->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    if (model && model->getImage()) {
        buildStrip(*model);
    }
}

JXPObjectBackgroundLayer::~JXPObjectBackgroundLayer()
{
    if (scrollNode) {
        scrollNode->release();
    }
}

void JXPObjectBackgroundLayer::buildStrip(const JXModelObjectBackground& model)
{
    const std::shared_ptr<JXModelSpriteContainer> image = model.getImage();
    const float left = getEdgeDistance(-1);
    const float right = getEdgeDistance(1);
    const fw::Vec2 position = model.getPosition(0.0f, 0);
    const fw::Vec2 scale = model.getScale(0.0f, 0);
    const float rotation = model.getRotation(0.0f, 0);
    const fw::Size frame = image->getFrameSourceSizeAt(0.0f);

    // With a position x of 400 in a design 1000 wide and tiles 200 wide, left is 400 and the strip
    // starts at 400 - 600 = -200. The turn about the position tilts the start along with the
    // strip.
    startPosition = fw::Vec2(position.x - (frame.width * scale.x + left), position.y)
                        .rotateByAngle(position, -rotation * kBackgroundLayerDegreesToRadians);
    setPosition(startPosition);
    setRotation(rotation);

    // Three tiles more than the distance between the edges; in the same example 600 + 1000 = 1600.
    const float total = frame.width * scale.x * 3.0f + (right + left);
    fw::__Array* tiles = makeTiles(model, *image, frame, scale, total);
    if (!tiles) {
        return;
    }
    if (model.isFixedRotation()) {
        // Turns the tiles back by the layer's rotation, so the images stay upright on a tilted
        // strip. It needs the setRotation above to have run.
        scrollNode->setChildRotation(-getRotation());
    }
    scrollNode->addInfiniteScroll(tiles, 0, fw::Vec2(model.getSpeed(), 0.0f),
                                  fw::Vec2(0.0f, scale.y * (-frame.height * 0.5f)), fw::Vec2(1.0f, 0.0f),
                                  fw::Vec2(0.0f, 0.0f), fw::Vec2(model.getTilingOffset() * scale.x - 1.0f, 0.0f));
    scrollNode->setRange(fw::Size(total, 0.0f));
    addChild(scrollNode);
}

float JXPObjectBackgroundLayer::getEdgeDistance(int direction) const
{
    if (!getModel()) {
        return 0.0f;
    }
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    const fw::Vec2 position = getModel()->getPosition(0.0f, 0);
    fw::Vec2 probe;
    // The probe is turned with the strip, so the distance is measured along the strip's direction
    // and not straight across.
    if (direction != 0) {
        probe = fw::Vec2(direction < 0 ? kLeftProbeX : kRightProbeX, position.y)
                    .rotateByAngle(position, -getModel()->getRotation(0.0f, 0) * kBackgroundLayerDegreesToRadians);
    }
    const fw::Vec2 corners[] = {fw::Vec2(0.0f, 0.0f), fw::Vec2(0.0f, design.height),
                                fw::Vec2(design.width, design.height), fw::Vec2(design.width, 0.0f)};
    for (int i = 0; i < 4; ++i) {
        const fw::Vec2& from = corners[i];
        const fw::Vec2& to = corners[(i + 1) % 4];
        // The first edge crossed on the way to the probe decides. If none is crossed the result is
        // 0, and the strip gets no extra length on that side.
        if (fw::Vec2::isSegmentIntersect(position, probe, from, to)) {
            return position.distance(fw::Vec2::getIntersectPoint(position, probe, from, to));
        }
    }
    return 0.0f;
}

bool JXPObjectBackgroundLayer::hasTiles() const { return scrollNode && scrollNode->getChildrenCount() > 0; }

void JXPObjectBackgroundLayer::scroll(float amount, float dt)
{
    if (hasTiles()) {
        // The sign is reversed, so a positive amount moves the strip towards negative x.
        scrollNode->scroll(fw::Vec2(-amount, -amount), dt);
    }
}

void JXPObjectBackgroundLayer::update(float dt)
{
    if (hasTiles()) {
        scrollNode->scroll(fw::Vec2(-1.0f, -1.0f), dt * kDriftScale);
    }
}

// Puts back the layer's own position only; how far the scroll node has moved its tiles is not
// touched.
void JXPObjectBackgroundLayer::reset() { setPosition(startPosition); }
