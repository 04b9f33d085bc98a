#pragma once
// Base of everything that takes touches one at a time: the input handler, the 2D joystick, the
// swipe control, the character selector and the touch-driven components.
//
// registerTouchListener makes one one-by-one listener whose began, moved and ended callbacks call
// the three touch operations, and adds it to the Director's event dispatcher at a fixed priority.
// The cancel callback stays unset, so a cancelled touch reaches no handler (the dispatcher only
// drops the claim). Swallowing stays off: handlers of equal priority all see a touch; a subclass
// that wants to swallow sets it on getTouchListener() itself. Main thread only.
namespace fw {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace fw

class JXPObjectTouchHandler {
public:
    JXPObjectTouchHandler() = default;
    // Removes the listener from the dispatcher while the Director exists.
    virtual ~JXPObjectTouchHandler();

    JXPObjectTouchHandler(const JXPObjectTouchHandler&) = delete;
    JXPObjectTouchHandler& operator=(const JXPObjectTouchHandler&) = delete;

    // True claims the touch: its moves and its end then come to this handler.
    virtual bool onTouchBegan(fw::Touch* touch, fw::Event* event) = 0;
    virtual void onTouchMoved(fw::Touch* touch, fw::Event* event) = 0;
    virtual void onTouchEnded(fw::Touch* touch, fw::Event* event) = 0;

    // A listener registered before is removed first, so a handler never has two.
    void registerTouchListener(int priority);
    // Removes the listener from the Director's dispatcher (when the Director exists) and forgets it.
    void removeTouchListener();
    // Null until registered.
    fw::EventListenerTouchOneByOne* getTouchListener() const { return m_listener; }

private:
    // Retained by the handler as well, so that it can be removed safely whoever let go of it.
    fw::EventListenerTouchOneByOne* m_listener = nullptr;
};
