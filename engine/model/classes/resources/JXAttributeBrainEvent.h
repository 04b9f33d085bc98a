#pragma once
// Reference to a brain-event model (a kind of JXModelBrainEvent); copies share the target.
// Components and physics bodies send and wait for the event it names.
#include "JXBaseAttributeModel.h"
#include "JXModelBrainEvent.h"

class JXAttributeBrainEvent : public JXBaseAttributeModel<JXModelBrainEvent> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeBrainEvent)

public:
    JXAttributeBrainEvent(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeModel<JXModelBrainEvent>(name, owner, kind) {}
    JXAttributeBrainEvent(std::string_view name, JXModel* owner, const JXAttributeBrainEvent& source)
        : JXBaseAttributeModel<JXModelBrainEvent>(name, owner, source)
    {
    }

    // Besides the reference's keys, the owner's name.
    void collectKeys() const override
    {
        JXBaseAttributeModel<JXModelBrainEvent>::collectKeys();
        if (getModel()) {
            JXMessagePackMap::collectKey(getModel()->getName());
        }
    }
};
