/*
 * Holds the conditions an event observer waits for, together with the output port that leads to
 * its reaction. The conditions come from the attribute table, while the port is handled apart from
 * it because its name follows the observer's own. That is why construction, copying and unpacking
 * each have an extra step for the port.
 */
#include "JXBaseModelObjectEventObserver.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeUInt.h"
#include "JXModelNamedPort.h"

namespace {
const std::string kEventObserverEmpty;
}  // namespace

using JXBaseModelObjectEventObserverRow = JXAttributeRow<JXBaseModelObjectEventObserver>;

// The starting "Time" of 1000 is in milliseconds, so a new observer set to a timeout waits one
// second.
constinit const JXBaseModelObjectEventObserverRow JXBaseModelObjectEventObserver::kAttributes[] = {
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_eventType>("Event Type"),
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_limitNumber>("Limit Number", 1000.0f),
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_playsBeforeRedirect>("Plays Before Redirect", 1.0f),
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_time>("Time", 1000u),
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_function>("Function"),
    JXBaseModelObjectEventObserverRow::of<&JXBaseModelObjectEventObserver::m_pauseCurrentWorld>("Pause Current World", true),
};

JXBaseModelObjectEventObserver::JXBaseModelObjectEventObserver(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
    m_eventPort = makePortNamedAfterModel(*this, name);
}

// The base part is already copied when the port initializer runs, so the search covers the copy's
// own attributes. Taking over the source's pointer would tie this observer to the links of another
// one.
JXBaseModelObjectEventObserver::JXBaseModelObjectEventObserver(const JXBaseModelObjectEventObserver& source)
    : JXModelObject(source)
    , m_eventPort(findCopiedPort(*this, source.m_eventPort))
{
    bindAttributes(*this, kAttributes);
}

const std::string& JXBaseModelObjectEventObserver::getEventType() const
{
    return m_eventType ? m_eventType->getValue() : kEventObserverEmpty;
}
float JXBaseModelObjectEventObserver::getLimitNumber() const { return attributeValue(m_limitNumber); }
float JXBaseModelObjectEventObserver::getPlaysBeforeRedirect() const { return attributeValue(m_playsBeforeRedirect); }
std::uint32_t JXBaseModelObjectEventObserver::getTime() const { return attributeValue(m_time); }
const std::string& JXBaseModelObjectEventObserver::getFunction() const
{
    return m_function ? m_function->getValue() : kEventObserverEmpty;
}
bool JXBaseModelObjectEventObserver::isPauseCurrentWorld() const { return attributeValue(m_pauseCurrentWorld); }

void JXBaseModelObjectEventObserver::unpack(const JXMessagePackMap& map)
{
    // The base has to unpack first, since it reads the "Name" that the port takes next; in the
    // opposite order the port would get the name from before the load.
    JXModelObject::unpack(map);
    updateEventPortName();
}

void JXBaseModelObjectEventObserver::updateEventPortName()
{
    // An observer loaded with the name "Goal" gets a port called "Goal"; one loaded as "Time"
    // collides with the table's attribute, and its port stays as it was.
    renamePortAfterModel(*this, m_eventPort, "JXBaseModelObjectEventObserver", "event observer", "port");
}
