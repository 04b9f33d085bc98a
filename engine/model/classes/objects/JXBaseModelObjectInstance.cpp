#include "JXBaseModelObjectInstance.h"

#include "JXAttributeObjectAsset.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXBaseModelObjectInstance>;
using Self = JXBaseModelObjectInstance;

constinit const Row JXBaseModelObjectInstance::kAttributes[] = {
    Row::of<&Self::m_reference>("Reference"),
};

JXBaseModelObjectInstance::JXBaseModelObjectInstance(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectInstance::JXBaseModelObjectInstance(const JXBaseModelObjectInstance& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelObjectAsset> JXBaseModelObjectInstance::getReference() const
{
    return attributeValue(m_reference);
}
