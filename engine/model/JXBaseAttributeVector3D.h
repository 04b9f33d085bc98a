#pragma once
// 3D vector with what the scalar attributes have, per axis: a variable value (a variance when
// the kind is 1), a range every setter enforces, empty flags and one keyframe curve per animation
// key. min, max and canBeEmpty are never stored: they come from the owning model's constructor.
#include "JXAttributeValue.h"

#include <limits>
#include <vector>

class JXBaseAttributeVector3D : public JXAttributeValue<fw::Vec3> {
public:
    JXBaseAttributeVector3D(const std::string& name, JXModel* owner, int kind = 0);
    // Copies value, variable value, range and canBeEmpty; each axis's empty flag becomes
    // source canBeEmpty and the source's flag; every curve is copied into a new one.
    JXBaseAttributeVector3D(const std::string& name, JXModel* owner, const JXBaseAttributeVector3D& source);

    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;

    // Clamps each axis into [min, max]; stores and reports (unless silent) only a real change.
    void setValue(const fw::Vec3& value, bool silent = false) override;
    const fw::Vec3& getVariableValue() const { return m_variableValue; }
    const fw::Vec3& getMin() const { return m_min; }
    const fw::Vec3& getMax() const { return m_max; }
    // Store the bound, clamp value and variable value into the range, then report (unless
    // silent) even when nothing moved.
    void setMin(const fw::Vec3& min, bool silent = false);
    void setMax(const fw::Vec3& max, bool silent = false);

    bool canBeEmpty() const { return m_canBeEmpty; }
    // The flags as stored (also while canBeEmpty is off).
    bool isXEmpty() const { return m_isXEmpty; }
    bool isYEmpty() const { return m_isYEmpty; }
    bool isZEmpty() const { return m_isZEmpty; }
    // Sets all axes; reports only when something changed, canBeEmpty is on and not silent.
    void setEmpty(bool empty, bool silent = false);
    // Disallowing clears each set axis flag, reporting each one when canBeEmpty was on.
    void setCanBeEmpty(bool allowed, bool silent = false);

    // Per axis value + variance x (r / 32767 x 2 - 1); z takes the first draw of fw::rand, y
    // the second, x the third.
    fw::Vec3 getRandomizedValue() const;
    // Per axis the curve under the key at the time, 0 for an axis without one.
    fw::Vec3 getAnimatedValue(float time, int animationKey) const;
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
    const JXAnimationMap& getCurvesX() const { return m_curvesX; }
    const JXAnimationMap& getCurvesY() const { return m_curvesY; }
    const JXAnimationMap& getCurvesZ() const { return m_curvesZ; }

private:
    static constexpr float kLowest = std::numeric_limits<float>::lowest();
    static constexpr float kLargest = std::numeric_limits<float>::max();

    fw::Vec3 clamped(const fw::Vec3& value) const;
    void applyRange(bool silent);

    fw::Vec3 m_variableValue;
    fw::Vec3 m_min{kLowest, kLowest, kLowest};
    fw::Vec3 m_max{kLargest, kLargest, kLargest};
    bool m_canBeEmpty = false;
    bool m_isXEmpty = false;
    bool m_isYEmpty = false;
    bool m_isZEmpty = false;
    JXAnimationMap m_curvesX;
    JXAnimationMap m_curvesY;
    JXAnimationMap m_curvesZ;
};
