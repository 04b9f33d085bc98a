#pragma once
// Makes an attribute from its class-name text, for attributes that exist only in the data (the
// attributes a script component declares, the overrides an entity places on an asset instance).
#include <string>

class JXBaseAttribute;
class JXModel;

// The new attribute, made with its class's constructor from a name (kind 0) and attached to the
// owner, which owns it from then on; null for an empty or unknown class name (compared exactly,
// case-sensitive), without any message. Throws std::logic_error when the owner already has an
// attribute with that name.
JXBaseAttribute* createAttributeByType(const std::string& typeName, const std::string& name, JXModel* owner);
