/*
 * Holds curves of timed float values, evaluates them and converts them to and from MessagePack.
 * Each point has a time, a value and two handles, which are absolute values and not slopes.
 * addPoint keeps the points ordered by time, and getValueAt relies on that order to find the
 * segment around a time. In packed form a point is two consecutive pairs, time with value and then
 * the two handles. The functions at the end read and write whole maps of curves keyed by an
 * integer state, using each curve's own pack and unpack.
 */
#include "JXAnimationCurve.h"

#include <msgpack.hpp>

#include <cmath>

#include "JXMessagePackMap.h"

// Inserts before the first later point, or at the end if there is none. A point with exactly the
// same time is overwritten in place with flat handles, and the method returns before the tangent
// pass.
void JXAnimationCurve::addPoint(float value, float time, bool autoTangents) {
    size_t position = points_.size();
    for (size_t i = 0; i < points_.size(); ++i) {
        if (points_[i].time == time) {
            points_[i].inHandle = value;
            points_[i].value = value;
            points_[i].outHandle = value;
            return;
        }
        if (points_[i].time > time) {
            position = i;
            break;
        }
    }
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(position), Point{value, time, value, value});

    if (autoTangents) {
        // The pass covers every inner point, since an insertion changes the neighbours of those
        // beside it. The first and last points keep their handles.
        for (size_t j = 1; j + 1 < points_.size(); ++j) {
            // A quarter of the difference between the neighbours, whatever their distance in time:
            // with neighbours 0 and 8 around a value of 3 the spread is 2, so the handles become 1
            // and 5.
            const float spread = (points_[j + 1].value - points_[j - 1].value) / 4.0f;
            points_[j].inHandle = points_[j].value - spread;
            points_[j].outHandle = points_[j].value + spread;
        }
    }
}

float JXAnimationCurve::getValueAt(float time) const {
    if (points_.empty()) {
        return 0.0f;
    }
    // NaN compares false with every time, so without this test the scan would run through to the
    // last point.
    if (points_.size() == 1 || std::isnan(time)) {
        return points_.front().value;
    }
    // Points from a damaged file may be unsorted or repeat a time: the scan still only picks
    // indices in range, and the segment it picks never has a zero length.
    size_t count = 0;
    for (const Point& point : points_) {
        if (point.time > time) {
            break;
        }
        ++count;
    }
    // Before the first point its value holds; from the last point on, the last value does.
    if (count == 0) {
        return points_.front().value;
    }
    const size_t a = count - 1;
    if (a + 1 == points_.size()) {
        return points_[a].value;
    }
    const Point& p0 = points_[a];
    const Point& p1 = points_[a + 1];
    // For points at times 1 and 3, time 1.5 gives u = 0.25 and w = 0.75; linear from 0 to 8 that
    // yields 2.
    const float u = (time - p0.time) / (p1.time - p0.time);
    const float w = 1.0f - u;
    switch (mode_) {
    case Linear:
        return w * p0.value + u * p1.value;
    case Bezier:
        // Cubic Bezier over the values alone: u is used directly as the curve parameter, so
        // handles bend the value but never shift time. From 0 to 8 with handles 0 and 8, u = 0.25
        // gives 1.125 + 0.125 = 1.25.
        return w * w * w * p0.value + 3.0f * u * w * w * p0.outHandle + 3.0f * u * u * w * p1.inHandle +
               u * u * u * p1.value;
    default:
        return 0.0f;
    }
}

std::unique_ptr<JXAnimationCurve> JXAnimationCurve::copy() const {
    auto curve = createEmpty();
    for (const Point& point : points_) {
        curve->addPoint(point.value, point.time, true);
    }
    return curve;
}

std::unique_ptr<JXAnimationCurve> JXAnimationCurve::createEmpty() {
    return std::make_unique<JXAnimationCurve>();
}

// The last two keys belong to the elements that wrap a curve in readAnimations and
// writeAnimations.
void JXAnimationCurve::collectKeys() const {
    for (const char* key : {"points", "preset", "state", "animation"}) {
        JXMessagePackMap::collectKey(key);
    }
}

void JXAnimationCurve::pack(JXMessagePackMap& map) const {
    msgpack::zone& zone = map.getZone();
    msgpack::object points;
    points.type = msgpack::type::ARRAY;
    points.via.array.size = static_cast<uint32_t>(points_.size() * 2);
    points.via.array.ptr = nullptr;
    if (!points_.empty()) {
        // One block for the 2n pairs and their 4n floats.
        auto* pairs = static_cast<msgpack::object*>(
            zone.allocate_align(sizeof(msgpack::object) * points_.size() * 6, alignof(msgpack::object)));
        // The zone owns the block, so nothing is freed here. Two points take 12 objects: 4 pairs,
        // then 8 floats.
        msgpack::object* floats = pairs + points_.size() * 2;
        for (size_t i = 0; i < points_.size(); ++i) {
            const Point& point = points_[i];
            const float values[4] = {point.time, point.value, point.inHandle, point.outHandle};
            for (size_t k = 0; k < 4; ++k) {
                floats[i * 4 + k] = msgpack::object(values[k]);
            }
            for (size_t k = 0; k < 2; ++k) {
                msgpack::object& pair = pairs[i * 2 + k];
                pair.type = msgpack::type::ARRAY;
                pair.via.array.size = 2;
                // Point i owns floats 4i to 4i + 3. For i = 1 and k = 1, pair 3 refers to floats 6
                // and 7, the handles.
                pair.via.array.ptr = floats + i * 4 + k * 2;
            }
        }
        points.via.array.ptr = pairs;
    }
    map.putObject("points", points);
    map.putInt("preset", preset_);
}

