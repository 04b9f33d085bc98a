#include "JXModelComponentBrainEvent.h"

#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXDebugLog.h"
#include "JXMessagePackMap.h"
#include "JXModelBrainEvent.h"
#include "JXModelController.h"

#include <cstdint>

using JXModelComponentBrainEventRow = JXAttributeRow<JXModelComponentBrainEvent>;

constinit const JXModelComponentBrainEventRow JXModelComponentBrainEvent::kAttributes[] = {
    JXModelComponentBrainEventRow::of<&JXModelComponentBrainEvent::m_priority>("Priority"),
    JXModelComponentBrainEventRow::of<&JXModelComponentBrainEvent::m_selfInterruptible>("Self-Interruptible"),
};

namespace {

void logNameTaken(const std::string& name, const std::string& kept)
{
    debugLog("[JXModelComponentBrainEvent] event \"%s\": another attribute has that name, the port keeps the name \"%s\"",
             name.c_str(), kept.c_str());
}

}  // namespace

JXModelComponentBrainEvent::JXModelComponentBrainEvent(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
    m_eventPort = new JXAttributeBrainEvent(name, this);
    m_eventPort->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
}

JXModelComponentBrainEvent::JXModelComponentBrainEvent(const JXModelComponentBrainEvent& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
    // A source port standing in the source's own list came over with the base copy, under the
    // name the new port takes: it goes first.
    if (source.portStandsHere()) {
        if (JXBaseAttribute* carried = getAttribute<JXAttributeBrainEvent>(source.m_eventPort->getName())) {
            removeAttribute(carried);
            delete carried;
        }
    }
    // The new port is named like the source model unless this copy has another attribute of that
    // name; then it takes the source port's name (which that port already held in a list like
    // this one), and failing that none.
    std::string portName = source.getName();
    if (getAttribute(portName)) {
        portName = getAttribute(source.m_eventPort->getName()) ? std::string() : source.m_eventPort->getName();
        logNameTaken(source.getName(), portName);
    }
    m_eventPort = new JXAttributeBrainEvent(portName, this);
    m_eventPort->setConnectionType(JXBaseAttribute::kConnectionOutput, true);

    m_copyEvent = JXModelBrainEvent::create();
    m_copyEvent->setName(source.getName());
    JXModelController::getInstance()->addModel(m_copyEvent);
    m_copyEvent->addAttribute(m_eventPort);
    m_eventPort->setValue(m_copyEvent);
}

JXModelComponentBrainEvent::~JXModelComponentBrainEvent()
{
    // In its own list JXModel's destructor deletes the port with the other attributes.
    if (portStandsHere()) {
        return;
    }
    if (JXModel* holder = m_eventPort->getModel()) {
        holder->removeAttribute(m_eventPort);
    }
    delete m_eventPort;
}

bool JXModelComponentBrainEvent::portStandsHere() const { return m_eventPort->getModel() == this; }

std::shared_ptr<JXModelBrainEvent> JXModelComponentBrainEvent::getEvent() const { return m_eventPort->getValue(); }
float JXModelComponentBrainEvent::getPriority() const { return attributeValue(m_priority); }
bool JXModelComponentBrainEvent::isSelfInterruptible() const { return attributeValue(m_selfInterruptible); }

void JXModelComponentBrainEvent::collectKeys() const
{
    JXModelComponent::collectKeys();
    // The key of the link sub-map this component writes itself.
    if (!portStandsHere()) {
        JXMessagePackMap::collectKey(m_eventPort->getName());
    }
    if (const std::shared_ptr<JXModelBrainEvent> event = getEvent()) {
        JXMessagePackMap::collectKey(event->getName());
        JXMessagePackMap::collectKey("event");
    }
}

void JXModelComponentBrainEvent::pack(JXMessagePackMap& map) const
{
    JXModelComponent::pack(map);
    if (const std::shared_ptr<JXModelBrainEvent> event = getEvent()) {
        map.putUInt("event", static_cast<std::uint32_t>(event->getId()));
    }
}

void JXModelComponentBrainEvent::unpack(const JXMessagePackMap& map)
{
    JXModelComponent::unpack(map);
    renamePort(getName());
    std::uint32_t id = 0;
    if (!map.getUInt("event", id)) {
        return;
    }
    // An id of another kind of model leaves the port as it is.
    const auto event = modelCast<JXModelBrainEvent>(JXModelController::getInstance()->getModel(static_cast<std::int32_t>(id)));
    if (!event) {
        return;
    }
    m_eventPort->setValue(event);
    event->setName(getName());
}

void JXModelComponentBrainEvent::packConnections(JXMessagePackMap& map) const
{
    JXModelComponent::packConnections(map);
    if (portStandsHere()) {
        return;
    }
    JXMessagePackMap portMap(map.getZone());
    m_eventPort->packConnections(portMap);
    if (!portMap.isEmpty()) {
        map.putMap(m_eventPort->getName(), portMap);
    }
}

void JXModelComponentBrainEvent::unpackConnections(const JXMessagePackMap& map)
{
    JXModelComponent::unpackConnections(map);
    if (portStandsHere()) {
        return;
    }
    JXMessagePackMap portMap;
    if (map.getMap(m_eventPort->getName(), portMap)) {
        m_eventPort->unpackConnections(portMap);
    }
}

void JXModelComponentBrainEvent::renamePort(const std::string& name)
{
    if (name == m_eventPort->getName()) {
        return;
    }
    const JXModel* owner = m_eventPort->getModel();
    if (owner && owner->getAttribute(name)) {
        logNameTaken(name, m_eventPort->getName());
        return;
    }
    m_eventPort->setName(name, true);
}
