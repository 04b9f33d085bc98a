#pragma once
// What the UI widgets and screens and the behaviour components need of the 2D field's input
// controller: the current controller (made on first use), its action callbacks and
// notifications, the press and release handlers of action buttons, the buttons-enabled switch
// and the joystick's moves; and the process-wide registry of UI buttons bound to a keyboard key.
// Until the function that yields the controller is installed getInstance answers null and the
// callers send nothing. Main thread only.
//
// Implemented by the input controller (JXPInputController, field2d); the function that yields the
// current controller (making one when there is none) is installed at start-up by the 2D field's
// services (JXPGameFieldServices::install, through JXPInputController::installAccess).
#include "base/Ref.h"
#include "base/Vec2.h"

#include <cstddef>
#include <functional>
#include <vector>

class JXComponent;
class JXPObjectButton;

namespace fw {
class Node;
}  // namespace fw

class JXInputControllerAccess : public fw::Ref {
public:
    // Called with the object that sent the action (may be null).
    using ActionCallback = std::function<void(fw::Node* sender)>;
    // Yields the current controller, making one when there is none.
    using CurrentControllerFunction = JXInputControllerAccess* (*)();

    static void install(CurrentControllerFunction current);
    // The current controller through the installed function; null when none is installed.
    static JXInputControllerAccess* getInstance();

    // The registry of UI buttons bound to a keyboard key, keyed by Qt key codes. A button may be
    // registered more than once.
    static void registerKeyButton(int qtKey, JXPObjectButton* button);
    // Removes every occurrence; nothing for a key without a list.
    static void unregisterKeyButton(int qtKey, JXPObjectButton* button);
    static std::size_t countKeyButtons(int qtKey);
    // A copy of the key's list, in registration order; empty for a key without a list.
    static std::vector<JXPObjectButton*> keyButtonsOf(int qtKey);

    // While off, no key and no press or release goes anywhere (notifications still do).
    virtual void setEnabled(bool enabled) = 0;
    // Runs the callbacks of the code whose filter is 0, or equals value, or all of them for value 0.
    virtual void notifyAction(fw::Node* sender, int code, int value) = 0;
    // filter: a model id the sender's user object must hold on presses; 0 for none.
    virtual void addActionCallback(int code, JXComponent* component, ActionCallback callback, int filter) = 0;
    // For every code, removes the first entry of the component.
    virtual void removeActionCallbacks(JXComponent* component) = 0;
    // The press and release handlers of action buttons (menu handlers: the button is the sender).
    virtual void onActionButtonPressed(fw::Ref* button) = 0;
    virtual void onActionButtonReleased(fw::Ref* button) = 0;
    // The relative joystick's move vector, and the absolute joystick's move, in points.
    virtual void setMoveVector(const fw::Vec2& vector) = 0;
    virtual void moveCharacters(float x, float y) = 0;
};
