/*
 * Supplies the speed settings of a self-moving field. The table holds the keys and starting
 * values, the constructors create or bind the attributes from it, and the getters return what
 * those attributes hold.
 */
#include "JXModelComponentForcedMovement.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentForcedMovementRow = JXAttributeRow<JXModelComponentForcedMovement>;

// A new model starts at 3 and may grow to 10, a rise of 7. The keys identify saved values, so
// changing a spelling would cut a model off from its data.
constinit const JXModelComponentForcedMovementRow JXModelComponentForcedMovement::kAttributes[] = {
    JXModelComponentForcedMovementRow::of<&JXModelComponentForcedMovement::m_forceMin>("Froce Min", 3.0f),
    JXModelComponentForcedMovementRow::of<&JXModelComponentForcedMovement::m_forceMax>("Force Max", 10.0f),
    JXModelComponentForcedMovementRow::of<&JXModelComponentForcedMovement::m_forceIncrease>("Force Increase", 0.1f),
};

JXModelComponentForcedMovement::JXModelComponentForcedMovement(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentForcedMovement::JXModelComponentForcedMovement(const JXModelComponentForcedMovement& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelComponentForcedMovement::getForceMin() const { return attributeValue(m_forceMin); }
float JXModelComponentForcedMovement::getForceMax() const { return attributeValue(m_forceMax); }
float JXModelComponentForcedMovement::getForceIncrease() const { return attributeValue(m_forceIncrease); }
