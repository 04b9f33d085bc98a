#pragma once
// 3D vector with what the scalar attributes have, per axis (see JXBaseAttributeAxes), and the
// keyframe operations of the 3D transforms.
#include "JXBaseAttributeAxes.h"

class JXBaseAttributeVector3D : public JXBaseAttributeAxes<fw::Vec3> {
public:
    JXBaseAttributeVector3D(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeAxes<fw::Vec3>(name, owner, kind)
    {
    }
    JXBaseAttributeVector3D(std::string_view name, JXModel* owner, const JXBaseAttributeVector3D& source)
        : JXBaseAttributeAxes<fw::Vec3>(name, owner, source)
    {
    }

    bool isZEmpty() const { return isAxisEmpty(2); }
    const JXAnimationMap& getCurvesZ() const { return curvesOf(2); }

    // The value plus getAnimatedValue.
    fw::Vec3 getValueAt(float time, int animationKey) const;
    bool hasAnimations() const;
    // Makes the missing curves under the key, then adds a key point at the time to each axis's
    // curve with that axis's component (automatic handles); one report.
    void addKeyframe(const fw::Vec3& vector, float time, int animationKey);

    // Always three entries x, y, z; null for an axis without a curve under the key.
    std::vector<JXAnimationCurve*> getAnimations(int animationKey) const override;
    // Entries 0, 1, 2 for x, y, z; the attribute takes ownership of new curves and deletes
    // replaced ones; one report per axis. A list shorter than three raises std::out_of_range
    // after the axes it has were set.
    void setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey) override;
};
