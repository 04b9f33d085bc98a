/*
 * Creates or binds the three attributes through one table and lets callers read the name of the
 * model to repeat.
 */
#include "JXModelComponentFollow.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentFollowRow = JXAttributeRow<JXModelComponentFollow>;

// "Copies" is an input port, so linked logic can drive the count; it is stored as a float, like
// "Space", and no row here gives a default.
constinit const JXModelComponentFollowRow JXModelComponentFollow::kAttributes[] = {
    JXModelComponentFollowRow::of<&JXModelComponentFollow::m_modelToCopy>("Model To Copy"),
    JXModelComponentFollowRow::of<&JXModelComponentFollow::m_copies>("Copies").input(),
    JXModelComponentFollowRow::of<&JXModelComponentFollow::m_space>("Space"),
};

JXModelComponentFollow::JXModelComponentFollow(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentFollow::JXModelComponentFollow(const JXModelComponentFollow& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXModelComponentFollow::getModelToCopy() const { return attributeValue(m_modelToCopy); }
