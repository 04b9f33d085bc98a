#pragma once
// Keyframe curve of an animated attribute value: key points (in-handle, time, value, out-handle;
// the handles are values, not positions) evaluated between points linearly or as a cubic Bezier
// in the value. Times are in the caller's unit.
#include <cstdint>
#include <map>
#include <memory>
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
using JXAnimationMap = std::map<int32_t, std::unique_ptr<JXAnimationCurve>>;

// Copies every non-null curve with JXAnimationCurve::copy.
JXAnimationMap copyAnimationMap(const JXAnimationMap& curves);
// Reads an "animations" array of {"state", "animation"} maps into the map; elements without a
// state (or with state -1) are skipped, a later element replaces (and frees) the curve under its
// key. Raises msgpack::type_error for anything but an array of maps with integer keys.
void readAnimations(const msgpack::object& object, JXAnimationMap& curves);
// The "animations" array in ascending key order, null curves left out; nil when none is left.
msgpack::object writeAnimations(const JXAnimationMap& curves, msgpack::zone& zone);
