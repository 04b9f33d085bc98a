#include "JXModelComponentFollow.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentFollow>;

constinit const Row JXModelComponentFollow::kAttributes[] = {
    Row::of<&JXModelComponentFollow::m_modelToCopy>("Model To Copy"),
    Row::of<&JXModelComponentFollow::m_copies>("Copies").input(),
    Row::of<&JXModelComponentFollow::m_space>("Space"),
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
