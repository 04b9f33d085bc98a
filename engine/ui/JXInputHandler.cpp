/*
 * Turns touch and mouse events into state that can be read at any time between them. The first
 * getInstance() makes the one handler and registers its listeners; from then on the callbacks
 * overwrite the stored values and the getters just read them. Positions are flipped to count from
 * the top edge before they are stored, so a later change of window height does not alter a stored
 * point.
 */
#include "JXInputHandler.h"

#include "app/Director.h"
#include "input/EventMouse.h"
#include "input/Touch.h"

namespace {

JXInputHandler* g_inputHandlerInstance = nullptr;

// The point with its y counted down from the top edge of the window as it is now.
fw::Vec2 fromTopEdge(float x, float y)
{
    // With a window 640 high, y = 600 becomes 40.
    return fw::Vec2(x, fw::Director::getInstance()->getWinSize().height - y);
}

}  // namespace

JXInputHandler* JXInputHandler::getInstance()
{
    if (!g_inputHandlerInstance) {
        g_inputHandlerInstance = new JXInputHandler();
        g_inputHandlerInstance->registerTouchListener(1);
        g_inputHandlerInstance->registerMouseListener(1);
    }
    return g_inputHandlerInstance;
}

void JXInputHandler::destroyInstance()
{
    // Deleting null does nothing, so this may come before the first use; the next getInstance()
    // starts with no buttons held.
    delete g_inputHandlerInstance;
    g_inputHandlerInstance = nullptr;
}

bool JXInputHandler::onTouchBegan(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    m_touchDown = true;
    const fw::Vec2 location = touch->getLocation();
    m_touchStart = fromTopEdge(location.x, location.y);
    m_touchPosition = m_touchStart;
    return true;
}

void JXInputHandler::onTouchMoved(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    const fw::Vec2 location = touch->getLocation();
    m_touchPosition = fromTopEdge(location.x, location.y);
}

void JXInputHandler::onTouchEnded(fw::Touch* touch, fw::Event* event)
{
    (void)touch;
    (void)event;
    m_touchStart = fw::Vec2();
    m_touchDown = false;
    m_touchPosition = fw::Vec2();
}

void JXInputHandler::onMouseDown(fw::EventMouse* event)
{
    m_pressedButtons.insert(event->getMouseButton());
}

void JXInputHandler::onMouseUp(fw::EventMouse* event)
{
    m_pressedButtons.erase(event->getMouseButton());
}

void JXInputHandler::onMouseMove(fw::EventMouse* event)
{
    m_mousePosition = fromTopEdge(event->getCursorX(), event->getCursorY());
}
