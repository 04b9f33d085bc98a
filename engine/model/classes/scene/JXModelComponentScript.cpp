/*
 * Stores a script's text and its variable set of attributes, and writes and reads both as
 * MessagePack. Unlike the components with a fixed table, this one saves a descriptor per attribute
 * beside what the base packs, and loading rebuilds the attributes from those descriptors before
 * the base reads its part.
 */
#include "JXModelComponentScript.h"

#include "AttributeDescriptor.h"
#include "JXMessagePackMap.h"

#include <vector>

const char* const JXModelComponentScript::kDefaultScript =
    "function init(){\n\n}\n\n"
    "function start(){\n\n}\n\n"
    "function update(dt){\n\n}\n\n"
    "function signal(name, value, sender){\n\n}\n\n"
    "function requested(name, arg, sender){\n    return this;\n}\n";

JXModelComponentScript::JXModelComponentScript(const std::string& name)
    : JXModelComponent(name)
    , m_script(kDefaultScript)
{
    notifyChanged();
}

JXModelComponentScript::JXModelComponentScript(const JXModelComponentScript& source)
    : JXModelComponent(source)
    , m_script(source.m_script)
{
    notifyChanged();
}

void JXModelComponentScript::collectKeys() const
{
    JXModelComponent::collectKeys();
    JXMessagePackMap::collectKey("attributes");
    JXMessagePackMap::collectKey("script");
}

void JXModelComponentScript::pack(JXMessagePackMap& map) const
{
    JXModelComponent::pack(map);
    map.putString("script", m_script);
    std::vector<AttributeDescriptor> descriptors;
    for (const JXBaseAttribute* attribute : getAttributes()) {
        descriptors.push_back(AttributeDescriptor::describe(*attribute));
    }
    // Msgpack objects do not own their memory; passing the map's zone ties the list's storage to
    // the map and not to this call.
    map.putObject("attributes", AttributeDescriptor::writeList(descriptors, map.getZone()));
}

void JXModelComponentScript::unpack(const JXMessagePackMap& map)
{
    map.getString("script", m_script);
    // Data without "attributes" skips the rebuilding, so only attributes the model already has
    // take part in the value pass.
    if (const msgpack::object* list = map.findObject("attributes")) {
        for (const AttributeDescriptor& descriptor : AttributeDescriptor::readList(*list)) {
            descriptor.recreate(*this);
        }
    }
    JXModelComponent::unpack(map);
}

void JXModelComponentScript::setScript(const std::string& script)
{
    // getScript() returns a reference to m_script, so setScript(getScript()) passes the member
    // itself; the assignment is skipped but the change is still reported.
    if (&script != &m_script) {
        m_script = script;
    }
    notifyChanged();
}
