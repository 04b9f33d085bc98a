#pragma once
// A 64-bit float number.
#include "JXBaseAttributeFundamental.h"

class JXAttributeDouble : public JXBaseAttributeFundamental<double> {
    JX_ATTRIBUTE_IDENTITY(JXAttributeDouble)

public:
    JXAttributeDouble(const std::string& name, JXModel* owner) : JXBaseAttributeFundamental<double>(name, owner) {}
    JXAttributeDouble(const std::string& name, JXModel* owner, const JXAttributeDouble& source) : JXBaseAttributeFundamental<double>(name, owner, source) {}
};
