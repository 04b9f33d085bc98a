/*
 * Evaluates and edits the per-axis animation curves of a 3D vector. Each axis has its own map from
 * animation key to curve; a keyframe writes one point into each of the three, and the lookup by
 * time adds the animated amount to the stored value.
 */
#include "JXBaseAttributeVector3D.h"

fw::Vec3 JXBaseAttributeVector3D::getValueAt(float time, int animationKey) const
{
    const fw::Vec3 animated = getAnimatedValue(time, animationKey);
    return fw::Vec3(m_value.x + animated.x, m_value.y + animated.y, m_value.z + animated.z);
}

// Looks for map entries under any key, so an entry that holds a null curve counts too.
bool JXBaseAttributeVector3D::hasAnimations() const
{
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        if (!curvesOf(axis).empty()) {
            return true;
        }
    }
    return false;
}

void JXBaseAttributeVector3D::addKeyframe(const fw::Vec3& vector, float time, int animationKey)
{
    const std::array<float, kAxes> components = JXVectorAxes<fw::Vec3>::split(vector);
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        // Indexing inserts a null entry for a new key, so the curve must be created before
        // addPoint is called on it.
        std::unique_ptr<JXAnimationCurve>& curve = curvesOf(axis)[animationKey];
        if (!curve) {
            curve = JXAnimationCurve::createEmpty();
        }
        curve->addPoint(components[axis], time, true);
    }
    valueChanged(kChangeValue);
}

std::vector<JXAnimationCurve*> JXBaseAttributeVector3D::getAnimations(int animationKey) const
{
    std::vector<JXAnimationCurve*> curves;
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        // Null is pushed as well, which keeps the index equal to the axis.
        curves.push_back(jxvalue::curveAt(curvesOf(axis), animationKey));
    }
    return curves;
}

void JXBaseAttributeVector3D::setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey)
{
    setAxisAnimations(curves, animationKey, "JXBaseAttributeVector3D::setAnimations - one curve per axis expected");
}
