/*
 * Defines the attribute table of the move component and the two ways its fields get their
 * pointers: a new model creates the attributes from the table, while a copy finds them again among
 * those its base constructor copied. The velocity getter then reads through the field that either
 * path has set.
 */
#include "JXModelComponentPhysics3DMove.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentPhysics3DMoveRow = JXAttributeRow<JXModelComponentPhysics3DMove>;

constinit const JXModelComponentPhysics3DMoveRow JXModelComponentPhysics3DMove::kAttributes[] = {
    JXModelComponentPhysics3DMoveRow::of<&JXModelComponentPhysics3DMove::m_enabled>("Enabled").input(),
    JXModelComponentPhysics3DMoveRow::of<&JXModelComponentPhysics3DMove::m_affectedDirection>("Affected Direction"),
    JXModelComponentPhysics3DMoveRow::of<&JXModelComponentPhysics3DMove::m_linearVelocity>("Linear Velocity").input(),
    JXModelComponentPhysics3DMoveRow::of<&JXModelComponentPhysics3DMove::m_angularVelocity>("Angular Velocity").input(),
    JXModelComponentPhysics3DMoveRow::of<&JXModelComponentPhysics3DMove::m_duration>("Duration"),
};

JXModelComponentPhysics3DMove::JXModelComponentPhysics3DMove(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentPhysics3DMove::JXModelComponentPhysics3DMove(const JXModelComponentPhysics3DMove& source)
    : JXModelComponent(source)
{
    // Needs the base copy constructor to have run, since it looks up the attributes that one
    // copied. The fields start null here and do not take over the source's pointers.
    bindAttributes(*this, kAttributes);
}

fw::Vec3 JXModelComponentPhysics3DMove::getLinearVelocity() const { return attributeValue(m_linearVelocity); }
