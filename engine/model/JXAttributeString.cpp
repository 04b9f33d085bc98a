/*
 * Keeps a text within a byte limit by cutting it before the base class compares and stores it, so
 * an over-long text whose kept part equals the stored one changes nothing.
 */
#include "JXAttributeString.h"

JXAttributeString::JXAttributeString(std::string_view name, JXModel* owner, int kind)
    : JXAttributeValue<std::string>(name, owner, kind)
{
}

JXAttributeString::JXAttributeString(std::string_view name, JXModel* owner, const JXAttributeString& source)
    : JXAttributeValue<std::string>(name, owner, source)
{
    // Unpacking ignores the limit, so the copied text can be longer than it and is cut here.
    setMaxLength(source.m_maxLength, true);
}

void JXAttributeString::setValue(const std::string& value, bool silent)
{
    if (value.size() > m_maxLength) {
        JXAttributeValue<std::string>::setValue(value.substr(0, m_maxLength), silent);
    } else {
        JXAttributeValue<std::string>::setValue(value, silent);
    }
}

void JXAttributeString::setMaxLength(std::size_t maxLength, bool silent)
{
    m_maxLength = maxLength;
    if (getText().size() > m_maxLength) {
        setValue(std::string(getText()), silent);
    }
}
