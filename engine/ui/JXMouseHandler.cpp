/*
 * Connects one framework mouse listener to the virtual handlers of this class, so a subclass only
 * overrides the events it wants. Registering retains the listener, and removing it gives that
 * reference back, which keeps the two balanced over repeated registrations.
 */
#include "JXMouseHandler.h"

#include "JXListenerRelease.h"
#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerMouse.h"

JXMouseHandler::~JXMouseHandler()
{
    removeMouseListener();
}

void JXMouseHandler::onMouseDown(fw::EventMouse* event) { (void)event; }
void JXMouseHandler::onMouseUp(fw::EventMouse* event) { (void)event; }
void JXMouseHandler::onMouseMove(fw::EventMouse* event) { (void)event; }
void JXMouseHandler::onMouseScroll(fw::EventMouse* event) { (void)event; }

void JXMouseHandler::registerMouseListener(int priority)
{
    removeMouseListener();
    fw::EventListenerMouse* listener = fw::EventListenerMouse::create();
    // The callbacks hold a plain this, so the listener must stop firing before the handler dies;
    // the destructor sees to that.
    listener->onMouseDown = [this](fw::EventMouse* event) { onMouseDown(event); };
    listener->onMouseUp = [this](fw::EventMouse* event) { onMouseUp(event); };
    listener->onMouseMove = [this](fw::EventMouse* event) { onMouseMove(event); };
    listener->onMouseScroll = [this](fw::EventMouse* event) { onMouseScroll(event); };
    listener->retain();
    m_listener = listener;
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
}

void JXMouseHandler::removeMouseListener() { releaseHandlerListener(m_listener); }
