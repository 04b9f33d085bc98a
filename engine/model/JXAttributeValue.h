#pragma once
// Attribute holding one non-scalar value (text, rectangle, size, colour, 2D point, 3D vector,
// text map) packed under the single key "value". Unpacking stores what the data holds: no length
// limit, no clamping, no change report.
#include "JXAnimationCurve.h"
#include "JXAttribute.h"
#include "JXKeyNames.h"
#include "JXMessagePackMap.h"
#include "JXModelArena.h"

#include "base/Color.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <atomic>
#include <cassert>
#include <string>
#include <string_view>
#include <unordered_map>

using JXStringMap = std::unordered_map<std::string, std::string>;

// The MessagePack form of each value type. Texts are strings (byte arrays accepted when read);
// points and sizes are arrays of 2 float 32, vectors of 3, colours (r, g, b, a) and rectangles
// (x, y, width, height) of 4. Reading accepts integers or floats in an array of exactly that
// length and raises msgpack::type_error for anything else.
namespace jxvalue {

inline void put(JXMessagePackMap& map, std::string_view key, const std::string& value) { map.putString(key, value); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, std::string& out) { return map.getString(key, out); }

inline void put(JXMessagePackMap& map, std::string_view key, const JXStringMap& value) { map.putStringMap(key, value); }
inline bool get(const JXMessagePackMap& map, JXKeyRef key, JXStringMap& out) { return map.getStringMap(key, out); }

inline void put(JXMessagePackMap& map, std::string_view key, const fw::Vec2& value)
{
    const float array[2] = {value.x, value.y};
    map.putFloatArray(key, array, 2);
}
inline bool get(const JXMessagePackMap& map, JXKeyRef key, fw::Vec2& out)
{
    float array[2];
    if (!map.getFloatArray(key, array, 2)) {
        return false;
    }
    out = fw::Vec2(array[0], array[1]);
    return true;
}

inline void put(JXMessagePackMap& map, std::string_view key, const fw::Vec3& value)
{
    const float array[3] = {value.x, value.y, value.z};
    map.putFloatArray(key, array, 3);
}
inline bool get(const JXMessagePackMap& map, JXKeyRef key, fw::Vec3& out)
{
    float array[3];
    if (!map.getFloatArray(key, array, 3)) {
        return false;
    }
    out = fw::Vec3(array[0], array[1], array[2]);
    return true;
}

inline void put(JXMessagePackMap& map, std::string_view key, const fw::Color4F& value)
{
    const float array[4] = {value.r, value.g, value.b, value.a};
    map.putFloatArray(key, array, 4);
}
inline bool get(const JXMessagePackMap& map, JXKeyRef key, fw::Color4F& out)
{
    float array[4];
    if (!map.getFloatArray(key, array, 4)) {
        return false;
    }
    out = fw::Color4F(array[0], array[1], array[2], array[3]);
    return true;
}

inline void put(JXMessagePackMap& map, std::string_view key, const fw::Rect& value)
{
    const float array[4] = {value.origin.x, value.origin.y, value.size.width, value.size.height};
    map.putFloatArray(key, array, 4);
}
inline bool get(const JXMessagePackMap& map, JXKeyRef key, fw::Rect& out)
{
    float array[4];
    if (!map.getFloatArray(key, array, 4)) {
        return false;
    }
    out = fw::Rect(array[0], array[1], array[2], array[3]);
    return true;
}

inline void put(JXMessagePackMap& map, std::string_view key, const fw::Size& value)
{
    const float array[2] = {value.width, value.height};
    map.putFloatArray(key, array, 2);
}
inline bool get(const JXMessagePackMap& map, JXKeyRef key, fw::Size& out)
{
    float array[2];
    if (!map.getFloatArray(key, array, 2)) {
        return false;
    }
    out = fw::Size(array[0], array[1]);
    return true;
}

// Below min becomes min, then above max becomes max.
inline float clampAxis(float value, float min, float max)
{
    if (value < min) {
        value = min;
    }
    if (value > max) {
        value = max;
    }
    return value;
}

// The curve stored under the key, null when there is none.
inline JXAnimationCurve* curveAt(const JXAnimationMap& curves, int key)
{
    auto it = curves.find(key);
    return it == curves.end() ? nullptr : it->second.get();
}

// Keeps the stored curve when it is the given one; otherwise deletes it and takes ownership of
// the given curve (null leaves the key without a curve).
inline void replaceCurve(JXAnimationMap& curves, int key, JXAnimationCurve* curve)
{
    auto it = curves.find(key);
    if (it != curves.end()) {
        if (it->second.get() == curve) {
            return;
        }
        curves.erase(it);
    }
    if (curve) {
        curves[key].reset(curve);
    }
}

// True when some key of the map holds exactly this curve.
inline bool ownsCurve(const JXAnimationMap& curves, const JXAnimationCurve* curve)
{
    for (const auto& entry : curves) {
        if (entry.second.get() == curve) {
            return true;
        }
    }
    return false;
}

// value + variance x (r / 32767 x 2 - 1) for one draw r of fw::rand (0..32767).
float randomized(float value, float variance, int draw);

}  // namespace jxvalue

