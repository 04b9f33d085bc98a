#pragma once
// The value-less attribute that names a particles object's emitter list in the editor; it packs
// only the keys every attribute has.
#include "JXBaseAttribute.h"

class JXAttributeParticlesEmitters : public JXBaseAttribute {
    JX_ATTRIBUTE_IDENTITY(JXAttributeParticlesEmitters)

public:
    JXAttributeParticlesEmitters(std::string_view name, JXModel* owner, int kind = 0)
        : JXBaseAttribute(name, owner, kind)
    {
    }
    JXAttributeParticlesEmitters(std::string_view name, JXModel* owner, const JXAttributeParticlesEmitters& source)
        : JXBaseAttribute(name, owner, source)
    {
    }
};
