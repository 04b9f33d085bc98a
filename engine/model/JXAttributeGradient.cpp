/*
 * Keeps colour stops in a hash map and moves them to and from message-pack maps. Lookups, edits
 * and loaded stops all pass their position through normalisedPosition first, so they agree on one
 * key for zero. Loading merges into the stops already held, whereas setStops replaces them.
 */
#include "JXAttributeGradient.h"

#include "JXMessagePackMap.h"

#include <vector>

namespace {

// -0.0 and 0.0 already meet in the hash map; storing +0.0 keeps the packed "pos" free of the sign.
float normalisedPosition(float position)
{
    return position == 0.0f ? 0.0f : position;
}

}  // namespace

JXAttributeGradient::JXAttributeGradient(std::string_view name, JXModel* owner, int kind)
    : JXAttribute(name, owner, kind)
{
}

JXAttributeGradient::JXAttributeGradient(std::string_view name, JXModel* owner, const JXAttributeGradient& source)
    : JXAttribute(name, owner, source)
    , m_stops(source.m_stops)
{
}

void JXAttributeGradient::collectKeys() const
{
    JXAttribute::collectKeys();
    // Lists the keys of the nested stop maps too, beside the "gradients" key of the attribute's
    // own map.
    for (const char* key : {"pos", "color", "gradients"}) {
        JXMessagePackMap::collectKey(key);
    }
}

void JXAttributeGradient::pack(JXMessagePackMap& map) const
{
    JXAttribute::pack(map);
    if (m_stops.empty()) {
        return;
    }
    msgpack::zone& zone = map.getZone();
    std::vector<JXMessagePackMap> stops;
    stops.reserve(m_stops.size());
    for (const auto& [position, colour] : m_stops) {
        JXMessagePackMap& stop = stops.emplace_back(zone);
        stop.putFloat("pos", position);
        const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
        stop.putFloatArray("color", rgba, 4);
    }
    map.putMapArray("gradients", stops);
}

void JXAttributeGradient::unpack(const JXMessagePackMap& map)
{
    JXAttribute::unpack(map);
    std::vector<JXMessagePackMap> stops;
    if (!map.getMapArray("gradients", stops)) {
        return;
    }
    for (const JXMessagePackMap& stop : stops) {
        float position = 0.0f;
        stop.getFloat("pos", position);
        // try_emplace leaves an existing colour alone: with red stored at 0.5, an entry holding
        // only "pos" 0.5 keeps red, while one holding only "pos" 0.75 adds transparent black. When
        // two entries share a position, the later "color" wins.
        fw::Color4F& colour = m_stops.try_emplace(normalisedPosition(position), 0.0f, 0.0f, 0.0f, 0.0f).first->second;
        float rgba[4];
        // Read into a local array first, so a failed read leaves the stop's colour untouched.
        if (stop.getFloatArray("color", rgba, 4)) {
            colour = fw::Color4F(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
}

const fw::Color4F* JXAttributeGradient::getStop(float position) const
{
    auto it = m_stops.find(normalisedPosition(position));
    // The pointer leads into the map: adding other stops keeps it valid, but setStops clears the
    // map and ends it.
    return it == m_stops.end() ? nullptr : &it->second;
}

void JXAttributeGradient::setStop(float position, const fw::Color4F& colour, bool silent)
{
    m_stops[normalisedPosition(position)] = colour;
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXAttributeGradient::setStops(const Stops& stops, bool silent)
{
    m_stops.clear();
    for (const auto& [position, colour] : stops) {
        // Stored one by one rather than by assigning the whole map, so that a -0.0 key from the
        // caller becomes 0.0.
        m_stops[normalisedPosition(position)] = colour;
    }
    if (!silent) {
        valueChanged(kChangeValue);
    }
}
