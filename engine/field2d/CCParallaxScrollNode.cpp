/*
 * Scrolls children at differing speeds and moves those that leave the strip back to its other end.
 * addInfiniteScroll lays out a row of sprites through addParallaxChild, which puts the node into
 * the scene graph and a matching record into offsets. scroll walks the records, not the children,
 * so a node added by plain addChild stays where it is. init creates offsets and has to succeed
 * before the other calls.
 */
#include "CCParallaxScrollNode.h"

#include "CCParallaxScrollOffset.h"
#include "app/Director.h"
#include "base/__Array.h"

#include <cmath>

namespace {
// Model velocities are in 1/32 point per second.
constexpr float kVelocityScale = 32.0f;

// Zero counts as positive, but scroll asks only for displacements that are not zero.
float sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

// The child's far edges: its position plus its content size times its scale.
float farEdgeX(const fw::Node& child) { return child.getPositionX() + child.getContentSize().width * child.getScaleX(); }
float farEdgeY(const fw::Node& child) { return child.getPositionY() + child.getContentSize().height * child.getScaleY(); }
}  // namespace

CCParallaxScrollNode* CCParallaxScrollNode::create()
{
    auto* node = new CCParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCParallaxScrollNode::~CCParallaxScrollNode()
{
    // Still null when the layer's init failed before the array was made.
    if (offsets) {
        offsets->release();
    }
}

bool CCParallaxScrollNode::init()
{
    if (!fw::Layer::init()) {
        return false;
    }
    // On a repeated init the old records go, and scroll no longer moves the children they stood
    // for.
    if (offsets) {
        offsets->release();
    }
    offsets = fw::__Array::create();
    offsets->retain();
    range = fw::Director::getInstance()->getWinSize();
    setAnchorPoint(fw::Vec2(0.0f, 0.0f));
    childRotation = 0.0f;
    return true;
}

void CCParallaxScrollNode::addParallaxChild(fw::Node* child, int z, const fw::Vec2& ratio, const fw::Vec2& position,
                                            const fw::Vec2& wrapSpan, const fw::Vec2& extraVelocity)
{
    if (!child) {
        return;
    }
    // The anchor becomes the centre, so the node sits half its scaled size further than position.
    // A 100 x 40 child at scale 0.5 and position (10, 20) is put at (35, 30).
    const fw::Vec2 centre = position + fw::Vec2(child->getContentSize().width * child->getScaleX() * 0.5f,
                                                child->getContentSize().height * child->getScaleY() * 0.5f);
    CCParallaxScrollOffset* record = CCParallaxScrollOffset::create(child, ratio, centre, wrapSpan, extraVelocity);
    if (record) {
        offsets->addObject(record);
    }
    // This must follow the record's creation, which sets the anchor to (0, 0).
    child->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    // The rotation is taken over once; a later setChildRotation affects only children added after
    // it.
    child->setRotation(childRotation);
    addChild(child, z);
}

void CCParallaxScrollNode::addInfiniteScroll(fw::__Array* sprites, int z, const fw::Vec2& ratio,
                                             const fw::Vec2& position, const fw::Vec2& direction,
                                             const fw::Vec2& extraVelocity, const fw::Vec2& spacing)
{
    if (!sprites) {
        return;
    }
    // The whole length is summed before any child is added, because every record stores it as its
    // wrap span. Three sprites 100 wide with spacing 10 and direction (1, 0) give total.x = 330
    // and start at 0, 110 and 220 from position.
    fw::Vec2 total;
    for (unsigned int i = 0; i < sprites->count(); ++i) {
        const auto* sprite = dynamic_cast<const fw::Node*>(sprites->getObjectAtIndex(i));
        if (!sprite) {
            continue;
        }
        total.x += sprite->getContentSize().width * sprite->getScaleX() + spacing.x * direction.x;
        total.y += sprite->getContentSize().height * sprite->getScaleY() + spacing.y * direction.y;
    }
    fw::Vec2 p = position;
    for (unsigned int i = 0; i < sprites->count(); ++i) {
        auto* sprite = dynamic_cast<fw::Node*>(sprites->getObjectAtIndex(i));
        if (!sprite) {
            continue;
        }
        addParallaxChild(sprite, z, ratio, p, total, extraVelocity);
        p += fw::Vec2((sprite->getContentSize().width * sprite->getScaleX() + spacing.x) * direction.x,
                      (sprite->getContentSize().height * sprite->getScaleY() + spacing.y) * direction.y);
    }
}

void CCParallaxScrollNode::scroll(const fw::Vec2& velocity, float dt)
{
    const fw::Vec2 v = velocity * kVelocityScale;
    for (unsigned int i = 0; i < offsets->count(); ++i) {
        auto* record = dynamic_cast<CCParallaxScrollOffset*>(offsets->getObjectAtIndex(i));
        if (!record) {
            break;
        }
        fw::Node* child = record->getChild();
        if (!child) {
            continue;
        }
        // With velocity.x = -2, no extra velocity, dt = 0.5 and ratio 0.5, the child moves by -2 x
        // 32 x 0.5 x 0.5 = -16 points.
        fw::Vec2 d = (v + record->getExtraVelocity() * kVelocityScale) * dt;
        d.x *= record->getRatio().x;
        d.y *= record->getRatio().y;
        child->setPosition(child->getPosition() + d);

        const fw::Vec2& span = record->getWrapSpan();
        // Only a child moving outward wraps, so one just placed beyond the other edge is not sent
        // straight back. The jump goes against the movement: a child 100 wide that moved left to x
        // = -101 has its far edge at -1, and a span of 330 takes it to 229.
        if ((d.x < 0.0f && farEdgeX(*child) < 0.0f) || (d.x > 0.0f && child->getPositionX() > range.width)) {
            child->setPosition(child->getPosition() + fw::Vec2(-sign(d.x) * std::fabs(span.x), 0.0f));
        }
        if ((d.y < 0.0f && farEdgeY(*child) < 0.0f) || (d.y > 0.0f && child->getPositionY() > range.height)) {
            child->setPosition(child->getPosition() + fw::Vec2(0.0f, -sign(d.y) * std::fabs(span.y)));
        }
    }
}
