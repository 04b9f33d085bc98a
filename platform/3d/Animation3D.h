#pragma once
// A 3D animation: per bone (or node) name, keys of translation, rotation and scale. Key times are
// seconds from 0 to the animation's duration; an action evaluates the curves at progress x
// duration. Translation and scale interpolate linearly, rotation by slerp; before the first and
// after the last key the end keys hold. Keys stay in the order the data gives them: the value at
// a time comes from the first pair of consecutive keys whose times enclose it (for keys in time
// order, the usual segment).
#include <map>
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/Quaternion.h"
#include "base/Ref.h"
#include "base/Vec3.h"

namespace fw {

class Animation3D : public Ref {
public:
    // The keys of one bone. A channel without keys is absent: it drives nothing.
    struct Curve {
        std::vector<Animation3DData::Vec3Key> translateKeys;
        std::vector<Animation3DData::QuatKey> rotationKeys;
        std::vector<Animation3DData::Vec3Key> scaleKeys;
        // Whether each channel's key times never decrease (then the segment is found by bisection).
        bool translateInOrder = true;
        bool rotationInOrder = true;
        bool scaleInOrder = true;

        bool hasTranslation() const { return !translateKeys.empty(); }
        bool hasRotation() const { return !rotationKeys.empty(); }
        bool hasScale() const { return !scaleKeys.empty(); }
        // Time in seconds; the channel must have keys.
        Vec3 evaluateTranslation(float time) const;
        Quaternion evaluateRotation(float time) const;
        Vec3 evaluateScale(float time) const;
    };

    // Autoreleased animation of the data; null when init refuses it.
    static Animation3D* create(const Animation3DData& data);
    // False, with a log line, when a key's time or value, or the total time, is not finite.
    // Rotation keys are normalised (a zero quaternion stays zero and drives nothing).
    bool init(const Animation3DData& data);

    float getDuration() const { return _duration; }
    // Null when no curve has that name.
    const Curve* getBoneCurveByName(const std::string& name) const;
    const std::map<std::string, Curve>& getBoneCurves() const { return _boneCurves; }

protected:
    Animation3D() = default;

private:
    std::map<std::string, Curve> _boneCurves;
    float _duration = 0.0f;
};

}  // namespace fw
