#pragma once
// What the 2D point and the 3D vector attributes have per axis, written once for both: a variable
// value (a variance when the kind is 1), a range every setter enforces, empty flags and one
// keyframe curve per animation key. min, max and canBeEmpty are never stored: they come from the
// owning model's constructor. Instantiated for fw::Vec2 and fw::Vec3 only (in the .cpp).
#include "JXAttributeValue.h"

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

// The axes of a vector type as an array of floats, x first.
template <class Vec>
struct JXVectorAxes;

template <>
struct JXVectorAxes<fw::Vec2> {
    static constexpr std::size_t kCount = 2;
    static std::array<float, 2> split(const fw::Vec2& v) { return {v.x, v.y}; }
    static fw::Vec2 join(const std::array<float, 2>& a) { return fw::Vec2(a[0], a[1]); }
};

template <>
struct JXVectorAxes<fw::Vec3> {
    static constexpr std::size_t kCount = 3;
    static std::array<float, 3> split(const fw::Vec3& v) { return {v.x, v.y, v.z}; }
    static fw::Vec3 join(const std::array<float, 3>& a) { return fw::Vec3(a[0], a[1], a[2]); }
};

template <class Vec>
class JXBaseAttributeAxes : public JXAttributeValue<Vec> {
public:
    static constexpr std::size_t kAxes = JXVectorAxes<Vec>::kCount;

    JXBaseAttributeAxes(std::string_view name, JXModel* owner, int kind);
    // Copies value, variable value, range and canBeEmpty; each axis's empty flag becomes
    // source canBeEmpty and the source's flag; every curve is copied into a new one.
    JXBaseAttributeAxes(std::string_view name, JXModel* owner, const JXBaseAttributeAxes& source);

    // Keys: "variableValue", then "isXEmpty", "isYEmpty"…, then "animationsX", "animationsY"…;
    // an axis without curves packs no animation key.
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    // The value family's unpack ("value", then the base keys), then the axis keys.
    void unpack(const JXMessagePackMap& map) override;

    // Clamps each axis into [min, max]; stores and reports (unless silent) only a real change.
    void setValue(const Vec& value, bool silent = false) override;
    const Vec& getVariableValue() const { return m_variableValue; }
    const Vec& getMin() const { return m_min; }
    const Vec& getMax() const { return m_max; }
    // Store the bound, clamp value and variable value into the range, then report (unless
    // silent) even when nothing moved.
    void setMin(const Vec& min, bool silent = false);
    void setMax(const Vec& max, bool silent = false);

    bool canBeEmpty() const { return m_canBeEmpty; }
    // The flags as stored (also while canBeEmpty is off).
    bool isXEmpty() const { return m_isEmpty[0]; }
    bool isYEmpty() const { return m_isEmpty[1]; }
    // Sets every axis; reports only when something changed, canBeEmpty is on and not silent.
    void setEmpty(bool empty, bool silent = false);
    // Disallowing clears each set axis flag, reporting each one when canBeEmpty was on.
    void setCanBeEmpty(bool allowed, bool silent = false);

    // Per axis value + variance x (r / 32767 x 2 - 1); the last axis takes the first draw of
    // fw::rand, x the last.
    Vec getRandomizedValue() const;
    // Per axis the curve under the key at the time, 0 for an axis without one; the value is not
    // added.
    Vec getAnimatedValue(float time, int animationKey) const;

    const JXAnimationMap& getCurvesX() const { return m_curves[0]; }
    const JXAnimationMap& getCurvesY() const { return m_curves[1]; }

protected:
    bool isAxisEmpty(std::size_t axis) const { return m_isEmpty[axis]; }
    const JXAnimationMap& curvesOf(std::size_t axis) const { return m_curves[axis]; }
    JXAnimationMap& curvesOf(std::size_t axis) { return m_curves[axis]; }
    // Entry i for axis i; the attribute takes ownership of new curves and deletes replaced ones;
    // one report per axis. A list shorter than the axis count raises std::out_of_range with
    // `shortListError` after the axes it has were set.
    void setAxisAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey, const char* shortListError);

private:
    static constexpr float kLowest = std::numeric_limits<float>::lowest();
    static constexpr float kLargest = std::numeric_limits<float>::max();

    Vec clamped(const Vec& value) const;
    // After a bound changed: clamp value and variable value, then report unless silent.
    void applyRange(bool silent);

    Vec m_variableValue;
    Vec m_min = JXVectorAxes<Vec>::join(filled(kLowest));
    Vec m_max = JXVectorAxes<Vec>::join(filled(kLargest));
    bool m_canBeEmpty = false;
    std::array<bool, kAxes> m_isEmpty{};
    std::array<JXAnimationMap, kAxes> m_curves;

    static std::array<float, kAxes> filled(float value)
    {
        std::array<float, kAxes> axes;
        axes.fill(value);
        return axes;
    }
};

extern template class JXBaseAttributeAxes<fw::Vec2>;
extern template class JXBaseAttributeAxes<fw::Vec3>;
