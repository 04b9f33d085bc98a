#pragma once
// Keyframe curve of an animated attribute value: key points (in-handle, time, value, out-handle;
// the handles are values, not positions) evaluated between points linearly or as a cubic Bezier
// in the value. Times are in the caller's unit.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <msgpack/object.hpp>
#include <msgpack/zone.hpp>

#include "JXMessagePackInterface.h"

class JXAnimationCurve : public JXMessagePackInterface {
public:
    enum Mode : int32_t { Linear = 1, Bezier = 2 };

    struct Point {
        float inHandle;
        float time;
        float value;
        float outHandle;
    };

    JXAnimationCurve() = default;
    ~JXAnimationCurve() override = default;

    // Overwrites the point at an equal time (value and both handles, nothing else), otherwise
    // inserts before the first later point; with autoTangents every interior point's handles are
    // then set to value -/+ (next value - previous value) / 4.
    void addPoint(float value, float time, bool autoTangents);
    // Before the first point (or for NaN) the first value, after the last point the last value,
    // 0 without points.
    float getValueAt(float time) const;

    // Same times and values, handles recomputed automatically, mode 2 and preset 4.
    std::unique_ptr<JXAnimationCurve> copy() const;
    static std::unique_ptr<JXAnimationCurve> createEmpty();

    int32_t getMode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }
    int32_t getPreset() const { return preset_; }
    void setPreset(int32_t preset) { preset_ = preset; }
    const std::vector<Point>& getPoints() const { return points_; }

    void collectKeys() const override;
    // "points": per point [time, value] then [in-handle, out-handle]; "preset".
    void pack(JXMessagePackMap& map) const override;
    // Appends the stored points in their stored order, as they are; mode is not stored.
    void unpack(const JXMessagePackMap& map) override;
    void packConnections(JXMessagePackMap& map) const override;
    void unpackConnections(const JXMessagePackMap& map) override;

private:
    int32_t mode_ = Bezier;
    std::vector<Point> points_;
    // Saved and read back, never interpreted.
    int32_t preset_ = 4;
};

// One curve per animation key (for example an animation state of the owning object), owned by
// the attribute. An entry may hold null, which stands for no curve.
//
// Every animatable attribute has such a map (a point or vector one per axis), and nearly all of
// them stay empty: the map is therefore one pointer, null until the first entry arrives, rather
// than an empty std::map of six words in each attribute. It offers the std::map operations the
// attributes use; an empty map's iterators are those of one shared empty std::map.
class JXAnimationMap {
public:
    using Map = std::map<int32_t, std::unique_ptr<JXAnimationCurve>>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    JXAnimationMap() = default;
    JXAnimationMap(JXAnimationMap&&) noexcept = default;
    JXAnimationMap& operator=(JXAnimationMap&&) noexcept = default;

    bool empty() const { return !m_map || m_map->empty(); }
    std::size_t size() const { return m_map ? m_map->size() : 0; }
    const_iterator begin() const { return entries().begin(); }
    const_iterator end() const { return entries().end(); }
    iterator begin() { return entries().begin(); }
    iterator end() { return entries().end(); }
    const_iterator find(int32_t key) const { return entries().find(key); }
    iterator find(int32_t key) { return entries().find(key); }
    // Raises std::out_of_range when the key has no entry.
    const std::unique_ptr<JXAnimationCurve>& at(int32_t key) const { return entries().at(key); }
    std::unique_ptr<JXAnimationCurve>& at(int32_t key) { return entries().at(key); }

    std::unique_ptr<JXAnimationCurve>& operator[](int32_t key) { return filled()[key]; }
    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args)
    {
        return filled().emplace(std::forward<Args>(args)...);
    }
    // The iterator is one of this map's own entries.
    iterator erase(iterator position) { return m_map->erase(position); }
    void clear() { m_map.reset(); }

private:
    // The shared empty map is never changed: only its begin and end are handed out.
    static Map& emptyMap();
    const Map& entries() const { return m_map ? *m_map : emptyMap(); }
    Map& entries() { return m_map ? *m_map : emptyMap(); }
    Map& filled();

    std::unique_ptr<Map> m_map;
};

// Copies every non-null curve with JXAnimationCurve::copy.
JXAnimationMap copyAnimationMap(const JXAnimationMap& curves);
// Reads an "animations" array of {"state", "animation"} maps into the map; elements without a
// state (or with state -1) are skipped, a later element replaces (and frees) the curve under its
// key. Raises msgpack::type_error for anything but an array of maps with integer keys.
void readAnimations(const msgpack::object& object, JXAnimationMap& curves);
// The "animations" array in ascending key order, null curves left out; nil when none is left.
msgpack::object writeAnimations(const JXAnimationMap& curves, msgpack::zone& zone);
