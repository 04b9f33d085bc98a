#pragma once
// A selectable item of a Menu. The menu calls selected() when a touch goes down on the item or
// moves onto it, unselected() when the touch leaves it or lifts, and activate() after the last
// unselected() when the touch lifts on it. activate() calls the item's callback with the item as
// sender, only while the item is enabled. Default anchor (0.5, 0.5).
#include <functional>

#include "base/Rect.h"
#include "scene/Node.h"

namespace fw {

using ccMenuCallback = std::function<void(Ref*)>;
// A member of the target taking the sender, for the legacy setTarget.
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define menu_selector(_SELECTOR) static_cast<fw::SEL_MenuHandler>(&_SELECTOR)

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool initWithCallback(const ccMenuCallback& callback);

    // The item's area in its parent: content size placed by position and anchor.
    Rect rect() const;

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual bool isSelected() const { return _selected; }

    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    // Replaces the callback by target->*selector(sender); the target is not retained. A null
    // target or selector leaves no callback.
    void setTarget(Ref* target, SEL_MenuHandler selector);

protected:
    MenuItem() = default;

    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

}  // namespace fw
