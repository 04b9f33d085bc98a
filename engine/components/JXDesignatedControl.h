#pragma once
// The UI control a 2D gameplay component (move, iso-jump) listens to and the input controller
// that holds its callbacks: connect reads the designation from the component model's "Event"
// text (JXControlDesignation) and registers the callbacks the first time a controller takes them;
// disconnect, or the end of this object, takes them off and releases the controller.
//
// Owner: the component it names; main thread only.
#include "JXControlDesignation.h"
#include "JXInputControllerAccess.h"

#include <string>

class JXComponent;

namespace fw {
class Node;
}

class JXDesignatedControl {
public:
    JXDesignatedControl() = default;
    JXDesignatedControl(const JXDesignatedControl&) = delete;
    JXDesignatedControl& operator=(const JXDesignatedControl&) = delete;
    ~JXDesignatedControl() { disconnect(); }

    // The designation becomes event's at every call; the callbacks are registered only while no
    // controller holds them.
    void connect(const std::string& event, JXComponent* owner, const JXInputControllerAccess::ActionCallback& pressed,
                 const JXInputControllerAccess::ActionCallback& released);
    void disconnect() { JXControlDesignation::disconnect(controller, component); }
    // The node is the designated control (JXControlDesignation::matches).
    bool matches(const fw::Node* node) const { return designation.matches(node); }

private:
    JXControlDesignation designation{""};
    JXComponent* component = nullptr;
    JXInputControllerAccess* controller = nullptr;  // retained while it holds the callbacks
};
