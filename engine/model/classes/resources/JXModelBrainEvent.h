#pragma once
// A named event that components and physics bodies send and receive through brain-event
// attributes; its name is all it carries.
#include "JXBaseModelBrainEvent.h"

#include <memory>

class JXModelBrainEvent : public JXBaseModelBrainEvent {
    JX_MODEL_IDENTITY(JXModelBrainEvent, JXBaseModelBrainEvent)
    JX_MODEL_CLONE(JXModelBrainEvent)

public:
    static std::shared_ptr<JXModelBrainEvent> create() { return makeModel<JXModelBrainEvent>(""); }

protected:
    explicit JXModelBrainEvent(const std::string& name) : JXBaseModelBrainEvent(name) {}
    JXModelBrainEvent(const JXModelBrainEvent& source) : JXBaseModelBrainEvent(source) {}
};
