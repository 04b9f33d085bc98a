/*
 * A window-sized node that turns input into calls of its own virtual hooks. Enabling touch or
 * keypad creates a listener whose lambdas capture the layer, retains it and registers it with the
 * event dispatcher for this node. Disabling, or changing the mode while touch is on, removes the
 * old listener first. The destructor removes both, since their lambdas would otherwise call a
 * destroyed layer.
 */
#include "scene/Layer.h"

#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouchAllAtOnce.h"
#include "input/EventListenerTouchOneByOne.h"

namespace fw {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    // This does not shift the layer, as the anchor is ignored for position, but
    // convertToNodeSpaceAR and convertToWorldSpaceAR still measure from this centre.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    unregisterListener(_touchListener);
    unregisterListener(_keyboardListener);
}

void Layer::unregisterListener(EventListener*& listener) {
    if (!listener) return;
    // With the Director already gone there is no dispatcher to tell, and just the layer's own
    // reference is given up.
    if (Director* director = Director::peekInstance()) director->getEventDispatcher()->removeEventListener(listener);
    safeRelease(listener);
}

void Layer::registerTouchListener() {
    unregisterListener(_touchListener);
    if (_touchMode == Touch::DispatchMode::ALL_AT_ONCE) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = listener;
    } else {
        auto* listener = EventListenerTouchOneByOne::create();
        // Unlike the other touch lambdas this one returns the hook's result, which says whether
        // the layer claims the touch.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = listener;
    }
    // This reference belongs to the layer and is given back in unregisterListener.
    _touchListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterListener(_touchListener);
    }
}

void Layer::setTouchMode(Touch::DispatchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    // Registration reads _touchMode, so the mode is stored first. With touch off, the new mode
    // waits for setTouchEnabled(true).
    if (_touchEnabled) registerTouchListener();
}

void Layer::setKeypadEnabled(bool enabled) {
    // Without this check a second enable would overwrite _keyboardListener and lose track of a
    // listener that is still registered.
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    if (!enabled) {
        unregisterListener(_keyboardListener);
        return;
    }
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](EventKeyboard::KeyCode key, Event* e) { onKeyPressed(key, e); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* e) { onKeyReleased(key, e); };
    _keyboardListener = listener;
    listener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace fw
