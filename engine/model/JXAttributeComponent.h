#pragma once
// Reference to a component model (a kind of JXModelComponent) that also observes its target:
// any change of the target model or of one of its attributes is reported as a value change
// (kind 0) of this attribute, so the owner's observers hear that the referenced component
// changed. Copies share the target; a copy starts observing at its first value change, setValue
// or connection pass.
#include "JXBaseAttributeModel.h"
#include "JXModelComponent.h"
#include "JXModelConsumer.h"

class JXAttributeComponent : public JXBaseAttributeModel<JXModelComponent>, public JXModelConsumer {
    JX_ATTRIBUTE_IDENTITY(JXAttributeComponent)

public:
    JXAttributeComponent(std::string_view name, JXModel* owner, int kind = 0);
    JXAttributeComponent(std::string_view name, JXModel* owner, const JXAttributeComponent& source);
    ~JXAttributeComponent() override;

    // The model observed now; empty until the first value change or connection pass.
    const std::shared_ptr<JXModel>& getObserved() const { return m_observed; }

    // Observes the new target at once, also when the change is silent: a model no longer
    // referenced must be neither heard nor kept alive.
    void setValue(std::shared_ptr<JXModelComponent> model, bool silent = false) override;
    // Observes the target first when it differs from the observed model, then reports.
    void valueChanged(int changeKind) override;
    // After the reference is restored, observes the target (or nothing).
    void unpackConnections(const JXMessagePackMap& map) override;

    void modelChanged(const std::shared_ptr<JXModel>& model) override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

private:
    void observe(std::shared_ptr<JXModel> model);
    // Reports a change of the target as this attribute's own value change.
    void forwardTargetChange();

    std::shared_ptr<JXModel> m_observed;
    // Set while a forwarded report is on its way, so that components referring to each other
    // (or to their own owner) do not forward each other's reports forever.
    bool m_forwarding = false;
};
