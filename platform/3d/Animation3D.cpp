/*
 * Turns key lists into one curve per bone name and samples those curves at a given time. init
 * rejects non-finite data, copies the keys and notes for each channel whether its times are in
 * order; the evaluate methods use that note to choose between bisection and a linear scan for the
 * enclosing keys, then interpolate. A channel must have keys before it is evaluated.
 */
#include "3d/Animation3D.h"

#include <algorithm>
#include <cmath>

#include "os/DebugOutput.h"

namespace fw {

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A NaN time compares false with everything, which would break both the order test and the search
// in findSegment, so such data is stopped here.
template <typename Key>
bool keysFinite(const std::map<std::string, std::vector<Key>>& channels) {
    for (const auto& [name, keys] : channels) {
        for (const Key& key : keys) {
            if (!std::isfinite(key._time) || !finite(key._key)) return false;
        }
    }
    return true;
}

// The pair of consecutive keys (in the given order) whose times enclose time, and where time lies
// between them (0..1). Before the first key and after the last the end key holds; when no pair
// encloses the time (keys out of order), the last key holds.
template <typename Key>
struct Segment {
    const Key* from;
    const Key* to;
    float alpha;
};

template <typename Key>
Segment<Key> findSegment(const std::vector<Key>& keys, float time, bool inOrder) {
    const Key& first = keys.front();
    const Key& last = keys.back();
    if (keys.size() == 1 || time <= first._time) return {&first, &first, 0.0f};
    if (time >= last._time) return {&last, &last, 0.0f};
    if (inOrder) {
        // first._time < time < last._time: b is a key after the first and before the end.
        auto b = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key._time; });
        // Key times 0, 1, 3 at time 1.5: b is the key at 3, from the one at 1, alpha 0.25. b lies
        // strictly later than time and from does not, so the divisor is above zero.
        const Key& from = *(b - 1);
        return {&from, &*b, (time - from._time) / (b->_time - from._time)};
    }
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        const float low = std::fmin(a._time, b._time);
        const float high = std::fmax(a._time, b._time);
        if (time < low || time > high) continue;
        const float span = b._time - a._time;
        // A falling pair works too: from 2 to 1 at time 1.25 the span is -1 and alpha 0.75. Two
        // keys at the same time give the second one.
        return {&a, &b, span != 0.0f ? (time - a._time) / span : 1.0f};
    }
    return {&last, &last, 0.0f};
}

template <typename Key>
bool timesInOrder(const std::vector<Key>& keys) {
    return std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a._time < b._time; });
}

Vec3 evaluateVec3(const std::vector<Animation3DData::Vec3Key>& keys, float time, bool inOrder) {
    const auto segment = findSegment(keys, time, inOrder);
    return segment.from->_key.lerp(segment.to->_key, segment.alpha);
}

}  // namespace

Vec3 Animation3D::Curve::evaluateTranslation(float time) const {
    return evaluateVec3(translateKeys, time, translateInOrder);
}

Vec3 Animation3D::Curve::evaluateScale(float time) const { return evaluateVec3(scaleKeys, time, scaleInOrder); }

Quaternion Animation3D::Curve::evaluateRotation(float time) const {
    const auto segment = findSegment(rotationKeys, time, rotationInOrder);
    // Both ends are the same key when an end key is held; it is returned as it is, without slerp.
    if (segment.from == segment.to) return segment.from->_key;
    Quaternion q;
    Quaternion::slerp(segment.from->_key, segment.to->_key, segment.alpha, &q);
    return q;
}

Animation3D* Animation3D::create(const Animation3DData& data) {
    auto* animation = new Animation3D();
    if (!animation->init(data)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool Animation3D::init(const Animation3DData& data) {
    // All checks come before the first change, so refused data leaves the earlier curves and
    // duration in place.
    if (!std::isfinite(data._totalTime) || !keysFinite(data._translationKeys) || !keysFinite(data._rotationKeys) ||
        !keysFinite(data._scaleKeys)) {
        outputDebugLine("[Animation3D] animation refused: a key or the total time is not a finite number");
        return false;
    }
    _boneCurves.clear();
    _duration = data._totalTime;
    for (const auto& [name, keys] : data._translationKeys) {
        // The three loops share the entry of a name, so a bone's channels gather in one curve
        // whichever maps name it.
        Curve& curve = _boneCurves[name];
        curve.translateKeys = keys;
        curve.translateInOrder = timesInOrder(keys);
    }
    for (const auto& [name, keys] : data._rotationKeys) {
        Curve& curve = _boneCurves[name];
        curve.rotationKeys = keys;
        // Only the copy is normalised; its times are untouched, so testing the order on the source
        // keys gives the same answer.
        for (auto& key : curve.rotationKeys) key._key.normalize();
        curve.rotationInOrder = timesInOrder(keys);
    }
    for (const auto& [name, keys] : data._scaleKeys) {
        Curve& curve = _boneCurves[name];
        curve.scaleKeys = keys;
        curve.scaleInOrder = timesInOrder(keys);
    }
    return true;
}

// The pointer leads into _boneCurves and is void after the next accepted init or the animation's
// end.
const Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const {
    auto it = _boneCurves.find(name);
    return it == _boneCurves.end() ? nullptr : &it->second;
}

}  // namespace fw