template <class T>
class JXAttributeValue : public JXAttribute {
public:
    JXAttributeValue(std::string_view name, JXModel* owner, int kind = 0, const T& value = T{})
        : JXAttribute(name, owner, kind)
        , m_value(value)
    {
    }
    JXAttributeValue(std::string_view name, JXModel* owner, const JXAttributeValue& source)
        : JXAttribute(name, owner, source)
        , m_value(source.m_value)
    {
    }

    const T& getValue() const { return m_value; }
    // Stores and reports (unless silent) only a real change; subclasses add cutting or clamping.
    virtual void setValue(const T& value, bool silent = false)
    {
        if (value == m_value) {
            return;
        }
        m_value = value;
        if (!silent) {
            valueChanged(kChangeValue);
        }
    }

    void collectKeys() const override
    {
        JXAttribute::collectKeys();
        JXMessagePackMap::collectKey("value");
    }
    void pack(JXMessagePackMap& map) const override
    {
        JXAttribute::pack(map);
        jxvalue::put(map, "value", m_value);
    }
    void unpack(const JXMessagePackMap& map) override
    {
        jxvalue::get(map, jxkeys::kValue, m_value);
        JXAttribute::unpack(map);
    }

protected:
    T m_value;
};

// Texts. A text the loader reads lives in the memory of models (JXModelArena): in its data file's
// arena beside the attributes, one piece of the arena each instead of a heap string each (names
// and hashes are most of a game's data). getValue reads it as a std::string, made from the text
// when it is first asked for (on any thread: two threads asking at once get the same one) and kept
// from then on, also through changes; getText reads the text in place without making one.
template <>
class JXAttributeValue<std::string> : public JXAttribute {
public:
    // A string whose memory comes from JXModelArena.
    using Text = std::basic_string<char, std::char_traits<char>, JXModelArenaAllocator<char>>;

    JXAttributeValue(std::string_view name, JXModel* owner, int kind = 0);
    JXAttributeValue(std::string_view name, JXModel* owner, const JXAttributeValue& source);
    ~JXAttributeValue() override;

    // Valid for as long as the attribute; it follows the value's changes.
    const std::string& getValue() const
    {
        const std::string* value = m_value.load(std::memory_order_acquire);
        return value != nullptr ? *value : makeValue();
    }
    // Valid until the text changes.
    std::string_view getText() const
    {
        const std::string* value = m_value.load(std::memory_order_acquire);
        return value != nullptr ? std::string_view(*value) : std::string_view(m_text);
    }
    // Stores and reports (unless silent) only a real change.
    virtual void setValue(const std::string& value, bool silent = false);

    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;

private:
    // The value as getValue gives it, made from the text.
    const std::string& makeValue() const;
    void store(std::string_view text);

    // The text, until getValue has made the value; from then on the value holds it.
    Text m_text;
    mutable std::atomic<std::string*> m_value{nullptr};
};
