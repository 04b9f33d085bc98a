#pragma once
// Logic-graph node that triggers a brain event when "Enabled" receives true: through the
// brain-event registry to the entities of the asset "Asset" names when "Global", else to the
// physics component of the owner's own entity; "Ignore Rules" goes along with the event.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeBrainEvent;
class JXAttributeStringList;
class JXModelAsset;
class JXModelBrainEvent;
template <class Model> class JXAttributeRow;

class JXModelComponentTriggerBrainEvent : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentTriggerBrainEvent, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentTriggerBrainEvent)

public:
    static std::shared_ptr<JXModelComponentTriggerBrainEvent> create()
    {
        return std::shared_ptr<JXModelComponentTriggerBrainEvent>(
            new JXModelComponentTriggerBrainEvent("Trigger Brainevent"));
    }

    // The asset (or subclass) whose id "Asset" holds as decimal text; empty for a text without a
    // number, an id of 0 or less or beyond the int range, or an id naming no asset.
    std::shared_ptr<JXModelAsset> getAsset() const;
    // Empty when "Event" refers to none.
    std::shared_ptr<JXModelBrainEvent> getEvent() const;
    bool isGlobal() const;
    bool isIgnoreRules() const;
    bool isEnabled() const;

protected:
    explicit JXModelComponentTriggerBrainEvent(const std::string& name);
    JXModelComponentTriggerBrainEvent(const JXModelComponentTriggerBrainEvent& source);

private:
    static const JXAttributeRow<JXModelComponentTriggerBrainEvent> kAttributes[];

    JXAttributeStringList* m_asset = nullptr;
    JXAttributeBool* m_global = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBrainEvent* m_event = nullptr;
    JXAttributeBool* m_ignoreRules = nullptr;
};
