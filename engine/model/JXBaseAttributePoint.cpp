/*
 * Reads and replaces the curves of a 2D point per axis; reading skips axes without a curve, so a
 * single returned entry does not tell which axis it belongs to.
 */
#include "JXBaseAttributePoint.h"

std::vector<JXAnimationCurve*> JXBaseAttributePoint::getAnimations(int animationKey) const
{
    std::vector<JXAnimationCurve*> curves;
    for (std::size_t axis = 0; axis < kAxes; ++axis) {
        if (JXAnimationCurve* curve = jxvalue::curveAt(curvesOf(axis), animationKey)) {
            curves.push_back(curve);
        }
    }
    return curves;
}

void JXBaseAttributePoint::setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey)
{
    setAxisAnimations(curves, animationKey, "JXBaseAttributePoint::setAnimations - one curve per axis expected");
}
