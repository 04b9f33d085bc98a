/*
 * Sets up a distance goal and its signal from one table that both constructors share, so a new
 * model and a copy agree on names and roles.
 */
#include "JXModelComponentDistance.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentDistanceRow = JXAttributeRow<JXModelComponentDistance>;

// "Reached" is a port, while "Target" is a plain setting whose row gives no default.
constinit const JXModelComponentDistanceRow JXModelComponentDistance::kAttributes[] = {
    JXModelComponentDistanceRow::of<&JXModelComponentDistance::m_reached>("Reached").output(),
    JXModelComponentDistanceRow::of<&JXModelComponentDistance::m_target>("Target"),
};

JXModelComponentDistance::JXModelComponentDistance(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentDistance::JXModelComponentDistance(const JXModelComponentDistance& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}
