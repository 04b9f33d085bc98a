#include "JXBaseModelObjectParticles.h"

#include "JXAttributeParticlesEmitters.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXBaseModelObjectParticles>;
using Self = JXBaseModelObjectParticles;

constinit const Row JXBaseModelObjectParticles::kAttributes[] = {
    Row::of<&Self::m_emitters>("Emitters"),
};

JXBaseModelObjectParticles::JXBaseModelObjectParticles(const std::string& name)
    : JXModelObjectAsset(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectParticles::JXBaseModelObjectParticles(const JXBaseModelObjectParticles& source)
    : JXModelObjectAsset(source)
{
    bindAttributes(*this, kAttributes);
}
