#include "JXAttributeString.h"

#include "JXMessagePackMap.h"

JXAttributeString::JXAttributeString(const std::string& name, JXModel* owner, int kind)
    : JXAttribute(name, owner, kind)
{
}

JXAttributeString::JXAttributeString(const std::string& name, JXModel* owner, const JXAttributeString& source)
    : JXAttribute(name, owner, source)
    , m_value(source.m_value)
{
    setMaxLength(source.m_maxLength, true);
}

void JXAttributeString::setValue(const std::string& value, bool silent)
{
    std::string cut = value.size() > m_maxLength ? value.substr(0, m_maxLength) : value;
    if (cut == m_value) {
        return;
    }
    m_value = std::move(cut);
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXAttributeString::setMaxLength(std::size_t maxLength, bool silent)
{
    m_maxLength = maxLength;
    if (m_value.size() > m_maxLength) {
        setValue(m_value, silent);
    }
}

void JXAttributeString::collectKeys() const
{
    JXAttribute::collectKeys();
    JXMessagePackMap::collectKey("value");
}

void JXAttributeString::pack(JXMessagePackMap& map) const
{
    JXAttribute::pack(map);
    map.putString("value", m_value);
}

void JXAttributeString::unpack(const JXMessagePackMap& map)
{
    map.getString("value", m_value);
    JXAttribute::unpack(map);
}
