/*
 * Each connect replaces the designation, but callbacks are registered only while no controller is
 * held, so repeated calls do not register them twice.
 */
#include "JXDesignatedControl.h"

void JXDesignatedControl::connect(const std::string& event, JXComponent* owner,
                                  const JXInputControllerAccess::ActionCallback& pressed,
                                  const JXInputControllerAccess::ActionCallback& released)
{
    designation = JXControlDesignation(event);
    if (!controller) {
        component = owner;
        controller = designation.connect(owner, pressed, released);
    }
}
