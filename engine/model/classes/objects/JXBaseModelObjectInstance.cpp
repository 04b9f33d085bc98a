/*
 * Keeps the link from an instance to the placed object it repeats, as a single attribute that new
 * instances create and copies bind again.
 */
#include "JXBaseModelObjectInstance.h"

#include "JXAttributeObjectAsset.h"
#include "JXAttributeTable.h"

using JXBaseModelObjectInstanceRow = JXAttributeRow<JXBaseModelObjectInstance>;

constinit const JXBaseModelObjectInstanceRow JXBaseModelObjectInstance::kAttributes[] = {
    JXBaseModelObjectInstanceRow::of<&JXBaseModelObjectInstance::m_reference>("Reference"),
};

JXBaseModelObjectInstance::JXBaseModelObjectInstance(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

// The base copy supplies the attribute; binding then points m_reference at it instead of at the
// source's attribute.
JXBaseModelObjectInstance::JXBaseModelObjectInstance(const JXBaseModelObjectInstance& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelObjectAsset> JXBaseModelObjectInstance::getReference() const
{
    return attributeValue(m_reference);
}
