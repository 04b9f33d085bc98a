#pragma once
// Enumerated setting stored as one 32-bit int under "enum"; no range, empty state or curves.
// Values are not checked: stored files may hold any integer.
#include "JXAttribute.h"
#include "JXKeyNames.h"
#include "JXMessagePackMap.h"

#include <cstdint>
#include <string>
#include <type_traits>

template <typename E>
class JXBaseAttributeEnum : public JXAttribute {
    static_assert(std::is_enum_v<E>);

public:
    JXBaseAttributeEnum(std::string_view name, JXModel* owner)
        : JXAttribute(name, owner)
    {
    }
    JXBaseAttributeEnum(std::string_view name, JXModel* owner, const JXBaseAttributeEnum& source)
        : JXAttribute(name, owner, source)
        , m_value(source.m_value)
    {
    }

    void collectKeys() const override
    {
        JXAttribute::collectKeys();
        JXMessagePackMap::collectKey("enum");
    }
    void pack(JXMessagePackMap& map) const override
    {
        JXAttribute::pack(map);
        map.putInt("enum", m_value);
    }
    // An absent "enum" reads as 0.
    void unpack(const JXMessagePackMap& map) override
    {
        JXAttribute::unpack(map);
        std::int32_t value = 0;
        map.getInt(jxkeys::kEnum, value);
        m_value = value;
    }

    E getValue() const { return static_cast<E>(m_value); }
    // Stores and reports (unless silent) only a real change.
    void setValue(E value, bool silent = false)
    {
        const auto stored = static_cast<std::int32_t>(value);
        if (stored == m_value) {
            return;
        }
        m_value = stored;
        if (!silent) {
            valueChanged(kChangeValue);
        }
    }

private:
    std::int32_t m_value = 0;
};
