#pragma once
// A full-window node: content size = the window size, anchor ignored for position.
//
// Touch and keypad switches register scene-graph listeners on the layer that call the virtual
// hooks below (which do nothing here): setTouchEnabled with the touch mode (ALL_AT_ONCE by
// default, ONE_BY_ONE on request), setKeypadEnabled for key presses and releases. The one-by-one
// hook onTouchBegan claims nothing unless a subclass says so; all-at-once listeners never claim.
#include <vector>

#include "input/EventKeyboard.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace fw {

class Event;
class EventListener;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // Takes effect at once when touch is enabled.
    void setTouchMode(Touch::DispatchMode mode);
    Touch::DispatchMode getTouchMode() const { return _touchMode; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keypadEnabled; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

protected:
    Layer() = default;

private:
    void registerTouchListener();
    void unregisterListener(EventListener*& listener);

    bool _touchEnabled = false;
    Touch::DispatchMode _touchMode = Touch::DispatchMode::ALL_AT_ONCE;
    bool _keypadEnabled = false;
    EventListener* _touchListener = nullptr;     // retained
    EventListener* _keyboardListener = nullptr;  // retained
};

}  // namespace fw
