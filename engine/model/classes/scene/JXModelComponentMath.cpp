/*
 * Defines the operator choice, the two operands and the result port of the math component, and
 * hands out the operator's text. No arithmetic is done here: the class holds the ports and the
 * setting that a calculation needs.
 */
#include "JXModelComponentMath.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXModelComponentMathRow = JXAttributeRow<JXModelComponentMath>;

constinit const JXModelComponentMathRow JXModelComponentMath::kAttributes[] = {
    JXModelComponentMathRow::of<&JXModelComponentMath::m_operators>("Operators"),
    JXModelComponentMathRow::of<&JXModelComponentMath::m_a>("A").input(),
    JXModelComponentMathRow::of<&JXModelComponentMath::m_b>("B").input(),
    JXModelComponentMathRow::of<&JXModelComponentMath::m_result>(" ").output(),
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

// The text is passed on without a check or conversion, so the caller has to handle unknown
// operators.
std::string JXModelComponentMath::getOperator() const { return attributeValue(m_operators); }
