#pragma once
// Scalar attribute over bool, int, unsigned int, float or double: a value, a variable value (a
// variance or second value), a range every setter enforces, an optional empty state, and one
// keyframe curve per animation key. min, max and canBeEmpty are never stored: they come from the
// owning model's constructor. Unpacking stores what the data holds, unclamped and unreported.
#include "JXAnimationCurve.h"
#include "JXAttribute.h"
#include "JXKeyNames.h"
#include "JXMessagePackMap.h"
#include "base/Crt.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace jxfundamental {

// The MessagePack form of each value type: boolean, integer by sign, positive integer,
// float 32, float 64.
inline void put(JXMessagePackMap& map, std::string_view key, bool value) { map.putBool(key, value); }
inline void put(JXMessagePackMap& map, std::string_view key, std::int32_t value) { map.putInt(key, value); }
inline void put(JXMessagePackMap& map, std::string_view key, std::uint32_t value) { map.putUInt(key, value); }
inline void put(JXMessagePackMap& map, std::string_view key, float value) { map.putFloat(key, value); }
inline void put(JXMessagePackMap& map, std::string_view key, double value) { map.putDouble(key, value); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, bool& out) { return map.getBool(key, out); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, std::int32_t& out) { return map.getInt(key, out); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, std::uint32_t& out) { return map.getUInt(key, out); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, float& out) { return map.getFloat(key, out); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, double& out) { return map.getDouble(key, out); }

}  // namespace jxfundamental

template <typename T>
class JXBaseAttributeFundamental : public JXAttribute {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double>);

public:
    JXBaseAttributeFundamental(std::string_view name, JXModel* owner, int kind = 0)
        : JXAttribute(name, owner, kind)
    {
    }
    // isEmpty takes the source's effective empty state; every curve is copied into a new one.
    JXBaseAttributeFundamental(std::string_view name, JXModel* owner, const JXBaseAttributeFundamental& source)
        : JXAttribute(name, owner, source)
        , m_value(source.m_value)
        , m_variableValue(source.m_variableValue)
        , m_min(source.m_min)
        , m_max(source.m_max)
        , m_canBeEmpty(source.m_canBeEmpty)
        , m_isEmpty(source.m_canBeEmpty && source.m_isEmpty)
        , m_curves(copyAnimationMap(source.m_curves))
    {
    }

    void collectKeys() const override
    {
        JXAttribute::collectKeys();
        for (const char* key : {"value", "variableValue", "isEmpty", "animations"}) {
            JXMessagePackMap::collectKey(key);
        }
    }

    void pack(JXMessagePackMap& map) const override
    {
        JXAttribute::pack(map);
        jxfundamental::put(map, "value", m_value);
        jxfundamental::put(map, "variableValue", m_variableValue);
        map.putBool("isEmpty", m_canBeEmpty && m_isEmpty);
        if (hasCurve()) {
            map.putAnimations("animations", m_curves);
        }
    }

    void unpack(const JXMessagePackMap& map) override
    {
        jxfundamental::get(map, jxkeys::kValue, m_value);
        jxfundamental::get(map, jxkeys::kVariableValue, m_variableValue);
        map.getBool(jxkeys::kIsEmpty, m_isEmpty);
        map.getAnimations(jxkeys::kAnimations, m_curves);
        JXAttribute::unpack(map);
    }

    std::vector<JXAnimationCurve*> getAnimations(int animationKey) const override
    {
        auto it = m_curves.find(animationKey);
        if (it == m_curves.end() || !it->second) {
            return {};
        }
        return {it->second.get()};
    }

    // Takes ownership of the first curve (null removes the key's curve); the curve already held
    // under the key is kept as it is. Reports a value change in every case.
    void setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey) override
    {
        assert(!curves.empty());
        JXAnimationCurve* curve = curves.at(0);
        auto it = m_curves.find(animationKey);
        if (it == m_curves.end() || it->second.get() != curve) {
            if (it != m_curves.end()) {
                m_curves.erase(it);
            }
            if (curve) {
                m_curves[animationKey].reset(curve);
            }
        }
        valueChanged(kChangeValue);
    }

    T getValue() const { return m_value; }
    T getVariableValue() const { return m_variableValue; }
    T getMin() const { return m_min; }
    T getMax() const { return m_max; }
    const JXAnimationMap& getCurves() const { return m_curves; }

    // Clamps into [min, max] (NaN becomes min); stores and reports only a real change.
    void setValue(T value, bool silent = false)
    {
        if constexpr (std::is_floating_point_v<T>) {
            if (value != value) {
                value = m_min;
            }
        }
        if (value < m_min) {
            value = m_min;
        }
        if (value > m_max) {
            value = m_max;
        }
        if (value == m_value) {
            return;
        }
        m_value = value;
        if (!silent) {
            valueChanged(kChangeValue);
        }
    }

    // For model constructors, which set their own defaults and ranges silently.
    void setVariableValue(T value) { m_variableValue = value; }
    void setRange(T min, T max)
    {
        assert(!(max < min));
        m_min = min;
        m_max = max;
    }
    // Store one bound, then clamp value and variable value into the new range; a value that
    // moved is reported unless silent. A bound past the other one is the caller's error.
    void setMin(T min, bool silent = false)
    {
        m_min = min;
        applyRange(silent);
    }
    void setMax(T max, bool silent = false)
    {
        m_max = max;
        applyRange(silent);
    }

    void setEmpty(bool empty) { m_isEmpty = empty; }
    void setCanBeEmpty(bool allowed, bool silent = false)
    {
        if (!allowed && m_isEmpty) {
            m_isEmpty = false;
            if (m_canBeEmpty && !silent) {
                valueChanged(kChangeValue);
            }
        }
        m_canBeEmpty = allowed;
    }
    bool canBeEmpty() const { return m_canBeEmpty; }
    bool isEmpty() const { return m_canBeEmpty && m_isEmpty; }

    // value + variableValue x (r / 32767 x 2 - 1) with r from the process-wide 15-bit rand():
    // within value plus or minus variableValue. Model getters of kind-1 attributes read this.
    float getRandomizedValue() const
    {
        const float r = static_cast<float>(fw::rand());
        return static_cast<float>(m_value) +
               static_cast<float>(m_variableValue) * (r / static_cast<float>(fw::kCrtRandMax) * 2.0f - 1.0f);
    }

    // The curve under the key at the time; 0 without a curve. Callers add it to the value
    // where their model says so.
    float getAnimatedValue(float time, int animationKey) const
    {
        auto it = m_curves.find(animationKey);
        return it == m_curves.end() || !it->second ? 0.0f : it->second->getValueAt(time);
    }

private:
    static T clampedTo(T value, T min, T max) { return value < min ? min : (value > max ? max : value); }

    void applyRange(bool silent)
    {
        const T value = clampedTo(m_value, m_min, m_max);
        m_variableValue = clampedTo(m_variableValue, m_min, m_max);
        if (value == m_value) {
            return;
        }
        m_value = value;
        if (!silent) {
            valueChanged(kChangeValue);
        }
    }

    bool hasCurve() const
    {
        for (const auto& entry : m_curves) {
            if (entry.second) {
                return true;
            }
        }
        return false;
    }

    T m_value{};
    T m_variableValue{};
    T m_min = std::numeric_limits<T>::lowest();
    T m_max = std::numeric_limits<T>::max();
    bool m_canBeEmpty = false;
    bool m_isEmpty = false;
    JXAnimationMap m_curves;
};
