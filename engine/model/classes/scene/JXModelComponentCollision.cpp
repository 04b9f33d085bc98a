#include "JXModelComponentCollision.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentCollision>;

constinit const Row JXModelComponentCollision::kAttributes[] = {
    Row::of<&JXModelComponentCollision::m_enabled>("Enabled").input(),
    Row::of<&JXModelComponentCollision::m_affectedAsset>("Affected Asset").overridable(),
    Row::of<&JXModelComponentCollision::m_collide>("Collide").output(),
    Row::of<&JXModelComponentCollision::m_fixedRotation>("Fixed Rotation"),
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
