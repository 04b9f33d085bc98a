#pragma once
// Text attribute (bytes) with a length limit in bytes; every model's "Name" among them.
#include "JXAttributeValue.h"

#include <cstddef>
#include <string>

class JXAttributeString : public JXAttributeValue<std::string> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeString)

public:
    static constexpr std::size_t kNoMaxLength = 2147483647;

    JXAttributeString(std::string_view name, JXModel* owner, int kind = 0);
    // Copies the text, then applies the source's length limit silently.
    JXAttributeString(std::string_view name, JXModel* owner, const JXAttributeString& source);

    // Cuts the text to the length limit; stores and reports (unless silent) only a real change.
    void setValue(const std::string& value, bool silent = false) override;
    std::size_t getMaxLength() const { return m_maxLength; }
    // Cuts a longer stored text to the new limit as setValue does.
    void setMaxLength(std::size_t maxLength, bool silent = false);

private:
    std::size_t m_maxLength = kNoMaxLength;
};
