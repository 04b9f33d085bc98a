/*
 * Stores a list of 2D points in a MessagePack map as an array of two-element arrays, and reads it
 * back. Array storage comes from the map's zone, so nothing is freed here and the packed points
 * stay valid only while that zone lives.
 */
#include "JXPointArray.h"

#include <msgpack.hpp>

namespace {

msgpack::object pointArrayMakeArray(msgpack::zone& zone, std::size_t count)
{
    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    array.via.array.size = static_cast<std::uint32_t>(count);
    // The elements are raw memory, so the caller must fill every one before the array is used; an
    // empty array has no storage.
    array.via.array.ptr =
        count ? static_cast<msgpack::object*>(zone.allocate_align(sizeof(msgpack::object) * count, alignof(msgpack::object))) : nullptr;
    return array;
}

const msgpack::object_array& pointArrayAsArray(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    return object.via.array;
}

}  // namespace

void putPointArray(JXMessagePackMap& map, std::string_view key, const std::vector<fw::Vec2>& points)
{
    msgpack::zone& zone = map.getZone();
    msgpack::object array = pointArrayMakeArray(zone, points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        msgpack::object point = pointArrayMakeArray(zone, 2);
        point.via.array.ptr[0] = msgpack::object(points[i].x);
        point.via.array.ptr[1] = msgpack::object(points[i].y);
        // Copies only the size and pointer; the two coordinates stay where they are in the zone.
        array.via.array.ptr[i] = point;
    }
    map.putObject(key, array);
}

bool getPointArray(const JXMessagePackMap& map, std::string_view key, std::vector<fw::Vec2>& out)
{
    const msgpack::object* object = map.findObject(key);
    if (object == nullptr) {
        return false;
    }
    const msgpack::object_array& array = pointArrayAsArray(*object);
    std::vector<fw::Vec2> points;
    points.reserve(array.size);
    for (std::uint32_t i = 0; i < array.size; ++i) {
        const msgpack::object_array& point = pointArrayAsArray(array.ptr[i]);
        if (point.size != 2) {
            throw msgpack::type_error();
        }
        points.emplace_back(point.ptr[0].as<float>(), point.ptr[1].as<float>());
    }
    // Replaced only once every point has been read, so a missing key or a type error leaves the
    // caller's list as it was.
    out = std::move(points);
    return true;
}
