#include "JXComponentStandIns.h"

#include "JXBaseAttribute.h"

#include <sstream>

void JXRecordingComponent::update(float) { m_calls.push_back("update"); }

void JXRecordingComponent::onOwnerStateChange() { m_calls.push_back("onOwnerStateChange"); }

void JXRecordingComponent::onOwnerActivate() { m_calls.push_back("onOwnerActivate"); }

void JXRecordingComponent::init() { m_calls.push_back("init"); }

void JXRecordingComponent::start() { m_calls.push_back("start"); }

void JXRecordingComponent::setActive(bool active)
{
    JXComponent::setActive(active);
    m_calls.push_back(active ? "setActive true" : "setActive false");
}

void JXRecordingComponent::recordSignal(JXBaseAttribute* port, const std::string& kindAndValue)
{
    const std::size_t space = kindAndValue.find(' ');
    const std::string kind = kindAndValue.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : kindAndValue.substr(space);
    m_calls.push_back(kind + " " + (port ? port->getName() : std::string("?")) + value);
    if (m_signalHook) {
        m_signalHook(port);
    }
}

namespace {

std::string numbers(std::initializer_list<float> values)
{
    std::ostringstream text;
    for (float value : values) {
        text << ' ' << value;
    }
    return text.str();
}

} // namespace

void JXRecordingComponent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    recordSignal(port, value ? "bool true" : "bool false");
}

void JXRecordingComponent::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    recordSignal(port, "float" + numbers({value}));
}

void JXRecordingComponent::onVec2Signal(JXComponent*, JXBaseAttribute* port, fw::Vec2 value)
{
    recordSignal(port, "vec2" + numbers({value.x, value.y}));
}

void JXRecordingComponent::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    recordSignal(port, "vec3" + numbers({value.x, value.y, value.z}));
}

void JXRecordingComponent::onStringSignal(JXComponent*, JXBaseAttribute* port, const std::string& value)
{
    recordSignal(port, "string " + value);
}

void JXRecordingComponent::onComponentSignal(JXComponent*, JXBaseAttribute* port, JXComponent*)
{
    recordSignal(port, "component");
}

void JXRecordingComponent::onEntitySignal(JXComponent*, JXBaseAttribute* port, JXEntityCc*)
{
    recordSignal(port, "entity");
}

void JXComponentMove::setMoving(bool moving, bool keepCurrentVelocity)
{
    (void)keepCurrentVelocity;
    m_moving = moving;
}

JXComponentScript* createComponentScript(const std::shared_ptr<JXModelComponentScript>&)
{
    return nullptr;
}
