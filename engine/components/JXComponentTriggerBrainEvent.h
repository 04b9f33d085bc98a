#pragma once
// Triggers the brain event of its model from the logic graph: a true bool, any number or any
// text arriving on "Enabled" (the number or text going along with the event). With "Global" the
// brain-event registry delivers it to every registered entity of the asset "Asset" names (every
// entity for none); otherwise the physics component of the owning asset entity starts it, under
// the priority rules unless "Ignore Rules" is set. A refused request changes nothing.
// Main thread only.
#include "JXComponent.h"

#include <string>
#include <variant>

class JXComponentTriggerBrainEvent : public JXComponent {
public:
    // No value, a number or a text.
    using Value = std::variant<std::monostate, float, std::string>;

    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;
    void onStringSignal(JXComponent* sender, JXBaseAttribute* port, const std::string& value) override;

private:
    void trigger(const Value& value);
    void triggerGlobally(const Value& value);
    void triggerOnOwnEntity(const Value& value);
};
