/*
 * Takes the integer value and its handling from JXAttributeInt unchanged; the class adds just its
 * own identity and the matching constructors.
 */
#pragma once
// The key code of a key binding.
#include "JXAttributeInt.h"

class JXAttributeKey : public JXAttributeInt {
    JX_ATTRIBUTE_IDENTITY(JXAttributeKey)

public:
    JXAttributeKey(std::string_view name, JXModel* owner, int kind = 0) : JXAttributeInt(name, owner, kind) {}
    JXAttributeKey(std::string_view name, JXModel* owner, const JXAttributeKey& source) : JXAttributeInt(name, owner, source) {}
};