// Appends to the points already held, in stored order without sorting. A wrong shape throws
// type_error and leaves the points as they were.
void JXAnimationCurve::unpack(const JXMessagePackMap& map) {
    if (const msgpack::object* object = map.findObject("points")) {
        if (object->type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        const msgpack::object_array& pairs = object->via.array;
        auto readPair = [](const msgpack::object& pair, float& first, float& second) {
            if (pair.type != msgpack::type::ARRAY || pair.via.array.size != 2) {
                throw msgpack::type_error();
            }
            first = pair.via.array.ptr[0].as<float>();
            second = pair.via.array.ptr[1].as<float>();
        };
        // Every element is checked, the odd last one included, before any point is appended.
        std::vector<Point> read;
        read.reserve(pairs.size / 2);
        for (uint32_t i = 0; i < pairs.size; ++i) {
            float first = 0.0f;
            float second = 0.0f;
            readPair(pairs.ptr[i], first, second);
            if (i % 2 == 0) {
                // An unpaired last element has been checked by now but makes no point.
                if (i + 1 < pairs.size) {
                    read.push_back(Point{0.0f, first, second, 0.0f});
                }
            } else {
                // An odd index always follows an even one that pushed a point, so back() exists.
                read.back().inHandle = first;
                read.back().outHandle = second;
            }
        }
        points_.insert(points_.end(), read.begin(), read.end());
    }
    static constinit const JXKey kPreset{"preset"};
    map.getInt(kPreset, preset_);
}

void JXAnimationCurve::packConnections(JXMessagePackMap&) const {}

void JXAnimationCurve::unpackConnections(const JXMessagePackMap&) {}

// One instance serves all callers: an entry inserted through this reference would show up for
// every reader of it.
JXAnimationMap::Map& JXAnimationMap::emptyMap() {
    static Map empty;
    return empty;
}

// Allocates the map on the first call; later calls return the same one.
JXAnimationMap::Map& JXAnimationMap::filled() {
    if (!m_map) m_map = std::make_unique<Map>();
    return *m_map;
}

JXAnimationMap copyAnimationMap(const JXAnimationMap& curves) {
    JXAnimationMap copies;
    for (const auto& [key, curve] : curves) {
        // States with a null curve are left out of the result.
        if (curve) {
            copies.emplace(key, curve->copy());
        }
    }
    return copies;
}

// A later element with the same state replaces the earlier curve, while other entries stay. If an
// element throws, those read before it remain in the map.
void readAnimations(const msgpack::object& object, JXAnimationMap& curves) {
    if (object.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    for (uint32_t i = 0; i < object.via.array.size; ++i) {
        const JXMessagePackMap element = JXMessagePackMap::fromObject(object.via.array.ptr[i]);
        int32_t state = -1;
        static constinit const JXKey kState{"state"};
        static constinit const JXKey kAnimation{"animation"};
        element.getInt(kState, state);
        // -1 marks an element without a state, so a curve stored under -1 is skipped as well.
        if (state == -1) {
            continue;
        }
        JXMessagePackMap animation;
        element.getMap(kAnimation, animation);
        auto curve = JXAnimationCurve::createEmpty();
        curve->unpack(animation);
        // Stored only after unpack succeeds, so a throw leaves no half-read curve under this
        // state.
        curves[state] = std::move(curve);
    }
}

msgpack::object writeAnimations(const JXAnimationMap& curves, msgpack::zone& zone) {
    std::vector<msgpack::object> elements;
    for (const auto& [key, curve] : curves) {
        if (!curve) {
            continue;
        }
        JXMessagePackMap element(zone);
        element.putInt("state", key);
        JXMessagePackMap animation(zone);
        curve->pack(animation);
        element.putMap("animation", animation);
        elements.push_back(JXMessagePackMap::toObject(element, zone));
    }
    msgpack::object array;
    // With no curves the result is nil and not an empty array; readAnimations would throw on it,
    // so callers must tell the two apart.
    if (elements.empty()) {
        return array;
    }
    array.type = msgpack::type::ARRAY;
    array.via.array.size = static_cast<uint32_t>(elements.size());
    // The vector dies with this function, so the elements move to zone memory; the result is valid
    // only as long as the zone.
    array.via.array.ptr = static_cast<msgpack::object*>(
        zone.allocate_align(sizeof(msgpack::object) * elements.size(), alignof(msgpack::object)));
    std::copy(elements.begin(), elements.end(), array.via.array.ptr);
    return array;
}
