#include "JXModelComponentMath.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentMath>;

constinit const Row JXModelComponentMath::kAttributes[] = {
    Row::of<&JXModelComponentMath::m_operators>("Operators"),
    Row::of<&JXModelComponentMath::m_a>("A").input(),
    Row::of<&JXModelComponentMath::m_b>("B").input(),
    Row::of<&JXModelComponentMath::m_result>(" ").output(),
};

JXModelComponentMath::JXModelComponentMath(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentMath::JXModelComponentMath(const JXModelComponentMath& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

std::string JXModelComponentMath::getOperator() const { return attributeValue(m_operators); }
