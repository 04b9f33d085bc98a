#pragma once
// Jumps to a brain event: the trigger's data under a class of its own, which the runtime makes
// into its own component.
#include "JXModelComponentTriggerBrainEvent.h"

#include <memory>
#include <string>

class JXModelComponentGotoEvent : public JXModelComponentTriggerBrainEvent {
    JX_MODEL_IDENTITY(JXModelComponentGotoEvent, JXModelComponentTriggerBrainEvent)
    JX_MODEL_CLONE(JXModelComponentGotoEvent)

public:
    static std::shared_ptr<JXModelComponentGotoEvent> create()
    {
        return makeModel<JXModelComponentGotoEvent>("Goto Event");
    }

protected:
    explicit JXModelComponentGotoEvent(const std::string& name) : JXModelComponentTriggerBrainEvent(name) {}
    JXModelComponentGotoEvent(const JXModelComponentGotoEvent& source) : JXModelComponentTriggerBrainEvent(source) {}
};
