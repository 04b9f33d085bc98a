/*
 * Connects a handler to the Director's dispatcher through one listener whose callbacks capture
 * this, so the listener must be removed before the handler goes; the destructor does that.
 */
#include "JXPObjectTouchHandler.h"

#include "JXListenerRelease.h"
#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"

JXPObjectTouchHandler::~JXPObjectTouchHandler()
{
    removeTouchListener();
}

void JXPObjectTouchHandler::registerTouchListener(int priority)
{
    removeTouchListener();
    fw::EventListenerTouchOneByOne* listener = fw::EventListenerTouchOneByOne::create();
    // The lambdas call the virtual methods, so a subclass receives touches by overriding them,
    // without registering anything itself.
    listener->onTouchBegan = [this](fw::Touch* touch, fw::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](fw::Touch* touch, fw::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](fw::Touch* touch, fw::Event* event) { onTouchEnded(touch, event); };
    listener->retain();
    m_listener = listener;
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
}

void JXPObjectTouchHandler::removeTouchListener() { releaseHandlerListener(m_listener); }
