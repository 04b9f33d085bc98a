/*
 * Keeps the scroll values of one child. create initialises an empty record and then lets
 * initWithChild fill it, which also repositions the child itself, so making a record changes the
 * node.
 */
#include "CCParallaxScrollOffset.h"

CCParallaxScrollOffset* CCParallaxScrollOffset::create(fw::Node* child, const fw::Vec2& ratio,
                                                       const fw::Vec2& position, const fw::Vec2& wrapSpan,
                                                       const fw::Vec2& extraVelocity)
{
    auto* record = new CCParallaxScrollOffset();
    if (!record->init()) {
        delete record;
        return nullptr;
    }
    record->autorelease();
    return record->initWithChild(child, ratio, position, wrapSpan, extraVelocity);
}

bool CCParallaxScrollOffset::init()
{
    if (!fw::Layer::init()) {
        return false;
    }
    // These zeros would wipe stored values, so init has to come before initWithChild.
    extraVelocity = fw::Vec2();
    wrapSpan = fw::Vec2();
    ratio = fw::Vec2();
    setPosition(fw::Vec2());
    return true;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::initWithChild(fw::Node* node, const fw::Vec2& factor,
                                                              const fw::Vec2& position, const fw::Vec2& span,
                                                              const fw::Vec2& velocity)
{
    ratio = factor;
    wrapSpan = span;
    extraVelocity = velocity;
    // A null node is accepted: the vectors are stored all the same, and the scroll node skips a
    // record without a child.
    if (node) {
        node->setPosition(position);
        node->setAnchorPoint(fw::Vec2());
    }
    child = node;
    return this;
}
