#pragma once
// Text attribute (bytes), every model's "Name" among them. The value family completes it.
#include "JXAttribute.h"

#include <cstddef>
#include <string>

class JXAttributeString : public JXAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttributeString)

public:
    static constexpr std::size_t kNoMaxLength = 2147483647;

    JXAttributeString(const std::string& name, JXModel* owner, int kind = 0);
    // Copies the text, then applies the source's length limit silently.
    JXAttributeString(const std::string& name, JXModel* owner, const JXAttributeString& source);

    // Base keys and "value"; unpacking neither cuts to the length limit nor reports.
    void collectKeys() const override;
    void pack(JXMessagePackMap& map) const override;
    void unpack(const JXMessagePackMap& map) override;

    const std::string& getValue() const { return m_value; }
    // Cuts the text to the length limit; stores and reports (unless silent) only a real change.
    void setValue(const std::string& value, bool silent = false);
    std::size_t getMaxLength() const { return m_maxLength; }
    // Cuts a longer stored text to the new limit as setValue does.
    void setMaxLength(std::size_t maxLength, bool silent = false);

private:
    std::string m_value;
    std::size_t m_maxLength = kNoMaxLength;
};
