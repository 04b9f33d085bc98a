/*
 * Adds the contact test's settings and ports to a shape component; the test itself is not run
 * here. Both constructors let the shape base finish first, then work through the same table.
 */
#include "JXModelComponentCollision.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentCollisionRow = JXAttributeRow<JXModelComponentCollision>;

// Of the four rows, one is an input, one an output and one overridable; "Fixed Rotation" is a
// plain setting.
constinit const JXModelComponentCollisionRow JXModelComponentCollision::kAttributes[] = {
    JXModelComponentCollisionRow::of<&JXModelComponentCollision::m_enabled>("Enabled").input(),
    JXModelComponentCollisionRow::of<&JXModelComponentCollision::m_affectedAsset>("Affected Asset").overridable(),
    JXModelComponentCollisionRow::of<&JXModelComponentCollision::m_collide>("Collide").output(),
    JXModelComponentCollisionRow::of<&JXModelComponentCollision::m_fixedRotation>("Fixed Rotation"),
};

JXModelComponentCollision::JXModelComponentCollision(const std::string& name)
    : JXModelComponentShape(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentCollision::JXModelComponentCollision(const JXModelComponentCollision& source)
    : JXModelComponentShape(source)
{
    bindAttributes(*this, kAttributes);
}
