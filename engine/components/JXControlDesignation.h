#pragma once
// The UI control a 2D gameplay component (move, iso-jump) listens to, read from its "Event" text
// "kind-name-parameter": the kind "kButton", "kSwitch" or "kSwipe", the control's model name (it
// cannot hold a "-") and a parameter. A text of two fields takes the name as the parameter too;
// fields past the third are ignored.
//
// Buttons and switches: parameter "0" maps action 11 (pressed or switched on) to the press
// callback and 12 (released or switched off) to the release callback; any other parameter swaps
// them. Swipes: the parameter's first character "0" to "3" maps the swipe action 13 to 16 (left,
// right, up, down) to the press callback; no release. Any other kind registers nothing.
#include "JXInputControllerAccess.h"

#include <string>

class JXComponent;

namespace fw {
class Node;
}

class JXControlDesignation {
public:
    static constexpr int kPressedAction = 11;
    static constexpr int kReleasedAction = 12;
    static constexpr int kFirstSwipeAction = 13;

    explicit JXControlDesignation(const std::string& text);

    const std::string& getKind() const { return kind; }
    const std::string& getName() const { return name; }
    const std::string& getParameter() const { return parameter; }

    // Adds the component's callbacks to the controller by the rules above; false when the
    // designation maps no action.
    bool registerCallbacks(JXInputControllerAccess& controller, JXComponent* component,
                           const JXInputControllerAccess::ActionCallback& pressed,
                           const JXInputControllerAccess::ActionCallback& released) const;
    // The same on the current input controller (made when there is none), which is returned
    // retained; null, and nothing retained, when the designation maps no action or there is no
    // controller.
    JXInputControllerAccess* connect(JXComponent* component, const JXInputControllerAccess::ActionCallback& pressed,
                                     const JXInputControllerAccess::ActionCallback& released) const;
    // Takes the component's callbacks off a controller that connect returned, releases it and
    // clears the pointer; nothing for null.
    static void disconnect(JXInputControllerAccess*& controller, JXComponent* component);
    // The node carries a model holder whose model is exactly a control button, a switch button or
    // a swipe control, named as the designation names it.
    bool matches(const fw::Node* node) const;

private:
    std::string kind;
    std::string name;
    std::string parameter;
};
