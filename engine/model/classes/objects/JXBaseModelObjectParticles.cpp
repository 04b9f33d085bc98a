/*
 * Gives the particles object its one attribute, "Emitters", created for a new object and found
 * again for a copy; there is no getter because the attribute carries no value.
 */
#include "JXBaseModelObjectParticles.h"

#include "JXAttributeParticlesEmitters.h"
#include "JXAttributeTable.h"

using JXBaseModelObjectParticlesRow = JXAttributeRow<JXBaseModelObjectParticles>;

constinit const JXBaseModelObjectParticlesRow JXBaseModelObjectParticles::kAttributes[] = {
    JXBaseModelObjectParticlesRow::of<&JXBaseModelObjectParticles::m_emitters>("Emitters"),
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
