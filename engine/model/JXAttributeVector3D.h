#pragma once
// 3D vector attribute; (0, 0, 0) with the full float range per axis by default.
#include "JXBaseAttributeVector3D.h"

class JXAttributeVector3D : public JXBaseAttributeVector3D {
    JX_ATTRIBUTE_IDENTITY(JXAttributeVector3D)

public:
    JXAttributeVector3D(std::string_view name, JXModel* owner, int kind = 0) : JXBaseAttributeVector3D(name, owner, kind) {}
    JXAttributeVector3D(std::string_view name, JXModel* owner, const JXAttributeVector3D& source) : JXBaseAttributeVector3D(name, owner, source) {}
};
