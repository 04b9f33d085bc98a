#include "JXComponentStandIns.h"

void JXComponent::update(float dt)
{
    (void)dt;
    record("update");
}

void JXComponent::activate() { record("activate"); }

void JXComponent::start() { record("start"); }

void JXComponent::onOwnerStateChange() { record("onOwnerStateChange"); }

void JXComponent::setActive(bool active)
{
    m_active = active;
    record(active ? "setActive true" : "setActive false");
}

void JXComponentMove::setMoving(bool moving, bool keepCurrentVelocity)
{
    (void)keepCurrentVelocity;
    m_moving = moving;
    record(moving ? "setMoving true" : "setMoving false");
}

void JXCompound::addComponent(std::unique_ptr<JXComponent> component)
{
    m_components.push_back(std::move(component));
}

void JXCompound::startComponents()
{
    for (const auto& component : m_components) {
        component->start();
    }
}
