#pragma once
// Jumps the owning asset entity to the brain event of its model, on the same inputs as the
// trigger (a true bool, any number or any text on "Enabled"): always, without the priority rules
// and never through the registry, so the running event starts again when it is the one named.
// "Global", "Asset" and "Ignore Rules" do not apply. Main thread only.
#include "JXComponent.h"

#include <string>

class JXPhysicsComponentAccess;
class JXModelBrainEvent;

class JXComponentGotoEvent : public JXComponent {
public:
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;
    void onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value) override;

private:
    // The physics component of the owning entity when it knows brain events and the model names
    // an event (given back in event); null otherwise.
    JXPhysicsComponentAccess* target(std::shared_ptr<JXModelBrainEvent>& event) const;
};
