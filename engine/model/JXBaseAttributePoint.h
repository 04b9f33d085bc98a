#pragma once
// 2D point with what the scalar attributes have, per axis: a variable value (a variance when the
// kind is 1), a range every setter enforces, empty flags and one keyframe curve per animation key.
// min, max and canBeEmpty are never stored: they come from the owning model's constructor.
#include "JXAttributeValue.h"

#include <limits>
#include <vector>

class JXBaseAttributePoint : public JXAttributeValue<fw::Vec2> {
public:
    JXBaseAttributePoint(const std::string& name, JXModel* owner, int kind = 0);
    // Copies value, variable value, range and canBeEmpty; each axis's empty flag becomes
    // source canBeEmpty and the source's flag; every curve is copied into a new one.
    JXBaseAttributePoint(const std::string& name, JXModel* owner, const JXBaseAttributePoint& source);

    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;

    // Clamps each axis into [min, max]; stores and reports (unless silent) only a real change.
    void setValue(const fw::Vec2& value, bool silent = false) override;
    const fw::Vec2& getVariableValue() const { return m_variableValue; }
    const fw::Vec2& getMin() const { return m_min; }
    const fw::Vec2& getMax() const { return m_max; }
    // Store the bound, clamp value and variable value into the range, then report (unless
    // silent) even when nothing moved.
    void setMin(const fw::Vec2& min, bool silent = false);
    void setMax(const fw::Vec2& max, bool silent = false);

    bool canBeEmpty() const { return m_canBeEmpty; }
    // The flags as stored (also while canBeEmpty is off).
    bool isXEmpty() const { return m_isXEmpty; }
    bool isYEmpty() const { return m_isYEmpty; }
    // Sets both axes; reports only when something changed, canBeEmpty is on and not silent.
    void setEmpty(bool empty, bool silent = false);
    // Disallowing clears each set axis flag, reporting each one when canBeEmpty was on.
    void setCanBeEmpty(bool allowed, bool silent = false);

    // Per axis value + variance x (r / 32767 x 2 - 1); y takes the first draw of fw::rand, x the
    // second.
    fw::Vec2 getRandomizedValue() const;
    // Per axis the curve under the key at the time, 0 for an axis without one; the value is not
    // added.
    fw::Vec2 getAnimatedValue(float time, int animationKey) const;

    // The curves under the key, x first; an axis without a curve is left out.
    std::vector<JXAnimationCurve*> getAnimations(int animationKey) const override;
    // Entry 0 for x, 1 for y; the attribute takes ownership of new curves and deletes replaced
    // ones; one report per axis. A list shorter than two raises std::out_of_range after the
    // axes it has were set.
    void setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey) override;
    const JXAnimationMap& getCurvesX() const { return m_curvesX; }
    const JXAnimationMap& getCurvesY() const { return m_curvesY; }

private:
    static constexpr float kLowest = std::numeric_limits<float>::lowest();
    static constexpr float kLargest = std::numeric_limits<float>::max();

    fw::Vec2 clamped(const fw::Vec2& value) const;
    // After a bound changed: clamp value and variable value, then report unless silent.
    void applyRange(bool silent);

    fw::Vec2 m_variableValue;
    fw::Vec2 m_min{kLowest, kLowest};
    fw::Vec2 m_max{kLargest, kLargest};
    bool m_canBeEmpty = false;
    bool m_isXEmpty = false;
    bool m_isYEmpty = false;
    JXAnimationMap m_curvesX;
    JXAnimationMap m_curvesY;
};
