/*
 * Keeps the attribute registered as a consumer of the model it refers to, and turns that model's
 * notifications into its own value change. setValue, valueChanged and unpackConnections bring the
 * registration in line with the current target through observe; modelChanged and attributeChanged
 * both end in forwardTargetChange.
 */
#include "JXAttributeComponent.h"

JXAttributeComponent::JXAttributeComponent(std::string_view name, JXModel* owner, int kind)
    : JXBaseAttributeModel<JXModelComponent>(name, owner, kind)
{
}

JXAttributeComponent::JXAttributeComponent(std::string_view name, JXModel* owner, const JXAttributeComponent& source)
    : JXBaseAttributeModel<JXModelComponent>(name, owner, source)
{
}

JXAttributeComponent::~JXAttributeComponent()
{
    // The model may live on through other shared owners, so it must not keep a pointer to this
    // attribute.
    observe(nullptr);
}

void JXAttributeComponent::observe(std::shared_ptr<JXModel> model)
{
    if (m_observed) {
        m_observed->removeConsumer(this);
    }
    // Comes after the removal, because this assignment may release the last reference to the old
    // model.
    m_observed = std::move(model);
    if (m_observed) {
        m_observed->addConsumer(this);
    }
}

void JXAttributeComponent::setValue(std::shared_ptr<JXModelComponent> model, bool silent)
{
    JXBaseAttributeModel<JXModelComponent>::setValue(std::move(model), silent);
    if (getValue() != m_observed) {
        observe(getValue());
    }
}

void JXAttributeComponent::valueChanged(int changeKind)
{
    if (getValue() != m_observed) {
        observe(getValue());
    }
    JXBaseAttributeModel<JXModelComponent>::valueChanged(changeKind);
}

void JXAttributeComponent::unpackConnections(const JXMessagePackMap& map)
{
    JXBaseAttributeModel<JXModelComponent>::unpackConnections(map);
    observe(getValue());
}

void JXAttributeComponent::modelChanged(const std::shared_ptr<JXModel>& model)
{
    (void)model;
    forwardTargetChange();
}

void JXAttributeComponent::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    (void)attribute;
    (void)changeKind;
    forwardTargetChange();
}

void JXAttributeComponent::forwardTargetChange()
{
    if (m_forwarding) {
        return;
    }
    m_forwarding = true;
    try {
        valueChanged(kChangeValue);
    } catch (...) {
        // Cleared on failure too; a flag left set would silence every later change of the target.
        m_forwarding = false;
        throw;
    }
    m_forwarding = false;
}
