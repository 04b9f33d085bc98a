#pragma once
// The navigation-port map of a screen or a 3D scene: the model id of each event component placed
// in it to an output port (a plain attribute) owned by the same screen or scene. An event
// component leaves the running screen through the first link of its port. Saved under "navAttrs"
// as a MessagePack map from positive integers (component ids) to texts (port names); the ports'
// links are saved with the owner's other attributes.
#include <cstdint>
#include <string>
#include <unordered_map>

class JXBaseAttribute;
class JXMessagePackMap;
class JXModel;

class JXNavigationPortMap {
public:
    // The key name of the map in the owner's model map.
    static constexpr const char* kKey = "navAttrs";

    // Writes every entry whose port the owner still holds with the port's current name; the key
    // is written also when there is none. Throws the logic error "Zone not set" for a map
    // without a zone.
    void pack(JXMessagePackMap& map, const JXModel& owner) const;
    // When "navAttrs" is present: for each entry, the owner's attribute named portName(text) is
    // the port; when the owner has none, a plain output attribute of that name keeping a single
    // link is made; an id already mapped keeps its port. A value other than a map of positive
    // integers to texts raises msgpack::type_error.
    void unpack(const JXMessagePackMap& map, JXModel& owner, std::string (*portName)(const std::string& text));
    // The port of the component's id; null for a null component, an id without a port, or a port
    // the owner no longer holds.
    JXBaseAttribute* find(const JXModel& owner, const JXModel* component) const;
    bool isEmpty() const { return m_ports.empty(); }

private:
    std::unordered_map<std::int32_t, JXBaseAttribute*> m_ports;
};
