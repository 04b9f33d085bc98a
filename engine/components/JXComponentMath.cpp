/*
 * Combines two operands that arrive separately. Signals just store a value and mark it as arrived;
 * update does the calculation, so it does not matter which operand comes first.
 */
#include "JXComponentMath.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"

void JXComponentMath::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    // Sets the operands without their arrival flags, so these values alone trigger no result.
    m_a = attributeValue(getAttributeAs<JXAttributeFloat>("A"));
    m_b = attributeValue(getAttributeAs<JXAttributeFloat>("B"));
    const std::string op = attributeValue(getAttributeAs<JXAttributeStringList>("Operators"));
    m_operation = op == "kAdd" ? kAdd : op == "kSubtract" ? kSubtract : kNone;
}

void JXComponentMath::onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value)
{
    onFloatSignal(sender, port, value ? 1.0f : 0.0f);
}

void JXComponentMath::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    if (isAttributeNamed(port, "A")) {
        m_a = value;
        m_hasA = true;
    } else if (isAttributeNamed(port, "B")) {
        m_b = value;
        m_hasB = true;
    }
}

void JXComponentMath::update(float)
{
    if (!m_hasA || !m_hasB) {
        return;
    }
    // Cleared before sending, so that an operand arriving in response counts towards the next
    // result.
    m_hasA = false;
    m_hasB = false;
    float result = 0.0f;
    if (m_operation == kAdd) {
        result = m_a + m_b;
    } else if (m_operation == kSubtract) {
        // The order is fixed: A 5 and B 2 give 3, whichever came first.
        result = m_a - m_b;
    }
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalFloat(this, getAttribute(" "), result);
    }
}
