/*
 * Gives the model its two distances from one table. Constructing by name creates the attributes
 * with the table's defaults, copying binds the new object's pointers through the same rows, and
 * the getters then read what those attributes hold.
 */
#include "JXModelComponentDeletionThreshold.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentDeletionThresholdRow = JXAttributeRow<JXModelComponentDeletionThreshold>;

constinit const JXModelComponentDeletionThresholdRow JXModelComponentDeletionThreshold::kAttributes[] = {
    JXModelComponentDeletionThresholdRow::of<&JXModelComponentDeletionThreshold::m_backDeletionThreshold>("Back Deletion Threshold", 300.0f),
    JXModelComponentDeletionThresholdRow::of<&JXModelComponentDeletionThreshold::m_sidesDeletionThreshold>("Sides Deletion Threshold", 550.0f),
};

JXModelComponentDeletionThreshold::JXModelComponentDeletionThreshold(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentDeletionThreshold::JXModelComponentDeletionThreshold(const JXModelComponentDeletionThreshold& source)
    : JXModelComponent(source)
{
    // The source's pointers are not copied: both members start null from their in-class
    // initializers, and this call binds them.
    bindAttributes(*this, kAttributes);
}

float JXModelComponentDeletionThreshold::getBackDeletionThreshold() const { return attributeValue(m_backDeletionThreshold); }
float JXModelComponentDeletionThreshold::getSidesDeletionThreshold() const { return attributeValue(m_sidesDeletionThreshold); }
