#pragma once
// 2D point with what the scalar attributes have, per axis (see JXBaseAttributeAxes).
#include "JXBaseAttributeAxes.h"

class JXBaseAttributePoint : public JXBaseAttributeAxes<fw::Vec2> {
public:
    JXBaseAttributePoint(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttributeAxes<fw::Vec2>(name, owner, kind)
    {
    }
    JXBaseAttributePoint(std::string_view name, JXModel* owner, const JXBaseAttributePoint& source)
        : JXBaseAttributeAxes<fw::Vec2>(name, owner, source)
    {
    }

    // The curves under the key, x first; an axis without a curve is left out.
    std::vector<JXAnimationCurve*> getAnimations(int animationKey) const override;
    // Entry 0 for x, 1 for y; the attribute takes ownership of new curves and deletes replaced
    // ones; one report per axis. A list shorter than two raises std::out_of_range after the
    // axes it has were set.
    void setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey) override;
};
