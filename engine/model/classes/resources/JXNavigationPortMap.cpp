#include "JXNavigationPortMap.h"

#include <msgpack.hpp>

#include "JXAttribute.h"
#include "JXMessagePackMap.h"
#include "JXModel.h"

#include <map>

void JXNavigationPortMap::pack(JXMessagePackMap& map, const JXModel& owner) const
{
    msgpack::zone& zone = map.getZone();
    // Ordered by id so that equal maps pack to equal bytes.
    std::map<std::uint32_t, std::string> names;
    for (const auto& [id, port] : m_ports) {
        if (owner.indexOfAttribute(port) < 0) {
            continue;
        }
        names.emplace(static_cast<std::uint32_t>(id), port->getName());
    }
    map.putObject(kKey, msgpack::object(names, zone));
}

void JXNavigationPortMap::unpack(const JXMessagePackMap& map, JXModel& owner, std::string (*portName)(const std::string& text))
{
    const msgpack::object* object = map.findObject(kKey);
    if (!object) {
        return;
    }
    // Converted whole first: a bad entry raises the type error before any port is made. The
    // ports are made in id order.
    const auto names = object->as<std::map<std::uint32_t, std::string>>();
    for (const auto& [id, text] : names) {
        const std::string name = portName(text);
        JXBaseAttribute* port = owner.getAttribute(name);
        if (!port) {
            port = new JXAttribute(name, &owner);
            port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
            port->setSeveralLinks(false);
        }
        m_ports.emplace(static_cast<std::int32_t>(id), port);
    }
}

JXBaseAttribute* JXNavigationPortMap::find(const JXModel& owner, const JXModel* component) const
{
    if (!component) {
        return nullptr;
    }
    auto it = m_ports.find(component->getId());
    if (it == m_ports.end() || owner.indexOfAttribute(it->second) < 0) {
        return nullptr;
    }
    return it->second;
}
