#pragma once
// Base of everything that takes keyboard keys one event at a time: the key components. The two
// operations do nothing here. registerKeyListener adds one keyboard listener calling them to the
// Director's event dispatcher at a fixed priority; the handler's destructor takes it away again.
// Key codes are the framework's (fw::EventKeyboard::KeyCode as int); the platform delivers no
// auto-repeat, so every press is followed by at most one release. The event is null when the
// compound passes on a key for its 3D screen (JXCompound::passKeys). Main thread only.
namespace fw {
class Event;
class EventListenerKeyboard;
}  // namespace fw

class JXPObjectKeyHandler {
public:
    JXPObjectKeyHandler() = default;
    // Removes the listener from the dispatcher while the Director exists.
    virtual ~JXPObjectKeyHandler();

    JXPObjectKeyHandler(const JXPObjectKeyHandler&) = delete;
    JXPObjectKeyHandler& operator=(const JXPObjectKeyHandler&) = delete;

    virtual void keyPressed(int keyCode, fw::Event* event);
    virtual void keyReleased(int keyCode, fw::Event* event);

    // A listener registered before is removed first, so a handler never has two.
    void registerKeyListener(int priority);
    void removeKeyListener();
    // Null until registered.
    fw::EventListenerKeyboard* getKeyListener() const { return m_listener; }

private:
    fw::EventListenerKeyboard* m_listener = nullptr;  // retained
};
