/*
 * Forwards the key events of one framework keyboard listener to the virtual keyPressed and
 * keyReleased, which do nothing until a subclass overrides them. Registering and removing both
 * work on m_listener, the single place where the listener is kept.
 */
#include "JXPObjectKeyHandler.h"

#include "JXListenerRelease.h"
#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"

JXPObjectKeyHandler::~JXPObjectKeyHandler()
{
    removeKeyListener();
}

void JXPObjectKeyHandler::keyPressed(int keyCode, fw::Event* event)
{
    (void)keyCode;
    (void)event;
}

void JXPObjectKeyHandler::keyReleased(int keyCode, fw::Event* event)
{
    (void)keyCode;
    (void)event;
}

void JXPObjectKeyHandler::registerKeyListener(int priority)
{
    removeKeyListener();
    fw::EventListenerKeyboard* listener = fw::EventListenerKeyboard::create();
    // The lambdas capture this, so the listener must not outlive the handler; the removal in the
    // destructor keeps that rule.
    listener->onKeyPressed = [this](fw::EventKeyboard::KeyCode code, fw::Event* event) {
        keyPressed(static_cast<int>(code), event);
    };
    listener->onKeyReleased = [this](fw::EventKeyboard::KeyCode code, fw::Event* event) {
        keyReleased(static_cast<int>(code), event);
    };
    // m_listener needs a reference of its own, so that the pointer stays valid whatever the
    // dispatcher does with the listener.
    listener->retain();
    m_listener = listener;
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
}

void JXPObjectKeyHandler::removeKeyListener() { releaseHandlerListener(m_listener); }
