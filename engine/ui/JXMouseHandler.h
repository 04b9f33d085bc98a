#pragma once
// Base of everything that takes mouse events: the input handler and the mouse components. The
// four operations do nothing here. registerMouseListener adds one mouse listener calling them to
// the Director's event dispatcher at a fixed priority. Main thread only.
namespace fw {
class EventListenerMouse;
class EventMouse;
}  // namespace fw

class JXMouseHandler {
public:
    JXMouseHandler() = default;
    // Removes the listener from the dispatcher while the Director exists.
    virtual ~JXMouseHandler();

    JXMouseHandler(const JXMouseHandler&) = delete;
    JXMouseHandler& operator=(const JXMouseHandler&) = delete;

    virtual void onMouseDown(fw::EventMouse* event);
    virtual void onMouseUp(fw::EventMouse* event);
    virtual void onMouseMove(fw::EventMouse* event);
    virtual void onMouseScroll(fw::EventMouse* event);

    // A listener registered before is removed first.
    void registerMouseListener(int priority);
    void removeMouseListener();
    // Null until registered.
    fw::EventListenerMouse* getMouseListener() const { return m_listener; }

private:
    fw::EventListenerMouse* m_listener = nullptr;  // retained
};
