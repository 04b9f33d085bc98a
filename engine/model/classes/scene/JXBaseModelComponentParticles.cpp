/*
 * Stores the particle component's settings as attributes, and its effect script as a plain string
 * that the table does not cover. The script therefore needs its own step in collectKeys, pack and
 * unpack, each of which also calls the base class for the attributes.
 */
#include "JXBaseModelComponentParticles.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXMessagePackMap.h"

using JXBaseModelComponentParticlesRow = JXAttributeRow<JXBaseModelComponentParticles>;

constinit const JXBaseModelComponentParticlesRow JXBaseModelComponentParticles::kAttributes[] = {
    JXBaseModelComponentParticlesRow::of<&JXBaseModelComponentParticles::m_enabled>("Enabled").input(),
    JXBaseModelComponentParticlesRow::of<&JXBaseModelComponentParticles::m_position>("Position"),
    JXBaseModelComponentParticlesRow::of<&JXBaseModelComponentParticles::m_scale>("Scale", 1.0f),
    JXBaseModelComponentParticlesRow::of<&JXBaseModelComponentParticles::m_preset>("Preset"),
};

JXBaseModelComponentParticles::JXBaseModelComponentParticles(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelComponentParticles::JXBaseModelComponentParticles(const JXBaseModelComponentParticles& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

void JXBaseModelComponentParticles::collectKeys() const
{
    JXModelComponent::collectKeys();
    // The key collected here must be the one pack writes and unpack reads; a new member outside
    // the table needs a line in all three methods.
    JXMessagePackMap::collectKey("script");
}

void JXBaseModelComponentParticles::pack(JXMessagePackMap& map) const
{
    JXModelComponent::pack(map);
    map.putString("script", m_script);
}

void JXBaseModelComponentParticles::unpack(const JXMessagePackMap& map)
{
    // Reading the script before the base means that a value of the wrong type raises before any
    // attribute has been read.
    map.getString("script", m_script);
    JXModelComponent::unpack(map);
}

std::string JXBaseModelComponentParticles::getEffectFilePath() const
{
    // The id makes the path distinct per model: id 12 gives
    // "data/effects/JXModelComponentParticles_ID12.pu".
    return "data/effects/JXModelComponentParticles_ID" + std::to_string(getId()) + ".pu";
}

